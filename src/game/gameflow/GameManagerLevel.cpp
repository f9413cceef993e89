// The level timer, and every way in which a level is won, failed, continued or lost.
#include "game/gameflow/GameManager.h"

#include "core/data/CountLimits.h"
#include "game/backend/IConnectivityManager.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabLeaderboardModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/states/MetaState.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/config/SoundParameters.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/GameFlowTunables.h"
#include "game/gameflow/LevelAnalytics.h"
#include "game/gameflow/PlayerRecords.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/levelplay/balance/DynamicDifficultyService.h"
#include "game/levelplay/balance/EaseMechService.h"
#include "game/levelplay/balance/StarCalculationService.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/levelplay/superhole/SBHProxy.h"
#include "game/progression/ProgressionService.h"
#include "game/progression/RewardUtils.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/AccountState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/SegmentationState.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {

using namespace PlayerRecords;

namespace {

// The timer loop polls at this interval while the clock is held, and waits as long between
// freezing a timed-out level and judging it.
constexpr double IdleSeconds = 0.1;
constexpr float VictoryTuneDelay = 0.5f;
constexpr int BreaktimeStars = 3;

/// 30 seconds at the fifth defeat in a row, and 30 more for each further one, up to 150.
int SecondsForDefeats(int defeatCount) {
    // Four defeats or fewer give 0, seven give 3 * 30 = 90, and nine or more stay at 150.
    return std::clamp(defeatCount - 4, 0, 5) * 30;
}

/// Streaks are counted from one level before their crown is first shown.
void SetWinStreak(int streak) {
    // Level() counts the completed levels, so the level being played is one more. This holds only
    // until AdvanceToNextLevel has run, so the streak has to be set before it.
    const int level = Player().Level() + 1;
    // With the crown unlocked at level 10, the first streak is stored at level 9. Below that the
    // saved streak keeps the zero that HoldWinStreaks gave it.
    if (level < IApp::Settings().UnlockCrownLevel - 1) return;
    Player().WinStreak = streak;
    Record(GameRecordType::UpdateWinStreak);
    LevelAnalytics::SendDesignEvent("win_streak", streak, level);
}

// GameLost puts a level in this list at its first defeat, and a later win does not take it out.
bool WasDefeatedAt(int level) {
    return std::ranges::count(Player().FirstDefeatLevels, level) > 0;
}

// Has to run before AdvanceToNextLevel, because it takes Level() + 1 for the level just won.
void CountWin(int stars) {
    PlayerState& player = Player();
    ++player.WonLevels;
    player.Stars += stars;
    Record(GameRecordType::UpdateStars);
    // DefeatCount also sets the length of the extra-time offer, so a win brings that offer back to
    // zero seconds.
    player.GameLostCount = player.DefeatCount = player.EaseMechanicDefeatCount = 0;
    player.LastPlayedLevel = player.Level() + 1;
    // A level that was lost before does not count as won at the first try.
    if (WasDefeatedAt(player.LastPlayedLevel)) return;
    // The count comes with the profile from the services, which may hold any number.
    int& firstTryWins = Edit<AccountState>().FirstTryWinCount;
    firstTryWins = CountLimits::OneMore(firstTryWins);
    Record(GameRecordType::UpdateFirstDefeatLevelsList);
    Record(GameRecordType::UpdateCustomData);
}

void AdvanceToNextLevel() {
    // Read first, since advancing the pack counts the level too.
    const int completed = Player().Level() + 1;
    // GameWin has already recorded this attempt, so the tier is evaluated with the win included.
    DynamicDifficultyService::Instance().EvaluatePlayerTier();
    ProgressionService::Instance()->UpdatePackProgression();
    // Writes the number read above instead of adding one: from 11 completed levels the result is
    // 12, even if the pack's progress has already moved the count.
    Player().SetLevel(completed);
    Record(GameRecordType::UpdateScore);
    Record(GameRecordType::UpdateCustomData);
    PlayfabManager::Instance()->InventoryModule->SendCurrentInventoryChanges();
}

// One of the two counts always goes to zero: a win after three turns the streak to 4 and clears
// the fails, a loss clears the streak and adds a fail. GameWin and GameLost call this; QuitGame
// does not.
void UpdateSegmentation(bool won) {
    SegmentationState& segmentation = Edit<SegmentationState>();
    segmentation.CurrentLevelsWinStreak = won ? segmentation.CurrentLevelsWinStreak + 1 : 0;
    segmentation.FailsCurrentLevel = won ? 0 : segmentation.FailsCurrentLevel + 1;
    Record(GameRecordType::UpdateSegmentationState);
}

// Called after the level has advanced, so Level() + 1 is the level that comes next.
void PreloadLeaderboardsIfDue() {
    if (!IConnectivityManager::IsOnline() ||
        Player().Level() + 1 < ABTestManager::Instance->WeeklyLeaderboardLevelAppearance())
        return;
    const Ref<PlayfabLeaderboardModule> boards = PlayfabManager::Instance()->LeaderboardModule;
    // Boards that already hold data for the pool are not loaded again.
    if (boards->GetLeaderboardData(PlayfabLeaderboardModule::PoolLeaderboard).empty()) boards->Preload();
}

} // namespace

// The old loop is stopped first, since two running loops would each take a second off the same
// _duration.
void GameManager::RestartGameLoop() {
    _gameLoopRoutine.Stop();
    _gameLoopRoutine = StartRoutine(GameLoopCoroutine());
}

// Runs the clock until the time is up or the game ends, then decides the outcome. Each tick takes
// its second off before waiting: from 2 it shows 1, waits, shows 0, waits, and leaves.
Routine GameManager::GameLoopCoroutine() {
    SetState(GameState::Playing);
    IsGameStarting = false;
    // A timed-out level leaves the hole unable to move, and IsTimerHeld counts that as a held
    // clock. Without this line a resumed level would never tick.
    _localPlayer->CanMove = true;
    HoldWinStreaks();

    while (!HasGameEnded) {
        if (!IsTimerHeld()) {
            --_duration;
            ++TimeSpentInLevel;
            // _duration can reach -1 when the clock was held at 0 and then let go with no time
            // added, so the display is kept at zero.
            UIManager::Instance()->Game->SetTime(std::max(_duration, 0), CompleteLevelDuration());
            co_await WaitSeconds(1);
        }
        // Asked again because a pause, a freeze or an addition of time may have begun during the
        // second just waited. While the clock is held, a level at 0 does not end, which leaves
        // room for the new seconds to arrive.
        if (IsTimerHeld())
            co_await WaitSeconds(IdleSeconds);
        else if (_duration < 1)
            break;
    }
    // The level was won or lost elsewhere while the loop waited, and that path has done its own
    // accounting.
    if (HasGameEnded) co_return;
    // Running out of time is the normal end of a break, and it counts as a win.
    if (IsBreaktimeLevel) co_return GameWinBreaktime();

    // Everything is stopped before the result is read, so a level completed at the last moment
    // still wins. If it is won during the short wait, GameWinLevel and GameFailed both return
    // without effect.
    _localPlayer->CanMove = false;
    LevelManager::Instance()->EndGameFreezeAllItems(true);
    co_await WaitSeconds(IdleSeconds);
    if (LevelManager::Instance()->IsLevelComplete())
        GameWinLevel();
    else
        GameFailed("timer");
}

// The clock also stands still until the player's first input, so time spent looking at a new level
// costs nothing.
bool GameManager::IsTimerHeld() const {
    return IsPause || IsAddingTime || IsTimeFreeze || !_localPlayer->CanMove || !_localPlayer->HasInputStarted;
}

// Runs at the start and again at every resume. A streak of 4 is held and the saved one set to 0;
// on resume the held 4 is kept, where a plain copy would overwrite it with that 0.
void GameManager::HoldWinStreaks() {
    PlayerState& player = Player();
    if (_previousWinStreak < 1) _previousWinStreak = player.WinStreak;
    if (_previousSBHWinStreak < 1 && SBHProxy::IsAvailable()) _previousSBHWinStreak = std::exchange(player.SBHWin, 0);
    player.WinStreak = 0;
    Record(GameRecordType::UpdateWinStreak);
}

void GameManager::AddTime(int seconds) {
    // The boosters, offers and dice that add time take it from the remote values, which may say anything: no one of
    // them takes time away, nor gives more than a day.
    constexpr int MostSeconds = 24 * 60 * 60;
    seconds = std::clamp(seconds, 0, MostSeconds);
    // The view gets the time as it was before the change, so this call comes ahead of the
    // addition.
    UIManager::Instance()->Game->AddTimerSeconds(_duration, seconds);
    _duration += seconds;
    // Raises CompleteLevelDuration as well, so the stars are measured against the longer total: 60
    // seconds plus 30 added are judged out of 90.
    _bonusDuration += seconds;
}

void GameManager::RemoveTime(int seconds) {
    UIManager::Instance()->Game->RemoveTimerSeconds(_duration, seconds);
    // Taking time away never ends the level by itself: 10 seconds off a remaining 5 leave 1, and
    // the loop's next tick finishes it. The complete duration stays as it was.
    _duration = std::max(_duration - seconds, 1);
}

int GameManager::CalculateStars() const {
    return _starCalculationService->CalculateStars(float(_duration), float(CompleteLevelDuration()));
}

int GameManager::GetCoinReward() const {
    const Ref<LevelManager> level = LevelManager::Instance();
    // The coins of a level type come from the remote values: a win pays nothing below zero, and no more than a count.
    const int64_t coins = int64_t(level->Coins()) +
                          RewardUtils::GetCoinRewardByLevelType(*Require(level->CurrentLevel, "the current level"));
    // The sum is made in 64 bits, so two large values cannot overflow before they are clamped.
    return int(std::clamp<int64_t>(coins, 0, CountLimits::MaxCount));
}

void GameManager::GiveCoins(int quantity, ResourceFlowReason flowReason, EventId trackEventId) {
    IGameResourcesManager::Instance->GrantRewards(RewardType::Coin, quantity, "in-game", flowReason, trackEventId);
}

// The completion event is sent first because its id is attached to both the stars and the coins.
// The stars are only tracked here; CountWin adds them to the player.
int GameManager::PayForWin(int stars) {
    Analytics::GameEnded();
    const EventId eventId = Analytics::LevelCompleted();
    if (stars > 0)
        IGameResourcesManager::Instance->TrackSourceResource(RewardType::Star, stars, "in-game",
                                                             ResourceFlowReason::Progression, eventId);
    const int coins = GetCoinReward();
    GiveCoins(coins, ResourceFlowReason::Progression, eventId);
    return coins;
}

void GameManager::GameWinLevel(bool isDebug) {
    // A failed level is Lost while HasGameEnded is still false, so it has to be resumed before it
    // can be won.
    if (HasGameEnded || State() == GameState::Lost) return;
    // Set before anything is paid or raised, because Explode, GameFailed and GameLost all back off
    // once the state is Won.
    SetState(GameState::Won);
    const int stars = CalculateStars();
    GameEventsProxy::OnLevelCompleted.Raise({.Stars = stars});
    if (!HasGameStarted && isDebug) LevelAnalytics::SaveInfosForAnalyticsAtLevelStart(0);
    HasGameEnded = true;

    const int coins = PayForWin(stars);
    // The saved streak has been zero during play, so the new one is built from the held value: 4
    // becomes 5.
    SetWinStreak(_previousWinStreak + 1);
    if (SBHProxy::CanBeSeen()) {
        PlayerState& player = Player();
        // If nothing was held at the start, the saved count is still the current one and is
        // extended instead.
        player.SBHWin = (_previousSBHWinStreak > 0 ? _previousSBHWinStreak : player.SBHWin) + 1;
        player.SBHTimerModificationActive = SBHProxy::IsAvailable();
    }
    GameWin(coins, stars);
}

void GameManager::WinLate(bool isDebug) {
    constexpr int SecondsLeft = 10;
    // Moves the skipped seconds into the time spent: with 45 left, 35 are added and 10 remain, so
    // the sum of both is unchanged.
    TimeSpentInLevel += std::exchange(_duration, SecondsLeft) - SecondsLeft;
    GameWinLevel(isDebug);
}

void GameManager::GameWinBreaktime() {
    // Marks the end and tests for an earlier one in a single step, so a break is paid only once.
    if (std::exchange(HasGameEnded, true)) return;
    const int coins = PayForWin(BreaktimeStars);
    UIManager::Instance()->Game->SetReward(RewardType::Coin, coins);

    // A break neither extends a streak nor ends it.
    SetWinStreak(_previousWinStreak);
    if (_previousSBHWinStreak > 0) Player().SBHWin = _previousSBHWinStreak;
    OnSpecialLevelWins.Raise();
    GameEventsProxy::OnLevelCompleted.Raise({.Stars = BreaktimeStars, .IsBreakTime = true});
    GameWin(coins, BreaktimeStars);
}

// The common end of a normal win and a break. The order matters: the attempt is recorded and the
// win counted while Level() still excludes this level, and only then does the level advance.
void GameManager::GameWin(int coinReward, int stars) {
    RecordAttempt(true);
    LastWonStars = stars;
    LastWonCoins = coinReward;
    LastWonLevel = 1;
    LastWonLevelDuration = _duration;
    CountWin(stars);
    OnPlayerWinsStars.Raise(stars);
    // The life that the level's start spent comes back; one started under unlimited lives spent none.
    if (LastLevelSpentALife)
        IGameResourcesManager::Instance->GrantRewards(RewardType::Life, 1, "end_level_win", ResourceFlowReason::Other,
                                                      {}, false);
    // Neither the weekly board nor a report may come between the player and a level that has been won.
    Log::Guarded([] { PlayfabManager::Instance()->LeaderboardModule->UpdatePooledLeaderboardScore(); });
    Log::Guarded([this] { LevelAnalytics::SendAnalytics(*this); });
    AdvanceToNextLevel();

    _localPlayer->OnGameWin();
    Invoke("GameWinAnimation", VictoryTuneDelay,
           [] { ISoundManager::PlayMusic(ISoundManager::Sounds().Music_Victory); });
    if (Player().Level() < IApp::Settings().TutorialLevelCount) Analytics::TutorialStepCompleted();
    Player().TotalPointsCollected += LevelManager::Instance()->LevelState()->CollectedPoints;
    LevelAnalytics::SendPointsCollected();
    // The level has advanced by now, so Level() without the added one is the level just won.
    LevelAnalytics::SendDesignEvent("Time_left_level", _duration, Player().Level());
    UpdateSegmentation(true);
    // The states are marked as changed before the checkpoint is triggered.
    PfdSaveGame::SetDirty<MetaState>();
    PfdSaveGame::SetDirty<AccountState>();
    PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::LevelVictory);
    PreloadLeaderboardsIfDue();
}

void GameManager::RecordAttempt(bool won) const {
    // The last argument counts every continuation: one use of extra time and two revives make 3.
    DynamicDifficultyService::Instance().RecordAttempt(TimeSpentInLevel, won,
                                                       NbExtraTimeUsed + Player().NumberOfRevivesLastLevel);
}

void GameManager::Explode() {
    if (State() == GameState::Won || HasGameEnded) return;
    _exploded = true;
    _localPlayer->Explode();
}

// HasGameEnded stays false, so ReviveAfterExplosion can still carry the level on. Only a break is
// failed here at once.
void GameManager::GameLostExploded() {
    if (State() == GameState::Won || HasGameEnded) return;
    SetState(GameState::Lost);
    LevelManager::Instance()->EndGameFreezeAllItems(true);
    if (IsBreaktimeLevel) GameFailed("exploded");
}

// Leaves HasGameEnded false: ResumeGame can return to play from here, while GameLost makes the
// defeat final.
void GameManager::GameFailed(const std::string& reason) {
    if (State() == GameState::Won) return;
    if (!HasGameStarted && reason == "debug") LevelAnalytics::SaveInfosForAnalyticsAtLevelStart(0);
    SetLevelFailedReason(reason);
    SetState(GameState::Lost);
}

void GameManager::SetLevelFailedReason(std::string reason) {
    // The text moves into the member first and is copied from there into the saved state.
    Edit<PlayerState>().LastLevelLostReason = _levelFailedReason = std::move(reason);
}

GameSettings::ExtraTimeSetting GameManager::GetExtraTimeSetting() const {
    const std::vector<GameSettings::ExtraTimeSetting>& settings = IApp::Settings().ExtraTimeSettings;
    const std::vector<int> prices = GameFlowTunables::ExtraTimePrice(*ABTestManager::Instance);
    // Also protects the subtractions below, where a size of zero minus one would wrap to a huge
    // index.
    if (settings.empty() || prices.empty()) throw std::runtime_error("There is no extra-time offer to make.");

    // Past the last setting, the last one repeats. Prices are limited separately: with three
    // settings and two prices, the third offer takes the third setting at the second price.
    const size_t index = std::min(size_t(NbExtraTimeUsed), settings.size() - 1);
    GameSettings::ExtraTimeSetting offer = settings[index];
    offer.Price = prices[std::min(index, prices.size() - 1)];
    // Replaces the setting's own time, so the offer grows with the defeats in a row: six give 60
    // seconds, and fewer than five give none.
    offer.AdditionalTime = SecondsForDefeats(Player().DefeatCount);
    return offer;
}

// For a level whose time ran out, where the old loop has finished. The new loop sets the state and
// the movement, but not the time: if _duration is still 0, it fails again after one tick.
void GameManager::ResumeGame() {
    ISoundManager::PlayMusic(ISoundManager::Sounds().Music_Game, true);
    LevelManager::Instance()->EndGameFreezeAllItems(false);
    RestartGameLoop();
}

// Does not restart the loop, unlike ResumeGame: the loop ends only at time-out or when
// HasGameEnded is set, and an explosion brings about neither.
void GameManager::ReviveAfterExplosion() {
    ISoundManager::PlayMusic(ISoundManager::Sounds().Music_Game, true);
    SetState(GameState::Playing);
    _localPlayer->Revive();
    ++Edit<PlayerState>().NumberOfRevivesLastLevel;
    _exploded = false;
    LevelManager::Instance()->EndGameFreezeAllItems(false);
}

void GameManager::GameLost(const std::string& reason) {
    // The exchange lets the defeat be counted once, however often this is called.
    if (State() == GameState::Won || std::exchange(HasGameEnded, true)) return;
    PlayerState& player = Player();
    const int level = player.Level() + 1;
    VibrationsManager::VibrateFailure();
    if (player.WinStreak > 0) LevelAnalytics::SendDesignEvent("LostWinStreak", player.WinStreak, level);

    CountDefeat();
    player.WonLevels = 0;
    player.LastPlayedLevel = level;
    // Each level is listed once, and that entry keeps a later win from counting as a first try.
    if (!WasDefeatedAt(level)) {
        player.FirstDefeatLevels.push_back(level);
        Record(GameRecordType::UpdateFirstDefeatLevelsList);
    }
    OnGameLost.Raise();
    UIManager::Instance()->Game->Hide();

    ReportFailure(reason);
    if (player.Level() < IApp::Settings().TutorialLevelCount) Analytics::TutorialStepFailed();
    if (player.Level() >= IApp::Settings().MaxLevelHomeSkip) LevelAnalytics::SendHeartsLeft();
    LevelAnalytics::SendPointsCollected();
    IGameResourcesManager::Instance->TrackSinkResource(RewardType::Life, 1, "loss");
    UpdateSegmentation(false);
    PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::LevelGameOver);
}

// Shared by GameLost and QuitGame, so giving up raises the defeat counts just as losing does.
void GameManager::CountDefeat() {
    PlayerState& player = Edit<PlayerState>();
    player.WinStreak = 0;
    ++player.DefeatCount;
    if (EaseMechService::Instance().ShouldTrackEaseMechanicDefeatCount(float(TimeSpentInLevel)))
        ++player.EaseMechanicDefeatCount;
    RecordAttempt(false);
    // The results of an earlier win live in statics that outlast the scene, so a defeat has to
    // clear them.
    LastWonStars = LastWonCoins = LastWonLevel = 0;
}

void GameManager::ReportFailure(const std::string& reason) {
    const LevelState& level = *Require(LevelManager::Instance()->LevelState(), "the level");
    SetLevelFailedReason(reason);
    Analytics::GameEnded();
    // Reports the collected share of the target, such as 30 of 120 as 0.25. A level with no target
    // experience reports 0 and avoids a division by zero.
    Analytics::LevelFailed(
        reason, level.TotalTargetItemXp > 0 ? float(level.CollectedTargetItemXp) / float(level.TotalTargetItemXp) : 0);
    Log::Guarded([this] { LevelAnalytics::SendAnalyticsAtEndOfLevel(*this, false); });
}

} // namespace pitfold
