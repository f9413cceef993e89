#include "game/meta/daily/DailyRewardsManager.h"

#include <algorithm>

#include "core/data/CountLimits.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/meta/daily/DailyRewardData.h"
#include "game/meta/daily/DailyRewardsServices.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/daily/DailyRewardsTable.h"
#include "game/meta/daily/DailyRewardsTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "game/util/schedule/IDayManager.h"

namespace pitfold {
namespace {

constexpr int Set = 1;

int DayOfDayManager() {
    const IDayManager* days = DailyRewardsServices::Days();
    return days ? days->TotalDays() : 1;
}

} // namespace

DailyRewardsManager::DailyRewardsManager(std::function<int()> today, std::function<int()> todayOnThisDevice)
    : _today(today ? std::move(today) : std::function<int()>(TodayOnTheCalendar)),
      _todayOnThisDevice(todayOnThisDevice ? std::move(todayOnThisDevice) : std::function<int()>(DayOfDayManager)) {
    if (!_instance) _instance = this;
}

int DailyRewardsManager::CalendarDayOf(DateTime localDate) {
    return int(localDate.Ticks() / TimeSpan::TicksPerDay) + 1;
}

int DailyRewardsManager::TodayOnTheCalendar() {
    return CalendarDayOf(DailyRewardsServices::Clock()->UtcNow().ToLocalTime().Date());
}

bool DailyRewardsManager::IsTodayClaimed() const {
    const int last = State().LastDayClaimed;
    return last != InvalidDayClaimed && last >= Today();
}

DailyRewardsManager::~DailyRewardsManager() {
    if (_instance == this) _instance = nullptr;
}

void DailyRewardsManager::Dispose() {
    _isActive = false;
    if (_instance == this) _instance = nullptr;
}

void DailyRewardsManager::Initialize() {
    if (_instance) _instance->Init();
}

DailyRewardsState& DailyRewardsManager::State() const {
    DailyRewardsState& state = PfdSaveGame::Get<DailyRewardsState>();
    ReadIntoTheCalendar(state);
    return state;
}

void DailyRewardsManager::ReadIntoTheCalendar(DailyRewardsState& state) const {
    // This device's count and the calendar move on together, so the gap between them today holds for every day. A
    // count from a first launch on a clock that stood ahead is below zero: it still names its day, -1 too where the
    // rest of the state shows that a claim, a visit or a break was on it.
    std::optional<int64_t> shift;
    const auto move = [&](int& day, bool namesADay) {
        if ((day == InvalidDayClaimed && !namesADay) || day >= DailyRewardsState::CalendarDaysFrom) return;
        if (!shift) shift = int64_t(Today()) - _todayOnThisDevice();
        day = int(std::clamp<int64_t>(day + *shift, 0, CountLimits::MaxCount));
    };
    // Read from a file or a copy, a day of -1 was that of a claim where a day's flag is set: the streak is emptied with
    // its flags cleared, and a claim sets its day's flag. The flags are cleared one by one while the streak is
    // emptied, so that this holds only of the state as it was read.
    const bool read = std::exchange(state.JustRead, false);
    const auto claimedOn = [read](const std::map<int, bool>& flags) {
        return read && std::ranges::any_of(flags, [](const auto& flag) { return flag.second; });
    };
    const auto flags = state.ClaimedRewardsStatusBySet.find(Set);
    move(state.LastDayClaimed, (read && std::ranges::any_of(state.ClaimedRewards, &ClaimedReward::WasClaimed)) ||
                                   (flags != state.ClaimedRewardsStatusBySet.end() && claimedOn(flags->second)));
    // The two days of the visits are set together: either one counted from the first launch shows the other is a day.
    const auto countedFromTheFirstLaunch = [read](int day) {
        return read && day != InvalidDayClaimed && day < DailyRewardsState::CalendarDaysFrom;
    };
    const bool lastVisitIsADay = countedFromTheFirstLaunch(state.VisitedEveryDaySince);
    const bool firstVisitIsADay = countedFromTheFirstLaunch(state.LastDayVisited);
    move(state.LastDayVisited, lastVisitIsADay);
    move(state.VisitedEveryDaySince, firstVisitIsADay);
    if (state.BrokenStreak) {
        // A break is found on a day, always.
        move(state.BrokenStreak->FoundOnDay, read);
        move(state.BrokenStreak->LastDayClaimed, claimedOn(state.BrokenStreak->ClaimedDays));
    }
    if (shift) PfdSaveGame::SetDirty<DailyRewardsState>();
}

int DailyRewardsManager::PlayerLevel() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player ? player->Level() + 1 : 1;
}

bool DailyRewardsManager::IsEnabled() const {
    return _isActive && PlayerLevel() >= DailyRewardsTunables::LevelAppearance(*DailyRewardsServices::Tunables());
}

void DailyRewardsManager::Init() {
    if (_isInitialized) return;
    const std::optional<DailyRewardsTable> table =
        DailyRewardsTable::Parse(DailyRewardsTunables::Rewards(*DailyRewardsServices::Tunables()));
    _isInitialized = true;
    if (!table) return;
    for (const std::vector<RewardSettings>& day : table->DayRewards) {
        if (day.size() > 1)
            _rewards.push_back(std::make_shared<DailyRewards_ChestData>(day));
        else
            _rewards.push_back(std::make_shared<DailyRewardsClaimReward>(day.front()));
    }
    if (!DailyRewardsTunables::Enabled(*DailyRewardsServices::Tunables())) return;
    _isActive = true;

    InitializeSetsAndRewards();
    State().MigrateClaimedRewardsIfNeeded();
    SetCurrentDailyRewardDayToClaim(State().CurrentDayToClaim);
    _previousDay = Today();
    _awaitingTheServicesCopy = IsAwaitingTheServicesCopy();
    Refresh();
    if (IPlayfabManager* const backend = DailyRewardsServices::Backend())
        backend->RegisterTimerCallback(Lifetime(), [this](DateTime) { OnTimer(); });
}

void DailyRewardsManager::OnTimer() {
    if (!_isActive) return;
    const int today = Today();
    // The services' copy of a record that was lost has come since: the cycle is read again from it.
    const bool awaited = IsAwaitingTheServicesCopy();
    if (std::exchange(_awaitingTheServicesCopy, awaited) && !awaited) {
        SetCurrentDailyRewardDayToClaim(State().CurrentDayToClaim);
        _previousDay = today;
        return Refresh();
    }
    if (today == _previousDay) return;
    _previousDay = today;
    Refresh();
}

void DailyRewardsManager::SetCurrentDailyRewardDayToClaim(int day) {
    int current = day;
    if (current > int(_rewards.size()) || current < 1) {
        current = 1;
        if (day > int(_rewards.size())) ++State().CurrentWeek;
        ResetRewardsClaimState();
    }
    _currentDailyRewardDayToClaim = current;
    State().CurrentDayToClaim = current;
    SetStateDirty();
    CurrentDailyRewardDayToClaimChanged.Raise(current);
}

void DailyRewardsManager::ResetRewardsClaimState() {
    for (int day = 1; day <= int(_rewards.size()); ++day)
        State().SetClaimed(Set, day, false);
    SetStateDirty();
}

void DailyRewardsManager::InitializeSetsAndRewards() {
    std::map<int, bool>& flags = State().ClaimedRewardsStatusBySet[Set];
    for (int day = 1; day <= int(_rewards.size()); ++day)
        flags.try_emplace(day, false);
    SetStateDirty();
}

void DailyRewardsManager::SetStateDirty() {
    PfdSaveGame::SetDirty<DailyRewardsState>();
    if (const auto player = PfdSaveGame::TryGet<PlayerState>()) {
        player->AddToRecordData(GameRecordType::UpdateDailyRewards, DailyRewardsServices::Clock()->UtcNow());
        PfdSaveGame::SetDirty<PlayerState>();
    }
}

void DailyRewardsManager::ResetClaimedRewardStreak() {
    DailyRewardsState& state = State();
    state.LastDayClaimed = InvalidDayClaimed;
    state.ConsecutiveDaysClaimed = 1;
    ResetRewardsClaimState();
    SetCurrentDailyRewardDayToClaim(1);
    state.CanIncrementDailyReward = true;
    ViewsChanged.Raise();
    SetStateDirty();
}

void DailyRewardsManager::Refresh() {
    CheckReward();
    ViewsChanged.Raise();
}

bool DailyRewardsManager::IsClockBeforeTheLastClaim() const {
    const int last = State().LastDayClaimed;
    return last != InvalidDayClaimed && Today() < last;
}

int DailyRewardsManager::DaysUntilTheNextGift() const {
    return IsClockBeforeTheLastClaim() ? State().LastDayClaimed + 1 - Today() : 1;
}

void DailyRewardsManager::TakeBackABreakOfAClockThatRanAhead() {
    DailyRewardsState& state = State();
    if (!state.BrokenStreak || state.LastDayClaimed != InvalidDayClaimed || Today() >= state.BrokenStreak->FoundOnDay)
        return;
    const DailyRewardsBrokenStreak kept = *std::exchange(state.BrokenStreak, std::nullopt);
    state.LastDayClaimed = kept.LastDayClaimed;
    state.ConsecutiveDaysClaimed = kept.ConsecutiveDaysClaimed;
    state.CurrentWeek = kept.CurrentWeek;
    state.CanIncrementDailyReward = kept.CanIncrementDailyReward;
    state.ClaimedRewardsStatusBySet[Set] = kept.ClaimedDays;
    SetCurrentDailyRewardDayToClaim(kept.CurrentDayToClaim);
    ViewsChanged.Raise();
}

void DailyRewardsManager::KeepTheVisitsOfAClockSetBack() {
    DailyRewardsState& state = State();
    const int today = Today();
    if (state.LastDayVisited <= today) return;
    state.LastDayVisited = today;
    state.VisitedEveryDaySince = std::min(state.VisitedEveryDaySince, today);
    SetStateDirty();
}

void DailyRewardsManager::NoteVisit() {
    if (!_isActive) return;
    KeepTheVisitsOfAClockSetBack();
    DailyRewardsState& state = State();
    const int today = Today();
    if (state.LastDayVisited == today) return;
    if (state.LastDayVisited != today - 1 || state.VisitedEveryDaySince < 0) state.VisitedEveryDaySince = today;
    state.LastDayVisited = today;
    SetStateDirty();
}

bool DailyRewardsManager::CameEachDaySinceTheLastClaim(int today) const {
    const DailyRewardsState& state = State();
    return state.LastDayClaimed != InvalidDayClaimed && state.VisitedEveryDaySince >= 0 &&
           state.VisitedEveryDaySince <= state.LastDayClaimed + 1 && state.LastDayVisited >= today - 1;
}

void DailyRewardsManager::CheckReward() {
    TakeBackABreakOfAClockThatRanAhead();
    // Until the clock is back on the day of the last claim, or later, the cycle stands as that claim left it.
    if (IsClockBeforeTheLastClaim()) return;
    KeepTheVisitsOfAClockSetBack();
    DailyRewardsState& state = State();
    const int today = Today();
    if (state.LastDayClaimed != InvalidDayClaimed) {
        // A day without a claim breaks the streak, unless the player came that day: then the gift that did not
        // open, as when the visits went to results and questions, waits for the next day.
        if (int64_t(today) - state.LastDayClaimed >= 2 && !CameEachDaySinceTheLastClaim(today)) {
            state.BrokenStreak = DailyRewardsBrokenStreak{.FoundOnDay = today,
                                                          .CurrentDayToClaim = state.CurrentDayToClaim,
                                                          .LastDayClaimed = state.LastDayClaimed,
                                                          .ConsecutiveDaysClaimed = state.ConsecutiveDaysClaimed,
                                                          .CurrentWeek = state.CurrentWeek,
                                                          .CanIncrementDailyReward = state.CanIncrementDailyReward,
                                                          .ClaimedDays = state.ClaimedRewardsStatusBySet[Set]};
            ResetClaimedRewardStreak();
        }
        if (state.LastDayClaimed < today && state.CanIncrementDailyReward) {
            SetCurrentDailyRewardDayToClaim(_currentDailyRewardDayToClaim + 1);
            state.CanIncrementDailyReward = false;
        }
    }
    if (ShouldResetState(state.LastDayClaimed)) {
        ResetRewardsClaimState();
        SetCurrentDailyRewardDayToClaim(1);
        ViewsChanged.Raise();
    }
    SetStateDirty();
}

bool DailyRewardsManager::ShouldResetState(int lastDayClaimed) const {
    // A week whose seven days are claimed goes on to the next through the day to claim, on a later day. A clock set
    // back before its last claim starts nothing over, which would pay its first day again.
    return lastDayClaimed == InvalidDayClaimed;
}

bool DailyRewardsManager::IsRewardClaimed(int day) const {
    return State().IsRewardClaimed(Set, day);
}

bool DailyRewardsManager::CanClaim(int day) const {
    // One claim a calendar day: a day opened on a later day is not claimed on the day of the last claim either.
    const int last = State().LastDayClaimed;
    return day == _currentDailyRewardDayToClaim && day >= 1 && day <= int(_rewards.size()) && !IsRewardClaimed(day) &&
           (last == InvalidDayClaimed || Today() > last) && !IsHeldForTheServicesCopy();
}

std::optional<DateTime> DailyRewardsManager::AwaitedSince() {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    return player ? player->AwaitsServicesCopySince(DailyRewardsState().ServerStateKey()) : std::nullopt;
}

bool DailyRewardsManager::IsHeldForTheServicesCopy() const {
    const std::optional<DateTime> since = AwaitedSince();
    // The record was lost on the day it was found, which may well be that of the last claim: the gift offered on the
    // fresh record that stands in would be paid again. Offline, a later day is one whose gift is owed whatever the
    // lost record said; it opens then, on the fresh record, rather than holding the player back until the services
    // answer.
    return since && Today() <= CalendarDayOf(since->ToLocalTime().Date());
}

void DailyRewardsManager::ClaimReward(int day, const void* source) {
    if (!CanClaim(day)) return;
    DailyRewardsState& state = State();
    state.SetClaimed(Set, day, true);
    const int today = Today();
    const bool streakBroken = state.LastDayClaimed == InvalidDayClaimed ||
                              (today - state.LastDayClaimed >= 2 && !CameEachDaySinceTheLastClaim(today));
    state.ConsecutiveDaysClaimed = streakBroken ? 1 : state.ConsecutiveDaysClaimed + 1;
    state.LastDayClaimed = today;
    state.CanIncrementDailyReward = true;
    state.BrokenStreak.reset();
    // A claim on a record that still waits for the services' copy makes it the player's: it goes up as it is now,
    // rather than making way for a copy that knows nothing of this claim.
    if (const auto player = PfdSaveGame::TryGet<PlayerState>();
        player && player->StopAwaitingServicesCopy(state.ServerStateKey()))
        PfdSaveGame::SetDirty<PlayerState>();
    // The day is recorded before it pays, so that the save the grant asks for holds both.
    SetStateDirty();
    const std::shared_ptr<DailyRewardData> reward = _rewards[day - 1];
    reward->OnClaimed(currencyAmountForDays[day - 1], source);
    RewardClaimed.Raise(reward, Set, day);
}

} // namespace pitfold
