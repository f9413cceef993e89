// The three roads out of a level. Each destroys the game manager, so whatever waits is a free function.
#include "game/gameflow/GameManager.h"

#include "game/ads/AdManager.h"
#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/states/MetaState.h"
#include "game/backend/hosted/states/PlayFabState.h"
#include "game/config/RewardType.h"
#include "game/gameflow/GameLoadingModule.h"
#include "game/gameflow/IApplication.h"
#include "game/gameflow/LevelAnalytics.h"
#include "game/gameflow/PlayerRecords.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/ui/screens/UIScreensTracker.h"

namespace pitfold {

using namespace PlayerRecords;

namespace {

/// A won level may show an interstitial, and so may a lost one, under the loading view.
Task<> CoverAndReload(GameState state) {
    co_await GameLoadingModule::StartLoading();
    if (state == GameState::Won)
        co_await AdManager::Instance().TryShowOnWinInterstitial();
    else if (state == GameState::Lost)
        co_await AdManager::Instance().TryShowOnExitInterstitial();
    co_await GameManager::ReloadScene();
}

} // namespace

Task<> GameManager::QuitGame() {
    if (std::exchange(_isLeaving, true)) return {};
    OnGameQuit.Raise();
    GameEventsProxy::OnLevelQuit.Raise();
    LevelAnalytics::SendDesignEvent("LostWinStreak", Player().WinStreak, Player().Level() + 1);
    CountDefeat();
    ReportFailure("quit");
    LevelAnalytics::SendHeartsLeft();
    LevelAnalytics::SendPointsCollected();
    IGameResourcesManager::Instance->TrackSinkResource(RewardType::Life, 1, "quit");
    _playing.End();
    return ReloadScene();
}

Task<> GameManager::RestartLevel() {
    if (std::exchange(_isLeaving, true)) return {};
    _playing.End();
    UIScreensTracker::ResetScreensCount();
    return CoverAndReload(State());
}

Task<> GameManager::ReloadScene() {
    return GameLoadingModule::ReloadGame();
}

Task<> GameManager::HardReload() {
    RestartBecauseOfHardReload = true;
    // The old game scene stays until the new application loads the next one, and its home is not to run on into it.
    if (const Ref<GameManager> game = Instance()) {
        game->_isLeaving = true;
        game->StopHomeAnimations();
    }
    PfdSaveGame::SetDirty<PlayerState>();
    PfdSaveGame::SetDirty<PlayFabState>();
    PfdSaveGame::SetDirty<MetaState>();
    if (const auto checkpoints = PfdSaveGame::Checkpoints)
        co_await checkpoints->TriggerAsync(GameFlowCheckpointKind::HardReload);
    if (IPlayfabManager* backend = IPlayfabManager::Instance())
        Require(backend->Loading(), "the backend's loading")->ResetLoading();
    co_await IApplication::Restart();
}

} // namespace pitfold
