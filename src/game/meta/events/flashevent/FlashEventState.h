#pragma once

#include "game/meta/events/flashevent/FlashEventRecords.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/save/IGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// The event as it stood before a start on a clock past the entry's window ended its duel and the entry, with the
/// stages claimed since marked claimed in it.
struct FlashEventEntryEndedAhead {
    KeptEntry Kept;
    std::shared_ptr<FlashEventLocalState> LocalState;
    FlashEventDuelEndStates LatestDuelState = FlashEventDuelEndStates::None;
    std::optional<DateTime> LatestDuelEndTime;
    /// The stages whose end was reported before that start.
    std::vector<int> StageEndedTracked;

    void Describe(Fields& fields);
};

/// What a join replaced. A clock that had run ahead may join a window that has not begun on the right clock, and a
/// launch on the right clock lets such an entry go while nothing of it is claimed: the event comes back as it stood
/// before the join, with the entry that a start past its window ended, when it was kept and may still come back.
struct FlashEventBeforeJoin {
    std::shared_ptr<FlashEventLocalState> LocalState;
    std::vector<int> StageEndedTracked;
    std::optional<FlashEventEntryEndedAhead> EntryEndedAhead;

    void Describe(Fields& fields);
};

/// The flash event and its duels.
class FlashEventState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "Flash"; }
    void Describe(Fields& fields) override;

    std::shared_ptr<FlashEventLocalState> LocalState = std::make_shared<FlashEventLocalState>();
    FlashEventButtonState ButtonState;
    FlashEventProgressionScreenState ScreenState;
    /// The first one rebuilds the opponent of the latest duel after a download.
    std::vector<std::string> LatestSelectedBotArchetypes;
    FlashEventDuelEndStates LatestDuelState = FlashEventDuelEndStates::None;
    std::optional<DateTime> LatestDuelEndTime;
    std::optional<DateTime> LastEventEndedTime;
    /// Stages, from 1, whose end analytics were sent; each is sent once.
    std::vector<int> StageEndedTracked;
    std::optional<FlashEventEntryEndedAhead> EntryEndedAhead;
    /// Kept from a join while the entry joined runs.
    std::optional<FlashEventBeforeJoin> BeforeJoin;
    /// The stages' end records, kept from the write of their mark in `StageEndedTracked` until the collector has them.
    std::vector<KeptEndRecord> EndRecords;
};

} // namespace pitfold
