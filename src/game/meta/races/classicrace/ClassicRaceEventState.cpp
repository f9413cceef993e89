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

void ClassicRaceSetAside::Describe(Fields& fields) {
    fields("Entry", Entry);
    fields("EnrollmentDate", EnrollmentDate);
    fields("DebugOffsetMinutes", DebugOffsetMinutes);
    fields("Record", Record);
    fields("LetGo", LetGo);
}

bool ClassicRaceSetAside::IsTheRace(const ClassicRaceEntry& entry) const {
    return Entry && Entry->Data.StartTimeUtc.Value() == entry.Data.StartTimeUtc.Value() &&
           Entry->Data.JoinTimeUtc.Value() == entry.Data.JoinTimeUtc.Value();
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
    fields("RacesSetAside", RacesSetAside, Mark::LocalOnly);
}

void ClassicRaceEventState::OnAfterDeserialize() {
    PaidWindows::Keep(JoinLivesPaid);
    PaidWindows::Keep(ChestsPaid);
    // A damaged file may hold empty races, or more than play keeps.
    std::erase_if(RacesSetAside, [](const ClassicRaceSetAside& aside) {
        return !aside.Entry || aside.Entry->Data.StartTimeUtc.Value() == DateTime::MinValue();
    });
    std::ranges::stable_sort(RacesSetAside, {},
                             [](const ClassicRaceSetAside& aside) { return aside.Entry->Data.StartTimeUtc.Value(); });
    if (RacesSetAside.size() > RacesSetAsideKept)
        RacesSetAside.erase(RacesSetAside.begin(), RacesSetAside.end() - ptrdiff_t(RacesSetAsideKept));
}

bool ClassicRaceEventState::HoldsTheRace(const ClassicRaceSetAside& aside) const {
    if (!State || !aside.Entry) return false;
    if (State->IsParticipatingInRace && State->CurrentEntryState && aside.IsTheRace(*State->CurrentEntryState))
        return true;
    const ClassicRacePreviousEntryData& last = State->PreviousEntryState;
    return State->EventEntriesCount > 0 && last.StartTimeUtc.Value() == aside.Entry->Data.StartTimeUtc.Value() &&
           last.JoinTimeUtc.Value() == aside.Entry->Data.JoinTimeUtc.Value();
}

std::optional<Json> ClassicRaceEventState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void ClassicRaceEventState::ProcessServerSnapshot(const std::string& json) {
    const std::vector<DateTime> paidHere = JoinLivesPaid;
    const std::vector<PaidInWindow> chestsPaidHere = ChestsPaid;
    // The races set aside stay: a copy of one of them, sent before it was set aside, is settled at the next set-up,
    // where the race as it stood here, with its own record, takes its place.
    TakeCopy(json);
    for (const DateTime windowStart : paidHere)
        PaidWindows::Add(JoinLivesPaid, windowStart);
    PaidWindows::Add(ChestsPaid, chestsPaidHere);
}

void ClassicRaceEventState::TakeServerSnapshotWhole(const std::string& json) {
    TakeCopy(json);
    // The races set aside are this device's progress, which the player did not keep. One that the copy holds is that
    // race as the player keeps it, and ends there; any other ends with the progress it was part of.
    std::erase_if(RacesSetAside, [this](const ClassicRaceSetAside& aside) { return HoldsTheRace(aside); });
    for (ClassicRaceSetAside& aside : RacesSetAside)
        aside.LetGo = true;
}

void ClassicRaceEventState::TakeCopy(const std::string& json) {
    // A copy from a build that kept no such list leaves this device's as it was: it cannot say what it paid.
    if (!PfdSaveGame::Overwrite(*this, json)) throw std::runtime_error("The downloaded race state cannot be read.");
}

} // namespace pitfold
