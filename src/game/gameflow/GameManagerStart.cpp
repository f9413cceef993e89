// From a tap on Play to the first step of the level timer.
#include "game/gameflow/GameManager.h"

#include "game/backend/hosted/IPlayfabChat.h"

#include "core/time/Clock.h"
#include "engine/anim/Tween.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/config/SoundParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/gameflow/EventAtStartOfSession.h"
#include "game/gameflow/LevelAnalytics.h"
#include "game/gameflow/PlayerRecords.h"
#include "game/levelplay/bonus/ActivableGameBonus.h"
#include "game/levelplay/bonus/BagBonus.h"
#include "game/levelplay/bonus/EatableGameBonus.h"
#include "game/levelplay/bonus/MetaBonus.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/CameraManager.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/resources/PlayerTimers.h"
#include "game/save/states/AnalyticsState.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/SegmentationState.h"
#include "game/telemetry/IPerformanceMonitor.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/UIGameOver.h"
#include "game/ui/level/UINoMoreLives.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/TitleObject.h"
#include "sdk/foundation/Stopwatch.h"
#include "sdk/remote/Config.h"

namespace pitfold {

using namespace PlayerRecords;

namespace {

constexpr float OpeningPauseSeconds = 0.3f;
constexpr float CameraSeconds = 0.2f;
constexpr float BagSeconds = 2.7f;

void ReplaceHomeWithHud() {
    const Ref<UIManager> ui = UIManager::Instance();
    ui->Home->Hide();
    ui->HomeCollectAnimations->Hide();
    ui->StartGame->Close();
    ui->Footer->Hide();
    ui->Game->Show();
}

// Keeps the day on which the current level was first tried. `std::exchange` stores the new number
// and gives back the old one: with Level() at 11, the first try finds another number, stores 12
// and sets the date, while a retry finds 12 and leaves the date alone.
void NoteLevelTried() {
    SegmentationState& segmentation = Edit<SegmentationState>();
    const int level = Player().Level() + 1;
    if (std::exchange(segmentation.LastLevelTried, level) != level)
        segmentation.DateFirstTryCurrentLevel = Clock::Today();
    Record(GameRecordType::UpdateSegmentationState);
}

// `count` picks the counter by pointer to member. The counter stops at zero and is recorded only
// when it changes, while the sink of 1 is tracked every time.
void TrackUnlimitedBooster(int AnalyticsState::* count, GameRecordType record, RewardType reward) {
    if (PfdSaveGame::Get<AnalyticsState>().*count > 0) {
        --(Edit<AnalyticsState>().*count);
        Record(record);
    }
    IGameResourcesManager::Instance->TrackSinkResource(reward, 1, "pre-level");
}

/// An unlimited booster costs nothing and stays chosen; the gift of a booster's first level costs nothing once.
void PayForBooster(const EatableGameBonus& bonus) {
    IGameResourcesManager& resources = *IGameResourcesManager::Instance;
    // The gift is tested before unlimited use, so a booster that unlocks now with exactly the gift
    // count is tracked as a sink of 1 with a final amount of 0, and does not reach
    // ConsumeBoosterReward.
    if (bonus.UnlocksNow() && bonus.GetCount() == IApp::Settings().BonusNewPlayerGiftCount) {
        resources.TrackResourceWithCustomFinalAmount(ResourceFlowType::Sink,
                                                     PlayerBonusesHelper::GetBonusRewardTypeById(bonus.Id), 1, 0,
                                                     "FreeTutorialBoosters");
        std::erase(Player().EnabledStartEatableBonus, bonus.Id);
    } else if (!PlayerBonusesHelper::HasInfiniteBonus(bonus.Id)) {
        resources.ConsumeBoosterReward(bonus.Id, 1, "pre-level");
        std::erase(Edit<PlayerState>().EnabledStartEatableBonus, bonus.Id);
    } else if (PlayerBonusesHelper::IsChrono(bonus.Id)) {
        TrackUnlimitedBooster(&AnalyticsState::UnlimitedBonusChronoAnalyticsCount,
                              GameRecordType::UpdateUnlimitedBonusChronoAnalyticsCount,
                              RewardType::UnlimitedBonusChrono);
    } else if (PlayerBonusesHelper::IsLightning(bonus.Id)) {
        TrackUnlimitedBooster(&AnalyticsState::UnlimitedBonusLightningAnalyticsCount,
                              GameRecordType::UpdateUnlimitedBonusLightningAnalyticsCount,
                              RewardType::UnlimitedBonusLightning);
    }
}

} // namespace

// True means that a start was launched or is already under way, not that the level runs: the task
// is dropped and goes on after the return. False means that nothing was started.
bool GameManager::CheckLivesAndStartGame() {
    // The home screen's Play waits for the checks. A start popup that an event's screen opened meanwhile leads into
    // the level, whose start stops them: the checks would otherwise wait for that popup to close, and it for them.
    const bool overTheChecks = IsInHomeAnimationsLoop();
    if (overTheChecks && !HasOpenedStartGamePopup) return false;
    if (Player().Lives() <= 0 && !PlayerBonusesHelper::HasInfiniteLives()) {
        UIManager::Instance()->NoMoreLivesPopup->Open();
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Popup_OpenCloseMenu);
        return false;
    }
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Game_Start);
    if (overTheChecks) {
        HasOpenedStartGamePopup = false;
        // LaunchGameStart is called directly because RunGameStart gives up while the home checks
        // run. That skips its guard against a second start, so the same two flags are tested here.
        if (!HasGameStarted && !IsGameStarting) LaunchGameStart(false);
    } else {
        RunGameStart(false);
    }
    return true;
}

Task<> GameManager::RunGameStart(bool skipHome) {
    if (HasGameStarted || IsGameStarting || IsInHomeAnimationsLoop()) co_return;
    co_await LaunchGameStart(skipHome);
}

Task<> GameManager::LaunchGameStart(bool skipHome) {
    if (const auto session = EventAtStartOfSession::Instance(); session && !skipHome)
        session->IncrementGamesOfSession();
    try {
        co_await GameStart();
    } catch (const std::exception& error) {
        OfferRetry(error);
    }
}

Task<> GameManager::GameStart() {
    Config::AutomaticallyApplyConfigUpdates = false;
    IPerformanceMonitor::SetGameplay();
    // Set before the first co_await, so a second tap during the wait for the spawn is turned away
    // by the guards above.
    IsGameStarting = true;
    const std::optional<float> visibleWait = co_await WaitForLevelSpawn();
    // Tests for a missing value, not for zero: a level that was ready gives 0.0 and goes on.
    if (!visibleWait) {
        // Without its items the level has no goals, and would be won at once.
        RestartLevel();
        co_return;
    }

    _playing.Begin();
    Player().CoinsChanged.Subscribe(_playing.Current(), this, &GameManager::OnCoinsChangedDuringLevel);
    // Paid only after the spawn has succeeded, so a failed one costs no life.
    SpendLife();
    ReplaceHomeWithHud();
    const Ref<UIAnimationQueue> queue = UIManager::Instance()->AnimationQueue;
    // Entries are added in the order in which they should play: this pause, the chosen boosters,
    // the camera, the bag and at last the start. Each callback must call its `end`, since the
    // level's start is queued behind it.
    queue->AddInterval(OpeningPauseSeconds);
    co_await OnGameStartSetupLevel();

    OnGameStartActivateBonus();
    queue->AddCallback(this, "Camera", [this](Action end) {
        CameraManager::Instance()->OnGameStart();
        _localPlayer->OnGameStart();
        CallAfter(this, CameraSeconds, std::move(end));
    });
    QueueBagBonus();
    UIManager::Instance()->Game->ShowAnyTutorial();

    LevelAnalytics::OnGameStartAnalytics();
    Player().NumberOfRevivesLastLevel = 0;
    LevelAnalytics::SaveInfosForAnalyticsAtLevelStart(*visibleWait);
    NoteLevelTried();
    ISoundManager::PlayMusic(ISoundManager::Sounds().Music_Game, true);
    if (IsInHomeAnimationsLoop()) StopHomeAnimations();
    queue->AddCallback(this, "Start Game", [this](Action end) {
        StartGameCallback();
        end();
    });
}

// Gives the seconds spent waiting, 0 when the level was ready, or nullopt when the spawn failed.
// Taking the task out of the member leaves an empty one, so a later start does not await this
// spawn again.
Task<std::optional<float>> GameManager::WaitForLevelSpawn() {
    const Task<> spawn = std::exchange(_spawnLevelTask, {});
    const Ref<UIStartGame> popup = UIManager::Instance()->StartGame;
    const bool mustWait = !spawn.IsDone();
    const auto stopwatch = ForegroundOnlyStopwatchSource::StartNew();
    if (mustWait) {
        LevelAnalytics::SendLevelNotReadyAnalytics();
        Log::Warning(
            "Waiting for level spawn to complete before starting game. This log should not appear very often.");
        popup->SetWaitingForGameLoad(true);
    }
    try {
        // Awaited even when the task is already done, because the await is what brings out the
        // exception of a spawn that failed earlier.
        co_await spawn;
    } catch (const std::exception& error) {
        popup->SetWaitingForGameLoad(false);
        Log::Exception(error);
        co_return std::nullopt;
    }
    co_return mustWait ? float(stopwatch->Elapsed().TotalSeconds()) : 0.0f;
}

void GameManager::SpendLife() {
    LastLevelSpentALife = !PlayerBonusesHelper::HasInfiniteLives();
    if (!LastLevelSpentALife) return;
    // Regeneration starts when the first life of a full stock is spent.
    if (Player().Lives() == IApp::Settings().MaxLives())
        PlayerTimers::MoveTheLivesWait(Player(),
                                       ITime::Default->UtcNow().AddSeconds(IApp::Settings().SecondsPerLiveRegen));
    // Must come after the comparison above, which needs the stock as it was. With a maximum of 5,
    // going from 5 to 4 sets the regeneration time; going from 4 to 3 leaves the running wait
    // alone.
    IGameResourcesManager::Instance->ConsumeGameResource(RewardType::Life, 1, "start_level", ResourceFlowReason::Other,
                                                         {}, false);
}

Task<> GameManager::OnGameStartSetupLevel() {
    const Ref<LevelManager> level = LevelManager::Instance();
    level->LevelContainer->SetActive(true);
    co_await NextFrame();

    level->OnGameStart();
    UIManager::Instance()->Game->HideAllSpecialItemIcons();
    UIManager::Instance()->Game->SetTime(_duration, CompleteLevelDuration());
    _titleObject->OnStartGame();
    _localPlayer->HideDifficultyGlow();
    GameEventsProxy::OnLevelSetup.Raise();
    // Special items are optional: a failure is logged and the level goes on, unlike a failed level
    // spawn, which makes GameStart restart the level.
    try {
        co_await level->SpawnSpecialItems();
    } catch (const std::exception& error) {
        Log::Exception(error, "[GameManager]: The level starts without its special items");
    }
}

void GameManager::OnGameStartActivateBonus() {
    std::vector<Ref<ActivableGameBonus>> activable;
    for (Ref<ActivableGameBonus> original : MetaBonus->ActivableGameBonus())
        activable.push_back(Instantiate(original, GetNode()));
    UIManager::Instance()->Game->InitializeActivableBonus(activable);

    std::vector<Ref<EatableGameBonus>> chosen;
    // The player's list sets the order, not `_bonus`: with A, B chosen and `_bonus` holding B, A,
    // the result is A, B. An id that matches no booster adds nothing.
    for (const std::string& id : Player().EnabledStartEatableBonus)
        std::ranges::copy_if(_bonus, std::back_inserter(chosen),
                             [&](Ref<EatableGameBonus> bonus) { return bonus->Id == id; });
    if (chosen.empty()) return;

    // Paid at once, before the animations play. PayForBooster erases ids from
    // EnabledStartEatableBonus, so the boosters are collected in `chosen` first rather than paid
    // for while walking that list.
    for (Ref<EatableGameBonus> bonus : chosen)
        PayForBooster(*bonus);
    UIManager::Instance()->AnimationQueue->AddCallback(this, "Activate Game Bonus", [this, chosen](Action end) {
        // `end` runs after the last interval: two boosters of 1 and 1.5 seconds hold the queue for
        // 2.5 seconds.
        const Tween sequence = Tween::Sequence(this).OnComplete(std::move(end));
        for (Ref<EatableGameBonus> bonus : chosen)
            sequence.AppendCallback([bonus] { bonus->OnActivateBonus(); }).AppendInterval(bonus->AnimationDuration);
    });
}

void GameManager::QueueBagBonus() {
    if (IsBreaktimeLevel || _debugForceLevel || FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::BonusBag))
        return;
    const Ref<UIManager> ui = UIManager::Instance();
    // With a MaxWinStreak of 3, a streak of 5 counts as 3, so SetBag gets 2 and Show gets 3. A
    // streak of 0 is still passed to the game-over screen but queues no bag, which also keeps
    // SetBag from getting -1.
    const int streak = Math::Clamp(Player().WinStreak, 0, IApp::Settings().MaxWinStreak);
    ui->GameOver->SetWinStreak(streak);
    if (streak == 0) return;
    ui->AnimationQueue->AddCallback("Bag Bonus", [bag = ui->BagBonus, streak](Action end) {
        bag->SetBag(streak - 1);
        bag->Show(streak);
        CallAfter(bag, BagSeconds, std::move(end));
    });
}

void GameManager::StartGameCallback() {
    // Set before OnGameStarted is raised, so listeners already see the level as started.
    HasGameStarted = true;
    if (IPlayfabChat* chat = IPlayfabChat::Instance()) chat->Disconnect();
    OnGameStarted.Raise();
    RestartGameLoop();
    PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::LevelStarted);
}

void GameManager::OnCoinsChangedDuringLevel(int newCoinsValue, int change) {
    // Losses come as negative changes, so subtracting adds them: a change of -900 raises the total
    // by 900. Gains are ignored.
    if (change < 0) CoinsUsedDuringLevel -= change;
}

} // namespace pitfold
