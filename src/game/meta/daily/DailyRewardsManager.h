#pragma once

#include "core/object/Event.h"
#include "core/object/Object.h"
#include "core/time/DateTime.h"
#include "game/registry/FeatureRegistration.h"

namespace pitfold {

class DailyRewardData;
class DailyRewardsState;

/// The rules of the seven-day cycle: which day may be claimed, when a missed day breaks the streak, and paying a day.
/// Days are the local calendar's, on the services' clock, so that the player's devices agree on the day of a claim.
class DailyRewardsManager final : public Object, public IBootedFeature {
public:
    static constexpr int InvalidDayClaimed = -1;
    /// What a day pays is also handed this, one value per day.
    static constexpr int currencyAmountForDays[7] = {0, 100, 0, 150, 0, 200, 300};

    /// `today` gives the day number, by default the local calendar's on the services' clock (`CalendarDayOf`);
    /// `todayOnThisDevice` today as older saves count it, from this device's first launch, by default the day
    /// manager's.
    explicit DailyRewardsManager(std::function<int()> today = {}, std::function<int()> todayOnThisDevice = {});
    ~DailyRewardsManager() override;
    void Dispose() override;

    /// The one of this boot of the game scene, if any.
    static DailyRewardsManager* Instance() { return _instance; }
    static void Initialize();

    /// Reads the table and the state; nothing changes when the feature is off.
    void Init();
    bool IsEnabled() const;
    /// Switched on remotely, whatever the player's level.
    bool IsActive() const { return _isActive; }
    static int PlayerLevel();

    int CurrentDailyRewardDayToClaim() const { return _currentDailyRewardDayToClaim; }
    void SetCurrentDailyRewardDayToClaim(int day);
    /// Whether that day may be claimed now: it is the day to claim, not claimed yet, and the clock stands past the day
    /// of the last claim.
    bool CanClaim(int day) const;
    /// How many midnights away the next gift opens: the next, unless the clock stands days before the last claim.
    int DaysUntilTheNextGift() const;
    /// Pays the day and records it; a day that cannot be claimed changes nothing.
    void ClaimReward(int day, const void* source);
    /// The player is at the home screen today. A day on which the player came misses no gift, even if none opened.
    void NoteVisit();
    bool IsRewardClaimed(int day) const;

    void Refresh();
    void CheckReward();
    bool ShouldResetState(int lastDayClaimed) const;
    void ResetClaimedRewardStreak();
    void ResetRewardsClaimState();
    void InitializeSetsAndRewards();
    void SetStateDirty();
    /// Runs once a second: a new calendar day is checked at once.
    void OnTimer();

    const std::vector<std::shared_ptr<DailyRewardData>>& Rewards() const { return _rewards; }
    int Today() const { return _today(); }
    /// The day number of a local date: its day of the calendar, counted from the first, 1 January of the year 1. Every
    /// device reads a date the same way, whenever it was first launched and whatever its clock showed then.
    static int CalendarDayOf(DateTime localDate);
    /// That of today's local date on the services' clock.
    static int TodayOnTheCalendar();
    /// Whether today's gift, or a later day's on a clock set back, has been claimed.
    bool IsTodayClaimed() const;
    /// Whether no gift is offered because the saved record could not be read and the services' copy is still due
    /// (`PlayerState::AwaitingServicesCopy`), on the day that was found.
    bool IsHeldForTheServicesCopy() const;

    Event<int> CurrentDailyRewardDayToClaimChanged;
    Event<std::shared_ptr<DailyRewardData>, int, int> RewardClaimed;
    /// The day views are to be made again.
    static inline Event<> ViewsChanged;

private:
    /// The saved state, its days read into the calendar's first where they count from a first launch.
    DailyRewardsState& State() const;
    void ReadIntoTheCalendar(DailyRewardsState& state) const;
    /// The clock is the player's, and may be set back before the day of the last claim, by travel or to right a
    /// wrong one. The day of that claim is kept as it was: were it moved back to today, the next start on the right
    /// day would open the next day of the week, and each such pair of starts would pay one more. Meanwhile nothing is
    /// offered and the streak holds.
    bool IsClockBeforeTheLastClaim() const;
    /// A clock that ran ahead breaks the streak as days without a claim would. Put right before the day on which
    /// that was found, with nothing claimed since, it finds the cycle as it was before the break: a start with a
    /// wrong clock neither takes the streak away nor opens a second gift on the day of the last claim.
    void TakeBackABreakOfAClockThatRanAhead();
    /// The days that a clock set ahead went through are not days on which the player came, once it is right again.
    void KeepTheVisitsOfAClockSetBack();
    /// When the saved record began to wait for the services' copy, if it does.
    static std::optional<DateTime> AwaitedSince();
    static bool IsAwaitingTheServicesCopy() { return AwaitedSince().has_value(); }
    /// Whether no day since the last claim, before today, went by without the player.
    bool CameEachDaySinceTheLastClaim(int today) const;

    static inline DailyRewardsManager* _instance = nullptr;

    std::function<int()> _today;
    std::function<int()> _todayOnThisDevice;
    std::vector<std::shared_ptr<DailyRewardData>> _rewards;
    int _currentDailyRewardDayToClaim = 1;
    bool _isInitialized = false;
    bool _isActive = false;
    int _previousDay = 0;
    bool _awaitingTheServicesCopy = false;
};

} // namespace pitfold
