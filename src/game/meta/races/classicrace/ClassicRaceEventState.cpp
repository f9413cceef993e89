#include "game/meta/races/classicrace/ClassicRaceEventState.h"

#include "game/meta/shared/PaidWindows.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"

namespace pitfold {

void ClassicRaceEntryEndedAhead::Describe(Fields& fields) {
    fields("Kept", Kept);
    fields("State", State);
    fields("LastAttemptTime", LastAttemptTime);
}

void ClassicRaceBeforeJoin::Describe(Fields& fields) {
    fields("State", State);
    fields("LastAttemptTime", LastAttemptTime);
    fields("EntryEndedAhead", EntryEndedAhead);
}

void ClassicRaceEventState::Describe(Fields& fields) {
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ProgressionScreenState", ProgressionScreenState, Mark::LocalOnly);
    fields("HasJoinReminderBeenScheduled", HasJoinReminderBeenScheduled);
    fields("HasClaimReminderBeenScheduled", HasClaimReminderBeenScheduled);
    fields("LastAttemptTime", LastAttemptTime);
    fields("EntryEndedAhead", EntryEndedAhead);
    fields("BeforeJoin", BeforeJoin);
    fields("JoinLivesPaid", JoinLivesPaid);
    fields("ChestsPaid", ChestsPaid);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
}

void ClassicRaceEventState::OnAfterDeserialize() {
    PaidWindows::Keep(JoinLivesPaid);
    PaidWindows::Keep(ChestsPaid);
}

std::optional<Json> ClassicRaceEventState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void ClassicRaceEventState::ProcessServerSnapshot(const std::string& json) {
    const std::vector<DateTime> paidHere = JoinLivesPaid;
    const std::vector<PaidInWindow> chestsPaidHere = ChestsPaid;
    TakeServerSnapshotWhole(json);
    for (const DateTime windowStart : paidHere)
        PaidWindows::Add(JoinLivesPaid, windowStart);
    PaidWindows::Add(ChestsPaid, chestsPaidHere);
}

void ClassicRaceEventState::TakeServerSnapshotWhole(const std::string& json) {
    // A copy from a build that kept no such list leaves this device's as it was: it cannot say what it paid.
    if (!PfdSaveGame::Overwrite(*this, json)) throw std::runtime_error("The downloaded race state cannot be read.");
}

} // namespace pitfold
