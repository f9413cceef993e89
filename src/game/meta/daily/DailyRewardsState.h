#pragma once

#include <map>

#include "game/save/IGameState.h"

namespace pitfold {

/// The older form of one claim flag.
struct ClaimedReward {
    int Set = 1;
    int Day = 1;
    bool WasClaimed = false;

    void Describe(Fields& fields);
};

/// The cycle as it stood when a day without a claim broke the streak, and the day on which that was found.
struct DailyRewardsBrokenStreak {
    int FoundOnDay = -1;
    int CurrentDayToClaim = 1;
    int LastDayClaimed = -1;
    int ConsecutiveDaysClaimed = 0;
    int CurrentWeek = 1;
    bool CanIncrementDailyReward = false;
    std::map<int, bool> ClaimedDays;

    void Describe(Fields& fields);
};

/// Where the player stands in the seven-day cycle of daily rewards.
class DailyRewardsState : public IGameState, public IGameStateSerializationListener {
public:
    /// The least day number of the calendar's that a clock shows, that of the year 274; no device's count from its
    /// first launch comes near it.
    static constexpr int CalendarDaysFrom = 100'000;

    void Describe(Fields& fields) override;
    std::string_view ServerStateKey() const override { return "DailyRewards"; }
    void OnBeforeSerialize() override {}
    void OnAfterDeserialize() override { JustRead = true; }

    void SetClaimed(int set, int day, bool value) { ClaimedRewardsStatusBySet[set][day] = value; }
    /// Whether a flag is stored for that day, whatever it says.
    bool ContainsReward(int set, int day) const;
    bool IsRewardClaimed(int set, int day) const;

    /// Moves the older list of flags into the map, and empties it.
    void MigrateClaimedRewardsIfNeeded();

    bool HasSeenDailyRewards = false;
    int CurrentDayToClaim = 1;
    /// The day number of the last claim; -1 when the streak is empty. Like every day number here, a day of the local
    /// calendar, which each device of the player's reads alike. Older saves, and copies from older versions, count
    /// the days from the first launch of the device that wrote them: such a number is below `CalendarDaysFrom`.
    int LastDayClaimed = -1;
    int ConsecutiveDaysClaimed = 0;
    int CurrentWeek = 1;
    bool CanIncrementDailyReward = false;
    std::vector<ClaimedReward> ClaimedRewards;
    std::map<int, std::map<int, bool>> ClaimedRewardsStatusBySet;
    /// Kept from a break of the streak until the next claim: a clock that had run ahead, put right before the day of
    /// the break, takes the break back.
    std::optional<DailyRewardsBrokenStreak> BrokenStreak;
    /// The days on which the player came to the home screen, with or without a claim: the last one, and the first
    /// of the run of days without a gap that ends with it. -1 before the first.
    int LastDayVisited = -1;
    int VisitedEveryDaySince = -1;
    /// Set as the state is read from a file or a copy, until the days are read into the calendar's; not saved.
    bool JustRead = false;
};

} // namespace pitfold
