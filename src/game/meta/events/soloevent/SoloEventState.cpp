/*
 * Names the keys under which the solo event's progress is saved, and puts that progress in order
 * when it returns from a file or a downloaded copy. The Describe methods pair each field with its
 * key, and the state's own also marks what is LocalOnly. The three methods that take a copy all go
 * through PaidWindows::TakeDownload; they differ in its last argument and in what they do to the
 * entry and the entries set aside afterwards.
 */
#include "game/meta/events/soloevent/SoloEventState.h"

#include "game/meta/shared/PaidMarksDownload.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"

namespace pitfold {

// The strings are the keys of the saved form: a field can be renamed freely, but a renamed key no
// longer finds what an existing save holds under the old one.
void SoloEventTimeOut::Describe(Fields& fields) {
    fields("FinalPositionBefore", FinalPositionBefore);
    fields("EndedTimeBefore", EndedTimeBefore);
    fields("EndRecordWaits", EndRecordWaits);
    fields("FoundByALaunch", FoundByALaunch);
    fields("FoundAt", FoundAt);
    fields("LeftEntry", LeftEntry);
    fields("LeftEntryEndRecord", LeftEntryEndRecord);
}

void SoloEventBeforeJoin::Describe(Fields& fields) {
    fields("EventsPlayedCount", EventsPlayedCount);
    fields("LastEnteredEventIndex", LastEnteredEventIndex);
    fields("LastEnteredEventWeek", LastEnteredEventWeek);
    fields("LastEnteredEventDifficulty", LastEnteredEventDifficulty);
    fields("TimeOut", TimeOut);
}

void SoloEventEntrySetAside::Describe(Fields& fields) {
    fields("Entry", Entry);
    fields("LastEnteredEventWeek", LastEnteredEventWeek);
    fields("LastEnteredEventIndex", LastEnteredEventIndex);
    fields("LetGo", LetGo);
}

void SoloEventState::Describe(Fields& fields) {
    fields("EventsPlayedCount", EventsPlayedCount);
    fields("LastEnteredEventIndex", LastEnteredEventIndex);
    fields("LastEnteredEventWeek", LastEnteredEventWeek);
    fields("LastEnteredEventDifficulty", LastEnteredEventDifficulty);
    fields("LastFinishedEventFinalPosition", LastFinishedEventFinalPosition);
    fields("HasOnboardingPopupBeenShown", HasOnboardingPopupBeenShown);
    fields("HasProgressionScreenBeenShownSinceEventEnded", HasProgressionScreenBeenShownSinceEventEnded);
    fields("HasProgressionScreenBeenShownSincePlayerLost", HasProgressionScreenBeenShownSincePlayerLost);
    fields("State", State);
    fields("ButtonState", ButtonState, Mark::LocalOnly);
    fields("ScreenState", ScreenState, Mark::LocalOnly);
    fields("LastEventEndedTime", LastEventEndedTime);
    fields("TimeOut", TimeOut);
    fields("BeforeJoin", BeforeJoin);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
    fields("DishesPaid", DishesPaid);
    fields("EntriesSetAside", EntriesSetAside, Mark::LocalOnly);
}

void SoloEventState::OnAfterDeserialize() {
    PaidWindows::Keep(DishesPaid);
    // A damaged file may hold empty entries, or more than play keeps.
    std::erase_if(EntriesSetAside, [](const SoloEventEntrySetAside& aside) {
        return !aside.Entry || aside.Entry->_startTimeUtc.Value() == DateTime::MinValue();
    });
    std::ranges::stable_sort(EntriesSetAside, {},
                             [](const SoloEventEntrySetAside& aside) { return aside.Entry->_startTimeUtc.Value(); });
    // With the earliest window first, cutting from the front keeps the latest ones: of six
    // entries, end minus 4 leaves the first two to erase. The size test keeps that iterator from
    // falling before begin when there are fewer than four.
    if (EntriesSetAside.size() > EntriesSetAsideKept)
        EntriesSetAside.erase(EntriesSetAside.begin(), EntriesSetAside.end() - ptrdiff_t(EntriesSetAsideKept));
}

// The start time tells the window and the join time tells the join, so a window joined a second
// time is a different entry. A null State, or one not participating, holds nothing.
bool SoloEventState::HoldsTheEntry(const SoloEventLocalState& entry) const {
    return State && State->_isParticipating && State->_startTimeUtc.Value() == entry._startTimeUtc.Value() &&
           State->_joinTimeUtc.Value() == entry._joinTimeUtc.Value();
}

std::optional<Json> SoloEventState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void SoloEventState::ProcessServerSnapshot(const std::string& json) {
    PaidWindows::TakeDownload(*this, json, &SoloEventState::DishesPaid, true);
    // The marks kept beside the copy name dishes paid here that the copy's entry of that window does not know of, such
    // as one claimed while this state waited for the copy: they stand claimed in it, as in an entry joined again.
    if (!State || !State->_isParticipating) return;
    // Read after the download, when State is the copy's entry. The count is only ever raised: 3
    // paid against 1 claimed gives 3, while a copy with 4 claimed keeps its 4.
    const int paid = PaidWindows::PaidFromTheFirst(DishesPaid, State->_startTimeUtc.Value());
    if (paid > State->_milestoneRewardsClaimed) State->_milestoneRewardsClaimed = paid;
}

void SoloEventState::TakeServerSnapshotOverWhatWasSent(const std::string& json) {
    PaidWindows::TakeDownload(*this, json, &SoloEventState::DishesPaid, false);
}

void SoloEventState::TakeServerSnapshotWhole(const std::string& json) {
    // The download comes first because HoldsTheEntry compares against State, which has to be the
    // copy's by then. If it throws, the entries set aside are left as they were.
    PaidWindows::TakeDownload(*this, json, &SoloEventState::DishesPaid, false);
    // The copy's entry of the same join is that entry as the player keeps it, and ends there.
    std::erase_if(EntriesSetAside, [this](const SoloEventEntrySetAside& aside) { return HoldsTheEntry(*aside.Entry); });
    for (SoloEventEntrySetAside& aside : EntriesSetAside)
        aside.LetGo = true;
}

} // namespace pitfold
