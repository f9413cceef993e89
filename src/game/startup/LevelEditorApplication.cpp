/*
 * Boots into a level under test with a short list of steps. Startup shows the boot view, creates
 * the services, then makes and runs the steps one after another, so an exception from one leaves
 * the rest unrun. The runtime variant has no boot of its own: it only adds a step to the full
 * game's pipeline.
 */
#include "game/startup/LevelEditorApplication.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/levelcontent/spawn/ItemSpawnService.h"
#include "game/startup/account/PlayerDeletionService.h"
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"
#include "game/startup/login/FirstLogin.h"
#include "game/startup/login/LoginService.h"
#include "game/startup/steps/HandOverSteps.h"
#include "game/startup/steps/LoginSteps.h"
#include "game/startup/steps/PlatformSteps.h"
#include "game/startup/steps/ProgressionSteps.h"
#include "game/startup/steps/SaveSteps.h"
#include "game/startup/steps/SessionSteps.h"
#include "game/telemetry/IAnalyticsService.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "sdk/foundation/Stopwatch.h"

namespace pitfold {

Task<> LevelEditorApplication::Startup() {
    co_await InitBootLoadingView();
    CreateServices();
    IStopwatchSource& stopwatches = ForegroundOnlyStopwatchSource::SharedInstance();
    stopwatches.Start(StartupStopwatches::Pipeline);

    // These are factories, not steps. Arguments named inside a lambda are read when its turn
    // comes, after the earlier steps have finished.
    const InitSteps steps{
        MakeStep<InstantiateConnectivityManagerStep>,
        [] {
            return MakeStep<IdentityBasedLoginInitStep>(ILoginService::Default, FirstLogin::Instance,
                                                        PlayerDeletionService::Instance());
        },
        // Before the session, whose step asks the save whether this is the first launch.
        [] { return MakeStep<SaveSystemWithPlayerIdStep>(FakePlayerId); },
        [this] {
            return MakeStep<BackendSessionInitStep>(_services.Session, ILoginService::Default,
                                                    IAnalyticsService::Default());
        },
        MakeStep<PreparePlayfabManagerStep>,
        MakeStep<ProgressionInitStep>,
        MakeStep<ApplyTestLevelStep>,
        [&] { return MakeStep<LoadGameSceneInitStep>(stopwatches); },
    };
    for (const InitStepFactory& makeStep : steps) {
        const std::unique_ptr<IInitStep> step = makeStep();
        co_await step->ExecuteAsync();
    }
}

// The order matters: the login service is built from the identity, and the account services hand
// both on to the deletion service. The state sync comes last because it needs the backend and the
// session.
void LevelEditorApplication::CreateServices() {
    IPlayerIdentity::Default = std::make_shared<PlatformPreferencesPlayerIdentity>(IPlatformPreferences::Default());
    ILoginService::Default = std::make_shared<LoginService>(IPlayerIdentity::Default);
    _services.CreateAccountServices(IPlatformPreferences::Default());
    _services.CreateStateSync();
    // No level can be played without these two; an editor that has made its own keeps them.
    if (!ABTestManager::Instance) ABTestManager::Create();
    if (!IItemSpawnService::Instance) IItemSpawnService::Instance = std::make_shared<ItemSpawnService>();
}

// The base class puts this ahead of its scene step, so the test level is applied before the game
// scene loads.
InitSteps LevelEditorRuntimeApplication::GetPreGameSceneStartupSteps() {
    return {MakeStep<ApplyTestLevelStep>};
}

} // namespace pitfold
