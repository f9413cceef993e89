// The boot of the game scene, up to the home screen or the direct start of an early level.
#include "game/gameflow/GameManager.h"

#include "game/backend/RunningGame.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/login/ILoginService.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/config/SoundParameters.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/Bootstrapper.h"
#include "game/gameflow/GameLoadingModule.h"
#include "game/gameflow/HomeAnimationChecks.h"
#include "game/gameflow/PlayerRecords.h"
#include "game/gameflow/SegmentationManager.h"
#include "game/gameflow/ShaderPrewarmingService.h"
#include "game/levelcontent/ground/GroundBuilder.h"
#include "game/levelcontent/ground/GroundSkinParameters.h"
#include "game/levelplay/balance/DynamicDifficultyService.h"
#include "game/levelplay/balance/StarCalculationService.h"
#include "game/levelplay/bonus/EatableGameBonus.h"
#include "game/levelplay/bonus/MetaBonus.h"
#include "game/levelplay/bonus/MetaMalus.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/hole/HoleGroundGlow.h"
#include "game/levelplay/level/CameraManager.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/levelplay/superhole/SBHProxy.h"
#include "game/levelplay/superhole/SuperBlackHoleAnalytics.h"
#include "game/progression/FixLevelBasedOnProgression.h"
#include "game/progression/PlayerProgressionHelper.h"
#include "game/progression/ProgressionService.h"
#include "game/progression/download/BackgroundLevelDownloadManager.h"
#include "game/progression/download/LevelContentDownloadController.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/resources/PlayerTimers.h"
#include "game/save/states/ApplicationState.h"
#include "game/telemetry/IPerformanceMonitor.h"
#include "game/telemetry/InitializationTelemetry.h"
#include "game/telemetry/ProgressionAnalytics.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/UIGameOver.h"
#include "game/ui/level/UINoMoreLives.h"
#include "game/ui/loading/UIOfflinePromptPopup.h"
#include "game/ui/screens/UIManager.h"
#include "game/ui/widgets/TitleObject.h"
#include "platform/services/MobileAnalytics.h"
#include "sdk/foundation/INetworkInformation.h"

namespace pitfold {

using namespace PlayerRecords;

namespace {

constexpr double SecondsAwayBeforeHardReload = 2 * 60 * 60;
/// Keeps the hole's rim clear of the ground.
constexpr float HoleLift = 0.05f;

std::shared_ptr<LevelData> ActiveLevel() {
    if (GameManager::ForceLevel) return GameManager::ForceLevel;
    return Require(ProgressionService::Instance()->GetActiveLevelData(), "the active level");
}

int SecondsUntil(DateTime moment, DateTime now) {
    return Math::TruncateToInt((moment - now).TotalSeconds());
}

/// The backend reloads the running game, and counts the lives down by its clock.
const struct FillsRunningGame {
    FillsRunningGame() {
        RunningGame::Filled().hardReload = [] {
            if (GameManager::Instance()) GameManager::HardReload();
        };
        RunningGame::Filled().onSecond = [](DateTime now) {
            if (const Ref<GameManager> game = GameManager::Instance()) game->OnLivesTimer(now);
        };
    }
} fillsRunningGame;

void ScheduleBackgroundDownloads() {
    const auto& downloads = BackgroundLevelDownloadManager::Instance();
    if (INetworkInformation::Default()->IsNetworkReachable() && !downloads->DownloadsScheduled())
        downloads->ScheduleLevelsDownload();
}

/// Whether the level starts without the home screen; asking uses the request up.
bool TakeDirectStart() {
    if (!std::exchange(Player().StartWithoutHome, false)) return false;
    PfdSaveGame::SetDirty<PlayerState>();
    if (Player().Lives() > 0 || PlayerBonusesHelper::HasInfiniteLives()) return true;
    UIManager::Instance()->NoMoreLivesPopup->Open();
    return false;
}

} // namespace

REGISTER_TYPE(GameManager);

IGameManager* IGameManager::Instance() {
    return GameManager::Instance().Get();
}

Task<> IGameManager::ReloadScene() {
    return GameManager::ReloadScene();
}

Task<> IGameManager::HardReload() {
    return GameManager::HardReload();
}

GameManager::GameManager() : _homeChecks(std::make_unique<HomeAnimationChecks>(this)) {}

GameManager::~GameManager() = default;

void GameManager::Describe(Fields& fields) {
    fields("_holeImprovedPrefab", _holeImprovedPrefab);
    fields("_titleObject", _titleObject);
    fields("MetaBonus", MetaBonus);
    fields("MetaMalus", MetaMalus);
    fields("_debugForceLevel", _debugForceLevel);
}

GameState GameManager::State() const {
    return GameplayProxy::GameState();
}

void GameManager::SetState(GameState state) {
    if (state != State()) GameplayProxy::ChangeState(state);
}

void GameManager::Start() {
    if (Instance() != this) return Log::Error("GameManager already exists");
    try {
        Bootstrapper::InitializeGameResourcesManager();
        PlayfabManager::Instance()->Initialize();
        StartAsync();
    } catch (const std::exception& error) {
        OfferRetry(error);
    }
}

void GameManager::StartAsync() {
    const Ref<PlayfabLoadingModule> loading = PlayfabManager::Instance()->LoadingModule;
    loading->Show();
    if (std::exchange(RestartBecauseOfHardReload, false))
        InitializationTelemetry::TrackStepSuccess(InitializationTelemetryStepData::HardReloadInit);
    _timeLooseFocus = Time::Real();
    DynamicDifficultyService::Instance().Initialize();
    SegmentationManager::Initialize();
    loading->RegisterLoadingAsyncCallback(this, [this] { return InitAfterServerLoading(); });
    StartLoadPlayfabOnNextFrame();
    InitializationTelemetry::TrackStepSuccess(InitializationTelemetryStepData::StartAsync);
}

Task<> GameManager::StartLoadPlayfabOnNextFrame() {
    co_await NextFrame();
    co_await NextFrame();
    const Ref<PlayfabManager> backend = PlayfabManager::Instance();
    if (backend->LoadingModule->IsLoaded()) co_return co_await InitAfterServerLoading();

    backend->SetLoginCallback(
        [] { PlayerProgressionHelper::MigratePlayerToNewProgression("StartLoadPlayFabOnNextFrame"); });
    const Ref<StateSyncService> sync = StateSyncService::Instance;
    backend->TriggerLoginEvents(ILoginService::Default->LastLoginResult(),
                                sync ? sync->LastInitSyncResult : std::nullopt);
}

Task<> GameManager::InitAfterServerLoading() {
    if (std::exchange(HasGameInit, true)) co_return;
    // The login rebuilds an empty pack list; without one, as offline, it would leave no level that could be loaded.
    PlayerProgressionHelper::MigratePlayerToNewProgression("InitAfterServerLoading");
    try {
        co_await Boot();
    } catch (const std::exception& error) {
        OfferRetry(error);
    }
}

void GameManager::OfferRetry(const std::exception& error) {
    if (dynamic_cast<const TaskCancelled*>(&error)) return;
    Log::Exception(error, "[GameManager]: The game scene could not be started");
    Prefab<UIRetryPrompt>(std::string("screens/loading/boot_failed"))
        .Instantiate(Instance()->GetNode())
        ->Show(ReloadScene);
}

Task<> GameManager::Boot() {
    if (PfdSaveGame::Get<ApplicationState>().IsFirstLaunch) InitNewPlayerLocally();
    FixLevelBasedOnProgression::FixLevelIfNeeded();
    UIManager::Instance()->ForceLivesUI(Player().Lives());
    UIManager::Instance()->ForceCoinsUI(Player().Coins() - LastWonCoins);

    co_await Bootstrapper::Instance()->Initialize();
    GameplayProxy::SubscribeTimeAdded(this, [this](int seconds) { AddTime(seconds); });
    GameplayProxy::SubscribeTimeRemoved(this, [this](int seconds) { RemoveTime(seconds); });
    _starCalculationService = std::make_unique<StarCalculationService>(
        *ABTestManager::Instance, ProgressionService::Instance(), IApp::Settings());

    InitHome();
    InitializationTelemetry::TrackStepSuccess(InitializationTelemetryStepData::InitHome);
    co_await LevelContentDownloadController::Instance()->DownloadCurrentLevelContent();
    ScheduleBackgroundDownloads();
    co_await InitGame();
    InitializationTelemetry::TrackStepSuccess(InitializationTelemetryStepData::InitGame);

    D1ProgressionAnalytics::UpdateD1Progress(Player().Level());
    // The team chat is dropped while a level runs: lives that team mates gave meanwhile are fetched on the way home.
    if (const Ref<PlayfabManager> backend = PlayfabManager::Instance(); backend->IsLoggedInAndLoaded)
        backend->TeamModule->PreloadPendingLives();
    PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::GameInitialized);
    InitializationTelemetry::TrackStepSuccess(InitializationTelemetryStepData::AfterServerLoading);
    InitializationTelemetry::InitFinished();
}

void GameManager::InitNewPlayerLocally() {
    Edit<ApplicationState>().IsFirstLaunch = false;
}

void GameManager::InitHome() {
    PlayerState& player = Player();
    const int level = player.Level() + 1;
    const LevelDifficulty difficulty = ActiveLevel()->Difficulty();
    MobileAnalytics::SetUserProperty("current_level", std::to_string(level));
    if (difficulty == LevelDifficulty::Breaktime) player.EnabledStartEatableBonus.clear();
    UIManager::Instance()->StartGame->SetLevel(level, difficulty);
    _titleObject->SetLevel(level);
    _titleObject->Show();

    if (player.Level() < IApp::Settings().MaxLevelHomeSkip) {
        player.StartWithoutHome = true;
    } else if (!player.StartWithoutHome) {
        LastWonLevelForBonusUnlock = LastWonLevelForWeeklyUnlock = LastWonLevel;
        _homeChecks->Prepare();
        Analytics::MainMenuLoaded();
    }

    const auto& application = PfdSaveGame::Get<ApplicationState>();
    ISoundManager::EnableMusic(application.IsMusicEnabled);
    ISoundManager::EnableSounds(application.IsSoundsEnabled);
}

Task<> GameManager::InitGame() {
    const std::shared_ptr<LevelData> level = ActiveLevel();
    IsBreaktimeLevel = level->Difficulty() == LevelDifficulty::Breaktime;
    SetLevelDuration(*level);

    const Ref<LevelManager> levelManager = LevelManager::Instance();
    _spawnLevelTask = levelManager->SpawnLevel(level, GetActiveDifficultyTier());
    co_await _spawnLevelTask;
    _spawnLevelTask = levelManager->ItemSpawningTask();
    DynamicDifficultyService::Instance().OnModifiersUpdated.Subscribe(this, &GameManager::UpdateDifficultyTier);

    SuperBlackHoleAnalytics::Instance().Reset();
    SuperBlackHoleAnalytics::Instance().RegisterProgressValue(Player().SBHWin);
    SpawnHole(*level);
    CreateEatableBonuses();
    PlayfabManager::Instance()->SoftPreloads();
    ShowHomeScreen(!TakeDirectStart());
}

void GameManager::SpawnHole(const LevelData& level) {
    _localPlayer = _holeImprovedPrefab.Instantiate(Vec3(0));
    // Whichever scene is active, the hole must go when this one does.
    _localPlayer->GetNode()->SetParent(GetNode());
    _localPlayer->Initalize();
    if (const auto& skin = LevelManager::Instance()->GroundBuilder->CurrentSkin())
        _localPlayer->Glow()->SetMaterial(skin->PlayerGlowMaterial);
    _localPlayer->GetNode()->SetPosition(_localPlayer->Position() + Math::Up * HoleLift);
    _localPlayer->SetGameMode(level.Difficulty());

    _titleObject->SetGameMode(level.Difficulty());
    CameraManager::Instance()->SetTarget(_localPlayer->GetNode());
    _titleObject->GetNode()->SetPosition({});
}

void GameManager::CreateEatableBonuses() {
    std::vector<std::string>& enabled = Player().EnabledStartEatableBonus;
    for (Ref<EatableGameBonus> original : MetaBonus->EatableGameBonus()) {
        const Ref<EatableGameBonus> bonus = _bonus.emplace_back(Instantiate(original, GetNode()));
        UIManager::Instance()->StartGame->AddGameBonus(bonus);
        UIManager::Instance()->GameOver->AddGameBonus(bonus);
        if (!PlayerBonusesHelper::HasInfiniteBonus(bonus->Id) && bonus->GetCount() < 1) std::erase(enabled, bonus->Id);
    }
    if (IsBreaktimeLevel && !ABTestManager::Instance->UseBonusInCoinLevels()) enabled.clear();
}

DifficultyTier GameManager::GetActiveDifficultyTier() {
    return DynamicDifficultyService::Instance().ActiveDifficultyModifier();
}

void GameManager::SetLevelDuration(const LevelData& levelData) {
    int64_t duration = levelData.DurationInSeconds;
    if (!IsBreaktimeLevel)
        duration += int64_t(GetActiveDifficultyTier().TimerAdjustment) -
                    SBHProxy::GetSbhTimerModifier(levelData.FailNumberForActivation);
    // The adjustments come from the remote values: whatever they say, a level starts with time on its clock, and with
    // no more than a day.
    constexpr int64_t MostSeconds = 24 * 60 * 60;
    _levelDuration = int(std::clamp<int64_t>(duration, 1, MostSeconds));
    _duration = _levelDuration;
    UIManager::Instance()->Game->SetTime(_duration, CompleteLevelDuration());
}

void GameManager::UpdateDifficultyTier() {
    // Once the level runs, setting its duration again would wind the timer back to the start.
    if (HasGameStarted) return;
    SetLevelDuration(*ActiveLevel());
    LevelManager::Instance()->SetMalusActive(!GetActiveDifficultyTier().DisableMalusItems);
}

Task<> GameManager::ShowHomeScreen(bool goToHome) {
    try {
        if (goToHome) {
            const Ref<UIManager> ui = UIManager::Instance();
            ISoundManager::PlayMusic(ISoundManager::Sounds().Music_Home, true);
            ui->Home->Show(ActiveLevel()->Difficulty());
            // The lives' countdown shows at once, rather than at the clock's next tick.
            OnLivesTimer(PlayfabManager::GetSecuredDateTime());
            ui->Footer->Show();
            ui->HomeCollectAnimations->Show();
        } else {
            co_await _spawnLevelTask;
        }
        co_await ShaderPrewarmingService::Instance().PrewarmShadersAsync();
        co_await GameLoadingModule::EndLoading();
    } catch (const std::exception& error) {
        co_return OfferRetry(error);
    }
    if (!goToHome) co_return co_await RunGameStart(true);
    IPerformanceMonitor::SetMenu();
    StartHomeAnimations();
}

void GameManager::StartHomeAnimations() {
    if (!_isLeaving) _homeChecks->Start();
}

void GameManager::StopHomeAnimations() {
    _homeChecks->Stop();
}

bool GameManager::HasFinishedAnimationsLoop() const {
    return _homeChecks->HasFinished();
}

bool GameManager::IsInHomeAnimationsLoop() const {
    return _homeChecks->IsInFirstPass();
}

void GameManager::OnLivesTimer(DateTime now) {
    const Ref<UIManager> ui = UIManager::Instance();
    if (!ui || !ui->Home)
        return Log::Error("[GameManager]: {} is null on lives timer update!", ui ? "UIHome" : "UIManager");
    if (!HasGameInit || !PfdSaveGame::TryGet<PlayerState>()) return;

    PlayerState& player = Player();
    // Until the services have answered, offline, and once the device's clock has been moved since their answer, the
    // clock is the device's own, which the timers follow apart from the services'. The moment that the timers last saw
    // on it is saved as one runs out, and once a minute as the clock runs on, so that a start on a clock set back to
    // before it runs no time lived through again, whichever way the game was left.
    const PlayerTimers::SeenOn seenOn = PlayerTimers::TheGamesClock();
    if (PlayerTimers::FollowTheClock(player, now, IApp::Settings().SecondsPerLiveRegen, seenOn) ||
        PlayerTimers::IsClockWorthKeeping(player, _timersClockMarked, seenOn)) {
        PfdSaveGame::SetDirty<PlayerState>();
        _timersClockMarked = PlayerTimers::LatestSeen(player, seenOn);
    }
    const bool unlimited = PlayerBonusesHelper::HasInfiniteLives();
    const auto isShort = [&] { return player.Lives() < IApp::Settings().MaxLives(); };
    if (!unlimited && isShort() && player.LivesTimer <= now) {
        IGameResourcesManager::Instance->GrantRewards(RewardType::Life, 1, IGameResourcesManager::LivesTimerSource);
        // From the old moment, not from now, so that a long absence pays one life at each tick.
        PlayerTimers::MoveTheLivesWait(Edit<PlayerState>(),
                                       player.LivesTimer.AddSeconds(IApp::Settings().SecondsPerLiveRegen));
    }

    const bool counting = unlimited || isShort();
    // Lives owed for a long break arrive one a tick; until they have, the next one is due now, and the stock is not
    // full.
    LivesRegenTimer =
        counting ? std::max(SecondsUntil(unlimited ? player.UnlimitedLivesTimer : player.LivesTimer, now), 0) : 0;
    ui->Home->SetUnlimitedLives(unlimited);
    if (!unlimited) ui->Home->SetLives(player.Lives());
    ui->Home->SetLivesTimer(counting ? LivesRegenTimer : -1);
}

void GameManager::OnFocus(bool focused) {
    if (!focused) _timeLooseFocus = Time::Real();
    // On the way out of a level the reload under way brings the game back anyway; a restart beside it would build a
    // second game while the first is being taken down, and leave the loading view up for good.
    else if (HasGameInit && !_isLeaving && Time::Real() - _timeLooseFocus > SecondsAwayBeforeHardReload)
        HardReload();
}

void GameManager::OnDestroy() {
    GameEventsProxy::OnGameManagerDestroy.Raise();
}

} // namespace pitfold
