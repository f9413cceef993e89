#pragma once

#include "game/meta/races/solorace/RaceSoloRecords.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/save/IGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// The race as it stood before a start on a clock past the climb's window timed the climb out.
struct RaceSoloEntryEndedAhead {
    KeptEntry Kept;
    std::shared_ptr<RaceSoloLocalState> State;
    std::optional<DateTime> LastEventEndedTime;

    void Describe(Fields& fields);
};

/// The solo race: the manager's own state, and what its button and screen showed last.
class RaceSoloEventState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "RaceSolo"; }
    void Describe(Fields& fields) override;

    std::shared_ptr<RaceSoloLocalState> State = std::make_shared<RaceSoloLocalState>();
    RaceSoloButtonState ButtonState;
    RaceSoloScreenState ScreenState;
    std::optional<DateTime> LastEventEndedTime;
    /// The latest moment that the race's clock has shown on this device, which a clock set back stands before.
    DateTime LatestClock;
    /// The climbs' end records, kept from the write of the state that holds their end until the collector has them.
    std::vector<KeptEndRecord> EndRecords;
    std::optional<RaceSoloEntryEndedAhead> EntryEndedAhead;
};

} // namespace pitfold
