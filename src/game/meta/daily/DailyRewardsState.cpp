/*
 * Gives the saved fields of the daily cycle their names and looks up its claim flags. The flags
 * live in a map from set to day, and flags in the older list form are found by a lookup only once
 * the migration has moved them there.
 */
#include "game/meta/daily/DailyRewardsState.h"

namespace pitfold {

void ClaimedReward::Describe(Fields& fields) {
    fields("Set", Set);
    fields("Day", Day);
    fields("WasClaimed", WasClaimed);
}

void DailyRewardsBrokenStreak::Describe(Fields& fields) {
    fields("FoundOnDay", FoundOnDay);
    fields("CurrentDayToClaim", CurrentDayToClaim);
    fields("LastDayClaimed", LastDayClaimed);
    fields("ConsecutiveDaysClaimed", ConsecutiveDaysClaimed);
    fields("CurrentWeek", CurrentWeek);
    fields("CanIncrementDailyReward", CanIncrementDailyReward);
    fields("ClaimedDays", ClaimedDays);
}

void DailyRewardsState::Describe(Fields& fields) {
    fields("HasSeenDailyRewards", HasSeenDailyRewards);
    fields("CurrentDayToClaim", CurrentDayToClaim);
    fields("LastDayClaimed", LastDayClaimed);
    fields("ConsecutiveDaysClaimed", ConsecutiveDaysClaimed);
    fields("CurrentWeek", CurrentWeek);
    fields("CanIncrementDailyReward", CanIncrementDailyReward);
    fields("ClaimedRewards", ClaimedRewards);
    fields("ClaimedRewardsStatusBySet", ClaimedRewardsStatusBySet);
    fields("BrokenStreak", BrokenStreak);
    fields("LastDayVisited", LastDayVisited);
    fields("VisitedEveryDaySince", VisitedEveryDaySince);
}

bool DailyRewardsState::ContainsReward(int set, int day) const {
    const auto flags = ClaimedRewardsStatusBySet.find(set);
    return flags != ClaimedRewardsStatusBySet.end() && flags->second.contains(day);
}

bool DailyRewardsState::IsRewardClaimed(int set, int day) const {
    // The containment test comes first because at() throws on a missing set or day; a day without
    // a flag thus counts as unclaimed.
    return ContainsReward(set, day) && ClaimedRewardsStatusBySet.at(set).at(day);
}

void DailyRewardsState::MigrateClaimedRewardsIfNeeded() {
    // A flag from the list replaces the map's for the same set and day, and of two entries for one
    // day the later wins.
    for (const ClaimedReward& claim : ClaimedRewards)
        ClaimedRewardsStatusBySet[claim.Set][claim.Day] = claim.WasClaimed;
    // Emptied so that a second call cannot overwrite newer flags.
    ClaimedRewards.clear();
}

} // namespace pitfold
