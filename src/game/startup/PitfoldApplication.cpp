/*
 * Boots the full game, reloads it after a level and replaces the application object when a step
 * asks for it. Startup loads the local setting, creates the services and runs a list of step
 * factories through RunPipeline; Reload runs a shorter list on the same services. A restart
 * request leaves the pipeline as an exception, and RunPipeline turns it into a new application
 * object. Identity, login and loggers sit in process-wide defaults, while the backend, session and
 * sync services belong to one object.
 */
#include "game/startup/PitfoldApplication.h"

#include "core/Log.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/sync/StateSyncService.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/IHomeTutorialManager.h"
#include "game/framework/IPopupManager.h"
#include "game/levelcontent/spawn/ItemSpawnService.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/startup/CrossDeviceInitConfig.h"
#include "game/startup/EventGauge.h"
#include "game/startup/ProdLogger.h"
#include "game/startup/account/AccountChangeService.h"
#include "game/startup/account/AccountTransferService.h"
#include "game/startup/account/DetectAccountChangedStep.h"
#include "game/startup/account/PlayerDeletionService.h"
#include "game/startup/identity/EnvironmentScopedPlatformPreferences.h"
#include "game/startup/identity/GetPlayerIdentityInitStep.h"
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"
#include "game/startup/login/FirstLogin.h"
#include "game/startup/login/LoginAnalytics.h"
#include "game/startup/login/LoginService.h"
#include "game/startup/login/LoginTelemetry.h"
#include "game/startup/login/LoginToken.h"
#include "game/startup/login/providers/AuthProviderLoginService.h"
#include "game/startup/login/providers/CustomIdAuthProvider.h"
#include "game/startup/login/providers/GameCenterAuthProvider.h"
#include "game/startup/login/providers/GooglePlayGamesAuthProvider.h"
#include "game/startup/pipeline/GroupSteps.h"
#include "game/startup/session/SessionService.h"
#include "game/startup/steps/ContentBundleSteps.h"
#include "game/startup/steps/HandOverSteps.h"
#include "game/startup/steps/LoginSteps.h"
#include "game/startup/steps/MetricsInitStep.h"
#include "game/startup/steps/PlatformSteps.h"
#include "game/startup/steps/ProgressionSteps.h"
#include "game/startup/steps/SaveSteps.h"
#include "game/startup/steps/SessionSteps.h"
#include "game/startup/steps/StateSyncSteps.h"
#include "game/telemetry/IAnalyticsService.h"
#include "game/telemetry/InitializationTelemetry.h"
#include "game/util/ITime.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/foundation/Stopwatch.h"

namespace pitfold {
namespace {

constexpr int MaxLoginAttempts = 3;

// The setting is fixed for the process once it has been loaded, so the services, the login step
// and the account change step all take the same road.
bool UsesLoginFlow() {
    return CrossDeviceInitConfig::Current().UseLoginFlow;
}

} // namespace

// The stopwatch source is held by reference and must outlive this object. The wrapped preferences
// are made once and shared by the identity, the login token and the account services.
PitfoldApplication::PitfoldApplication(IStopwatchSource& stopwatchSource)
    : _stopwatchSource(stopwatchSource),
      _platformPreferences(std::make_shared<EnvironmentScopedPlatformPreferences>(IPlatformPreferences::Default())) {}

namespace {

/// The game flow restarts the game after a hard reload as it was first started.
const struct Restarts {
    Restarts() { IApplication::RestartWith(&PitfoldApplication::RestartApplication); }
} restarts;

} // namespace

// It is static because it replaces the object it may have been called for. The new object becomes
// Current before its Startup runs, so code in the steps finds the new one. Exceptions end here in
// the log, since RunPipeline does not wait for the result.
Task<> PitfoldApplication::RestartApplication() {
    try {
        if (Current) Current->Shutdown();
        Current = std::make_shared<PitfoldApplication>(ForegroundOnlyStopwatchSource::SharedInstance());
        co_await Current->Startup();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

Task<> PitfoldApplication::Startup() {
    co_await InitBootLoadingView();
    // This must come before CreateServices, which picks the login service by this setting.
    co_await CrossDeviceInitConfig::InitConfig();
    InitializationTelemetry::InitStarted();
    _stopwatchSource.Start(StartupStopwatches::Pipeline);
    CreateServices();
    // The answer is also true when a step failed and the error was only logged. Just a restart
    // skips the store, and then the replacement object's own Startup sees to it.
    if (co_await RunPipeline("Init", GetStartupPipelineSteps(), "Restarting application instance."))
        CrossDeviceInitConfig::StoreForNextStart();
}

Task<> PitfoldApplication::Reload() {
    if (!co_await RunPipeline("Reload", GetReloadPipelineSteps(), "Restarting application instance on reload."))
        co_return;
    // Records by how many seconds the two clocks have drifted apart: 620 on the first and 500 on
    // the second gives 120. A reload that failed with a logged error still gets here.
    IMetricRecorderFactory::Default()
        ->CreateGauge("realtime.since.startup.diff", "s")
        ->Record(Time::Real() - ITime::Default->RealTimeSinceStartup());
}

void PitfoldApplication::Shutdown() {
    IPopupManager::Destroy();
    IHomeTutorialManager::Destroy();
    // The state sync is created only in the middle of the start-up pipeline, so an object that is
    // shut down earlier has none.
    if (_services.StateSync) _services.StateSync->Dispose();
}

// The handlers only note what happened. By the time the restart begins, the pipeline and its steps
// have been destroyed and the exception is done with. A restart request has its own handler ahead
// of the general one, so it is not logged as an error.
Task<bool> PitfoldApplication::RunPipeline(std::string name, InitSteps steps, std::string restartMessage) {
    std::optional<std::string> restartReason;
    try {
        SequentialGroupStep pipeline(std::move(name), std::move(steps));
        co_await pipeline.ExecuteAsync();
    } catch (const InitPipelineRestartRequestException& request) {
        restartReason = request.Reason;
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    if (!restartReason) co_return true;

    // Ends the measurement of the abandoned run; the next Startup starts a stopwatch under the
    // same name.
    if (const auto stopwatch = _stopwatchSource.Get(StartupStopwatches::Pipeline)) stopwatch->Stop();
    EventGauge("init.pipeline.restart.request").Record();
    Log::Info("[PitfoldApplication]: {} Reason: {}", restartMessage, *restartReason);
    // A run that went on offline has none of the backend's data. The next one logs in again, and its game scene is to
    // load that data, as after a hard reload.
    if (const Ref<PlayfabManager> backend = PlayfabManager::Instance(); backend && !backend->IsLoggedInAndLoaded)
        backend->LoadingModule->ResetLoading();
    // Started without waiting for it. The new object takes the place of this one in Current, which
    // may have been its last owner, so no member may be touched from here on. Startup and Reload
    // keep to this as well: both just end on false.
    RestartApplication();
    co_return false;
}

// The logger factory goes first because the account services create a logger through it. The
// identity must exist before the login service, and both before the account services, which pass
// them on.
void PitfoldApplication::CreateServices() {
    LoggerFactory::SetInstance(std::make_shared<PitfoldLoggerFactory>());
    // The default outlives a restart, so a new application object goes on with the identity that
    // is already there.
    if (!IPlayerIdentity::Default)
        IPlayerIdentity::Default = std::make_shared<PlatformPreferencesPlayerIdentity>(_platformPreferences);
    CreateLoginService();
    // This service gets the plain platform preferences, not the environment-scoped ones that the
    // identity is created with.
    _accountChangeService =
        std::make_shared<AccountChangeService>(IPlayerIdentity::Default, IPlatformPreferences::Default());
    _accountChangeService->Initialize();
    ABTestManager::Create();
    for (const auto& create : FeatureHooks(&FeatureRegistration::CreateServices))
        create();
    _services.CreateAccountServices(_platformPreferences);
    IItemSpawnService::Instance = std::make_shared<ItemSpawnService>();
}

void PitfoldApplication::CreateLoginService() {
    if (!UsesLoginFlow()) {
        // An installation that began with the provider login has only that login's token. Without it, this road would
        // give the player a new account in place of the one that holds the progress.
        if (!IPlayerIdentity::Default->HasIdentity())
            if (const auto token = LoginToken(*IPlayerIdentity::Default, _platformPreferences).TryGet())
                IPlayerIdentity::Default->SetToken(*token);
        // On this road the login analytics and telemetry stay null. MakeLoginStep passes them on
        // only when the login flow is in use.
        ILoginService::Default = std::make_shared<LoginService>(IPlayerIdentity::Default);
        return;
    }
    // The custom id provider and the login service share this one token object.
    const auto token = std::make_shared<LoginToken>(*IPlayerIdentity::Default, _platformPreferences);
    const AuthProviderLoginService::Providers providers{std::make_shared<GooglePlayGamesAuthProvider>(),
                                                        std::make_shared<GameCenterAuthProvider>(),
                                                        std::make_shared<CustomIdAuthProvider>(token)};
    _loginAnalytics = std::make_shared<LoginAnalytics>(IAnalyticsService::Default());
    _loginTelemetry = std::make_shared<LoginTelemetry>();
    ILoginService::Default = std::make_shared<AuthProviderLoginService>(
        IPlayerIdentity::Default, token, providers, _loginAnalytics, _loginTelemetry, MaxLoginAttempts);
}

// Callbacks are registered on the sync object itself, so it has to be created first. A second call
// would replace the sync service without disposing the earlier one; the start-up list calls it
// once.
void PitfoldApplication::CreateServicesAfterSaveSystemInit() {
    _services.CreateStateSync();
    _services.AccountTransfer->RegisterCallbacks(*_services.StateSync);
}

InitSteps PitfoldApplication::GetStartupPipelineSteps() {
    const auto analytics = IAnalyticsService::Default();
    // What a factory names in its body is read only when the factory runs. The save step depends
    // on this: it asks for the player id after the login step, which may have changed it. Only the
    // analytics service is looked up now and captured by value.
    InitSteps steps{
        MakeStep<MetricsInitStep>,
        [=] { return MakeStep<PlayerDeletionInitStep>(PlayerDeletionService::Instance(), analytics); },
        MakeStep<InstantiateConnectivityManagerStep>,
        [this] { return MakeStep<GetPlayerIdentityInitStep>(IPlayerIdentity::Default, _platformPreferences); },
        MakeStep<WaitForSdkFirstStepInit>,
        MakeStep<ContentBundleInitStep>,
        MakeStep<WaitForConnectivity>,
        [this] { return MakeLoginStep(); },
        [] { return MakeStep<SaveSystemWithPlayerIdStep>(IPlayerIdentity::Default->GetPlayerId()); },
        MakeStep<SaveSystemMigrationsInitStep>,
        [this] {
            // The factory doubles as a hook between two steps: the sync service is created after
            // the save migrations and before the new player's set-up. Later factories read it from
            // the services, so they must stay below this one.
            CreateServicesAfterSaveSystemInit();
            return MakeStep<SetupNewPlayerInitStep>(ILoginService::Default, ITime::Default);
        },
        MakeStep<RequestConsentInitStep>,
        MakeStep<StartSdkInitAndWaitForConfig>,
        MakeStep<ConfigureNetworkStep>,
        MakeStep<PreparePlayfabManagerStep>,
        [this] { return MakeSessionStep(); },
        [=, this] {
            return MakeStep<OutdatedSecondDeviceInitStep>(LoggerFactory::Create<OutdatedSecondDeviceInitStep>(),
                                                          _services.Session, analytics);
        },
        [this]() -> std::unique_ptr<IInitStep> {
            // With the identity login there is no such step, and the factory gives null in its
            // place.
            if (!UsesLoginFlow()) return nullptr;
            return MakeStep<DetectAccountChangedStep>(_accountChangeService, ILoginService::Default,
                                                      IFileSystem::Default(), PfdSaveGame::Instance, _services.Session);
        },
        [=, this] {
            return MakeStep<StatesSyncInitStep>(_services.StateSync, _services.Session, analytics,
                                                _services.SessionTelemetry, _accountChangeService,
                                                LoggerFactory::Create<StatesSyncInitStep>());
        },
        MakeStep<ProgressionInitStep>,
        MakeStep<CleanAndRepairProgressionDataInitStep>,
        MakeStep<RemoteCatalogFetchStep>,
        MakeStep<PreloadAssetsStep>,
    };
    // The hook is empty here, and then the quality step follows the asset preload directly. A
    // subclass's steps land between the two, ahead of the game scene.
    std::ranges::move(GetPreGameSceneStartupSteps(), std::back_inserter(steps));
    steps.push_back(MakeStep<QualityInitStep>);
    steps.push_back(MakeStep<PrewarmShadersInitStep>);
    steps.push_back([this] { return MakeStep<LoadGameSceneInitStep>(_stopwatchSource); });
    steps.push_back(MakeStep<StartPerformanceMonitoring>);
    return steps;
}

// Called from a factory, not while the list is built: the connectivity manager is looked up here,
// and an earlier step has to have created it.
std::unique_ptr<IInitStep> PitfoldApplication::MakeLoginStep() const {
    if (!UsesLoginFlow())
        return MakeStep<IdentityBasedLoginInitStep>(ILoginService::Default, FirstLogin::Instance,
                                                    PlayerDeletionService::Instance());
    return MakeStep<LoginFlowInitStep>(AuthProviderLoginService::Instance, FirstLogin::Instance,
                                       PlayerDeletionService::Instance(), ConnectivityManager::Instance(),
                                       _loginAnalytics, _loginTelemetry);
}

// Shared by both pipelines, so a session opened on reload is set up just as at the first start.
std::unique_ptr<IInitStep> PitfoldApplication::MakeSessionStep() const {
    return MakeStep<BackendSessionInitStep>(_services.Session, ILoginService::Default, IAnalyticsService::Default());
}

InitSteps PitfoldApplication::GetReloadPipelineSteps() {
    // Only the reload itself logs in or opens a session, so neither answer can change before its second step.
    const bool wasOffline = !ILoginService::Default->IsLoggedIn();
    // A login whose backend session failed, because the network went away between the two or the backend was down,
    // would otherwise go without a session, and so without any sync, until the game starts again.
    const bool lacksSession = !_services.Session->HasSession();
    // A player who is logged in with a session gets three steps: updates, sync and scene. Logged
    // in without a session, the session step makes it four. Offline, the login retry, the session
    // and the login events make it six.
    InitSteps steps{MakeStep<ApplyDvrUpdatesStep>};
    if (wasOffline)
        steps.push_back([] { return MakeStep<RetryLoginStep>(ILoginService::Default, PfdSaveGame::Instance); });
    if (wasOffline || lacksSession) steps.push_back([this] { return MakeSessionStep(); });
    steps.push_back([this] {
        return MakeStep<StateSyncReloadStep>(_services.Session, _services.StateSync, IAnalyticsService::Default());
    });
    // The login events wait until the sync step has run.
    if (wasOffline)
        steps.push_back(
            [] { return MakeStep<TriggerLoginEventsInitStep>(ILoginService::Default, StateSyncService::Instance); });
    steps.push_back([this] { return MakeStep<LoadGameSceneInitStep>(_stopwatchSource); });
    return steps;
}

} // namespace pitfold
