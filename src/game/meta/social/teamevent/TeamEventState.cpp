/*
 * Describe pairs the saved fields with the names they are stored under, so changing a string loses
 * touch with values already saved. The list of let-go ids has one trimming rule, applied both
 * after loading and after each addition.
 */
#include "game/meta/social/teamevent/TeamEventState.h"

namespace pitfold {

void TeamEventState::Describe(Fields& fields) {
    fields("ProgressionPopUpOpenedForThisEvent", ProgressionPopUpOpenedForThisEvent);
    fields("PlayerIsInTeamEvent", PlayerIsInTeamEvent);
    fields("CurrentTeamEventStartTimestamp", CurrentTeamEventStartTimestamp);
    fields("ItemsCollectedDuringLevel", ItemsCollectedDuringLevel, Mark::LocalOnly);
    fields("HasSeenTutorial", HasSeenTutorial);
    fields("IndividualRewardsClaimed", IndividualRewardsClaimed);
    fields("HasPlayerSeenEventOverAndNoRewardsToClaim", HasPlayerSeenEventOverAndNoRewardsToClaim);
    fields("PlayerExcludedFromEventsUntil", PlayerExcludedFromEventsUntil);
    fields("NumberOfLevelsPlayedSinceEventIsOver", NumberOfLevelsPlayedSinceEventIsOver);
    fields("NumberOfTeamEventJoined", NumberOfTeamEventJoined);
    fields("NumberOfRewardsCollected", NumberOfRewardsCollected);
    // Three flags, however many a file holds: reading must not add to the new record's own.
    fields("RewardsClaimed", RewardsClaimed, Mark::Replace);
    fields("CurrentProgress", CurrentProgress);
    fields("LastEventEndedTime", LastEventEndedTime);
    fields("HasSentEndAnalyticsForThisEvent", HasSentEndAnalyticsForThisEvent);
    fields("LetGoEventIds", LetGoEventIds, Mark::Replace);
    fields("EndRecords", EndRecords, Mark::LocalOnly);
    fields("StartHeldFor", StartHeldFor, Mark::LocalOnly);
}

void TeamEventState::SetRewardClaimed(int index, bool value) {
    // The cast turns a negative index into a huge one, so at() throws for it as well.
    RewardsClaimed.at(size_t(index)) = value;
}

void TeamEventState::OnAfterDeserialize() {
    // The size test comes first because end() minus the maximum would point before the beginning
    // of a shorter list. Two ids over the maximum, for example, remove the two at the front.
    if (LetGoEventIds.size() > MaxLetGoEventIds)
        LetGoEventIds.erase(LetGoEventIds.begin(), LetGoEventIds.end() - MaxLetGoEventIds);
}

void TeamEventState::KeepLetGo(std::string id) {
    // New ids go at the back, since the trim drops from the front.
    LetGoEventIds.push_back(std::move(id));
    OnAfterDeserialize();
}

} // namespace pitfold
