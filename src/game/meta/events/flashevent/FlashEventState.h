#pragma once

#include "game/meta/events/flashevent/FlashEventRecords.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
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

/// An entry with nothing to claim that a start with the clock before its window made way for, as it stood, nothing of
/// its end sent: with its running duel's record and what draws and simulates that duel's rival.
struct FlashEventEntrySetAside {
    std::shared_ptr<FlashEventEntry> Entry;
    int BotSystemSeed = 0;
    /// The running duel's social event, or none between duels.
    std::shared_ptr<SocialEventData> Record;
    std::vector<std::string> LatestSelectedBotArchetypes;
    FlashEventDuelEndStates LatestDuelState = FlashEventDuelEndStates::None;
    std::optional<DateTime> LatestDuelEndTime;
    std::vector<int> StageEndedTracked;
    /// The player kept another device's progress over this one's: the entry does not come back, and the next set-up
    /// sends its end.
    bool LetGo = false;

    DateTime WindowStart() const;
    void Describe(Fields& fields);
};

/// The flash event and its duels.
class FlashEventState : public IGameState, public IGameStateSerializationListener, public ISnapshotGameState {
public:
    std::string_view ServerStateKey() const override { return "Flash"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    void OnAfterDeserialize() override;
    std::optional<Json> CreateServerSnapshot() override;
    /// A downloaded copy comes down as it stands; what stays on the device stays.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The copy that the player chose over this device's progress comes down as it stands. The entries set aside are
    /// this device's progress, and go with it unless the copy holds them.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// Whether the event holds `entry`, the same join of the same window, as its entry or as the one left last.
    bool HoldsTheEntry(const FlashEventEntry& entry) const;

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
    /// Entries with nothing to claim that a start on a clock standing before their window made way for, in the order
    /// of their windows: each comes back, to go on or to end, once the clock comes to its window and no entry in play
    /// holds the event. Kept on this device, as the entry ended ahead's reports are.
    std::vector<FlashEventEntrySetAside> EntriesSetAside;
    /// The most entries set aside: past them, the earliest is let go with its end record.
    static constexpr size_t EntriesSetAsideKept = 4;
};

} // namespace pitfold
