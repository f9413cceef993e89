/*
 * Answers every question about the battle royale's window and the saved run, from the schedule,
 * the tunables, the clock and the state passed in. RefreshDates fixes the current window, and most
 * answers compare a saved time with it: the join, the last attempt or the last result. The dates
 * therefore have to be refreshed as time moves on, or the answers describe the earlier window.
 * Some checks read the backend's time and others the game clock, so the two can disagree on a
 * device whose clock is off.
 */
#include "game/meta/battleroyale/BattleRoyaleModel.h"

#include <algorithm>

#include "core/Log.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/meta/battleroyale/BattleRoyaleServices.h"
#include "game/meta/battleroyale/BattleRoyaleTunables.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/meta/shared/PaidWindows.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/DebugState.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

constexpr const char* ScheduleId = "BattleRoyale";

using Result = BattleRoyaleState::Result;

// The run is neither won nor lost; it may not have passed a stage yet.
bool IsRunGoingOn(Result result) {
    return result == Result::None || result == Result::Progressed;
}

} // namespace

bool IsRunInPlay(BattleRoyaleBadgeState badgeState) {
    using enum BattleRoyaleBadgeState;
    return badgeState == BattleRoyaleOngoing || badgeState == BattleRoyaleOngoingExpired ||
           badgeState == BattleRoyaleFinishedRewardNotClaimed || badgeState == BattleRoyaleFinishedExpired;
}

std::unique_ptr<BattleRoyaleModel> BattleRoyaleModel::CreateFromConfig() {
    namespace Tunables = BattleRoyaleTunables;
    // The tunables are dereferenced here without a test, so they have to exist before the model is
    // built; CooldownMinutes, in contrast, copes without them.
    const ABTestManager& config = *BattleRoyaleServices::Tunables();
    return std::make_unique<BattleRoyaleModel>(Tunables::WeekAppearance(config), Tunables::StartDateAndDuration(config),
                                               Tunables::MinLevel(config), Tunables::BotsConfig(config),
                                               Tunables::DifficultyTierModifier(config), Tunables::CoinsShared(config),
                                               BattleRoyaleServices::ServerTime());
}

BattleRoyaleModel::BattleRoyaleModel(std::vector<int> weekAppearance, EventSchedule startDateAndDuration, int minLevel,
                                     std::string_view botsConfigJson, std::string_view difficultyTierModifierJson,
                                     int coinsShared, DateTime now)
    : CoinsShared(coinsShared), NumberOfStages(DefaultNumberOfStages), _weekAppearance(std::move(weekAppearance)),
      _startDateAndDuration(std::move(startDateAndDuration)), _minLevel(minLevel) {
    // The bots' tuning is checked against the number of stages, so that is set first.
    BotsConfig = BattleRoyaleBotsConfig::FromJson(botsConfigJson, *this);
    DifficultyTierModifier = DifficultyTierModifier::FromJson(difficultyTierModifierJson);
    // The bots' tuning above received a model that had no dates yet; only this call sets them.
    RefreshDates(now);
}

// Outside every window only the next start changes. The kept start and end let a run be recognised
// as joined after its window has closed, which HasRunOutOfTime depends on. A model built outside
// every window has no dates yet, so no time counts as within.
void BattleRoyaleModel::RefreshDates(DateTime now) {
    _isDateTimeAvailable = MetaEventUtils::IsEventAvailable(now, _weekAppearance, _startDateAndDuration);
    if (_isDateTimeAvailable) {
        StartDate = MetaEventUtils::GetEventStartTime(ScheduleId, now, _startDateAndDuration);
        EndDate = MetaEventUtils::GetEventEndTime(ScheduleId, now, _startDateAndDuration);
    }
    NextStartDate = MetaEventUtils::GetNextEventStartTime(now, _startDateAndDuration);
}

int BattleRoyaleModel::CooldownMinutes() {
    // The debug override comes before the remote value, and 30 minutes stand in when there are no
    // tunables.
    if (const auto debug = PfdSaveGame::TryGet<DebugState>(); debug && debug->OverrideBattleRoyaleCooldown)
        return debug->BattleRoyaleCooldown;
    const auto& tunables = BattleRoyaleServices::Tunables();
    return tunables ? BattleRoyaleTunables::Cooldown(*tunables) : 30;
}

bool BattleRoyaleModel::IsLevelReached() const {
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    // The saved level is one below the number compared: with a minimum of 10, a saved level of 9
    // is enough. Without a player state the level counts as not reached.
    return player && player->Level() + 1 >= _minLevel;
}

bool BattleRoyaleModel::IsAvailable() const {
    return _isDateTimeAvailable && IsLevelReached();
}

bool BattleRoyaleModel::IsWithinTime(DateTime time) const {
    // An unset time in the save equals the dates of a model that has had no window, so without the
    // first test a player who never joined would pass as enrolled.
    return time != DateTime() && StartDate <= time && time <= EndDate;
}

bool BattleRoyaleModel::IsEnrolled(const BattleRoyaleState& state) const {
    // There is no enrolled flag: the join time has to fall in the current window. A run therefore
    // drops out by itself once RefreshDates moves on to a later window.
    return IsWithinTime(state.LastEnrollmentTime);
}

DateTime BattleRoyaleModel::WindowEndAt(DateTime time) const {
    return MetaEventUtils::GetEventEndTime(ScheduleId, time, _startDateAndDuration);
}

DateTime BattleRoyaleModel::WindowStartAt(DateTime time) const {
    return MetaEventUtils::GetEventStartTime(ScheduleId, time, _startDateAndDuration);
}

DateTime BattleRoyaleModel::NextStartAt(DateTime time) const {
    return MetaEventUtils::GetNextEventStartTime(time, _startDateAndDuration);
}

bool BattleRoyaleModel::IsPotPaidAlready(const BattleRoyaleState& state) const {
    if (state.LastResult != BattleRoyaleState::Result::Won) return false;
    // Once claimed, the window is marked paid whoever paid it: only the claim tells whether this run did.
    if (state.LastClaimedRewardTime >= state.LastEnrollmentTime)
        return state.LastEnrollmentTime != DateTime() && state.PotSettledUnpaidFor == state.LastEnrollmentTime;
    // Before the claim this run has not marked its window yet, so a mark found here comes from
    // another run.
    const DateTime window = WindowStartAt(state.LastEnrollmentTime);
    return window != DateTime() && PaidWindows::Has(state.PotsPaid, window);
}

bool BattleRoyaleModel::IsBeforeTheLatestWindowPlayed(const BattleRoyaleState& state) const {
    const DateTime window = WindowStartAt(BattleRoyaleServices::Clock()->UtcNow());
    // A save of an earlier build holds no latest window, but its run's join tells it.
    const DateTime joined =
        state.LastEnrollmentTime == DateTime() ? DateTime() : WindowStartAt(state.LastEnrollmentTime);
    // The later of the two counts. If the latest window played began a week after the one holding
    // the clock now, the answer is true; once it lies further ahead than the slack, it is false.
    const DateTime latest = std::max(state.LatestWindowPlayed, joined);
    // A window joined on a clock that ran ahead by more than a month holds back no window of the right clock: that
    // join is the clock's, not a day the player has had.
    return window != DateTime() && window < latest && latest <= window + KeptEntry::JoinedAheadSlack();
}

bool BattleRoyaleModel::CanEnroll() const {
    // With a cooldown of 30 minutes and a window ending at 18:00, 17:30 still passes and 17:31
    // does not. Only the shifted time is tested; whether the window is on now is for IsAvailable
    // to say.
    return IsWithinTime(BattleRoyaleServices::Clock()->UtcNow().AddMinutes(CooldownMinutes()));
}

DateTime BattleRoyaleModel::GetCooldownEndTime(const BattleRoyaleState& state) const {
    return state.LastBattleRoyaleResultTime.AddMinutes(CooldownMinutes());
}

// The join and the loss both have to lie in the current window, so a loss from an earlier one
// holds nobody back. After a loss at 12:00 with 30 minutes of cooldown, the player is free at
// 12:30 exactly.
bool BattleRoyaleModel::IsPlayerOnCooldown(const BattleRoyaleState& state, DateTime now) const {
    return IsWithinTime(state.LastEnrollmentTime) && IsWithinTime(state.LastBattleRoyaleResultTime) &&
           state.LastResult == Result::Failed && now < GetCooldownEndTime(state);
}

bool BattleRoyaleModel::WasLevelStartedWithinEventTime(const BattleRoyaleState& state) const {
    return IsWithinTime(state.LastAttemptTime);
}

bool BattleRoyaleModel::HasRunOutOfTime(const BattleRoyaleState& state) const {
    return IsEnrolled(state) && !IsWithinTime(BattleRoyaleServices::ServerTime());
}

// While the event is available nothing is expired. Otherwise either a joined run whose time is up
// or attempts still counted for today are enough.
bool BattleRoyaleModel::IsExpired(const BattleRoyaleState& state) const {
    return !IsAvailable() && (HasRunOutOfTime(state) || state.AttemptsToday > 0);
}

// A level begun before the close still belongs to the run: started at 17:58 in a window ending at
// 18:00, it counts when it finishes at 18:03.
bool BattleRoyaleModel::IsInPlayOrJustPlayed(const BattleRoyaleState& state) const {
    return (IsAvailable() || WasLevelStartedWithinEventTime(state)) && IsEnrolled(state);
}

bool BattleRoyaleModel::IsEndOfEventAllowed(const BattleRoyaleState& state) const {
    return IsInPlayOrJustPlayed(state) && !IsPlayerOnCooldown(state, BattleRoyaleServices::Clock()->UtcNow()) &&
           IsRunGoingOn(state.LastResult) && !HasRunEndedAsExpired(state);
}

bool BattleRoyaleModel::HasRunEndedAsExpired(const BattleRoyaleState& state) const {
    // An end held while the clock may have run ahead is undone at the set-up that finds the clock back inside the
    // window, before any level plays; one that stands keeps the mark.
    return IsEnrolled(state) && state.EndRecordSent && IsRunGoingOn(state.LastResult);
}

// Zero wins are enough, so a run that has not passed its first stage also has something to lose.
bool BattleRoyaleModel::WillLoseProgress(const BattleRoyaleState& state, bool levelCounts) const {
    return IsInPlayOrJustPlayed(state) && state.LastConsecutiveWins >= 0 && IsRunGoingOn(state.LastResult) &&
           levelCounts;
}

bool BattleRoyaleModel::ShouldSendEndOfLevelAnalytics(const BattleRoyaleState& state,
                                                      BattleRoyaleBadgeState badgeState) const {
    // Stricter than the game over check: the event has to be available, and a level that merely
    // began inside the window is not enough.
    return IsRunInPlay(badgeState) && IsAvailable() && IsEnrolled(state);
}

// The badge state has to be the one from before the loss reaches the badge: the cooldown state is
// not in play and would make this false. The saved state also has to differ from the one last
// seen.
bool BattleRoyaleModel::ShouldExecuteGameOverSequence(const BattleRoyaleState& state,
                                                      BattleRoyaleBadgeState badgeState) const {
    return IsRunInPlay(badgeState) && IsInPlayOrJustPlayed(state) && state.LastConsecutiveWins >= 0 &&
           state.LastResult == Result::Failed && state.IsDifferentFromLastSeenState();
}

int BattleRoyaleModel::GetCoinsPerPlayer(int winningPlayersCount) const {
    // Whole-number division drops the remainder: 10000 coins among 3 winners give 3333 each, and 1
    // coin goes to nobody. Zero or fewer winners are logged and give 0, which also avoids dividing
    // by zero.
    if (winningPlayersCount > 0) return CoinsShared / winningPlayersCount;
    Log::Error("Invalid winning players count: {}. Returning 0 coins.", winningPlayersCount);
    return 0;
}

} // namespace pitfold
