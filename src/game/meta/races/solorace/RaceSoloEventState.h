#pragma once

#include "game/meta/races/solorace/RaceSoloRecords.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
#include "game/telemetry/liveops/KeptEndRecords.h"

namespace pitfold {

/// The race as it stood before a start on a clock past the climb's window timed the climb out.
struct RaceSoloEntryEndedAhead {
    KeptEntry Kept;
    std::shared_ptr<RaceSoloLocalState> State;
    std::optional<DateTime> LastEventEndedTime;

    void Describe(Fields& fields);
};

/// A climb that a start with the clock before its window made way for, as it stood, nothing of its end sent.
struct RaceSoloClimbSetAside {
    std::shared_ptr<RaceSoloEntry> Entry;
    /// The player kept another device's progress over this one's: the climb does not come back, and the next set-up
    /// sends its end.
    bool LetGo = false;

    void Describe(Fields& fields);
};

/// The solo race: the manager's own state, and what its button and screen showed last.
class RaceSoloEventState : public IGameState, public IGameStateSerializationListener, public ISnapshotGameState {
public:
    std::string_view ServerStateKey() const override { return "RaceSolo"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// Keeps only the latest `PaidWindows::Kept` windows of `ChestsPaid` from a file or a download, as play does.
    void OnAfterDeserialize() override;
    /// The saved form, without what stays on the device.
    std::optional<Json> CreateServerSnapshot() override;
    /// Takes a downloaded copy in place of this one, but for the chests paid: those are the ones this device knows
    /// with those the copy brings, so that a chest paid here and not yet sent is not paid again in a later climb of its
    /// window. What the player has seen here (the rules, the first scroll down the ladder) stays seen. Throws for a copy
    /// that cannot be read, leaving this one.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The copy that the player chose over this device's progress comes down as it stands, but for what the player has
    /// seen here.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// The copy's chests paid as they stand, and what was seen here; the climbs set aside stay.
    void TakeServerSnapshotOverWhatWasSent(const std::string& json) override;
    /// Whether the race holds `climb`, the same join of the same window, as the running climb or the last one left.
    bool HoldsTheClimb(const RaceSoloEntry& climb) const;
    /// Marks seen in `here`, the state before a download, what it had seen.
    void KeepWhatWasSeenHere(const std::optional<RaceSoloLocalState>& here);

    std::shared_ptr<RaceSoloLocalState> State = std::make_shared<RaceSoloLocalState>();
    RaceSoloButtonState ButtonState;
    RaceSoloScreenState ScreenState;
    std::optional<DateTime> LastEventEndedTime;
    /// The latest moment that the race's clock has shown on this device, which a clock set back stands before.
    DateTime LatestClock;
    /// The climbs' end records, kept from the write of the state that holds their end until the collector has them.
    std::vector<KeptEndRecord> EndRecords;
    std::optional<RaceSoloEntryEndedAhead> EntryEndedAhead;
    /// The chests paid in each window, by checkpoint, whichever climb paid them: a climb joined on a clock ahead and let
    /// go, and its window joined again when the real clock comes to it, pays none of them twice.
    std::vector<PaidInWindow> ChestsPaid;
    /// Running climbs that a start on a clock standing before their window made way for, in the order of their windows:
    /// each comes back, to go on or to end, once the clock comes to its window and no climb in play holds the race. Kept
    /// on this device, as the climb ended ahead is.
    std::vector<RaceSoloClimbSetAside> ClimbsSetAside;
    /// The most climbs set aside: past them, the earliest is let go with its end record.
    static constexpr size_t ClimbsSetAsideKept = 4;
};

} // namespace pitfold
