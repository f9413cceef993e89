/*
 * Asks whether to quit, with a list of the losses, and then releases the level or takes the player
 * out of it. Declining lifts the hold that the pause left on. Confirming ends the game, closes the
 * popup and awaits the features' quit hooks before it leaves.
 */
#include "game/ui/level/UIQuitConfirm.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/ads/AdManager.h"
#include "game/backend/RunningGame.h"
#include "game/config/IGameManager.h"
#include "game/registry/FeatureRegistration.h"
#include "game/ui/level/UIPause.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {

REGISTER_TYPE(UIQuitConfirm);
REGISTER_HANDLER(UIQuitConfirm, OnDeclineQuit);
REGISTER_HANDLER(UIQuitConfirm, OnConfirmQuit);

void UIQuitConfirm::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_lossInfo", _lossInfo);
    fields("_message", _message);
}

void UIQuitConfirm::OnOpening() {
    constexpr size_t Places = 5;
    UIPopup::OnOpening();
    _message->SetKey(LossInfoList::IsReplayedAtOnce() ? "quit_message_replay" : "quit_message");
    _lossInfo->Show(Places, &UILossWarningInfoItemBase::ShouldShowLossInfoInQuitScreen);
}

void UIQuitConfirm::OnDeclineQuit() {
    if (!TakesInput()) return;
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    UIPause::HoldLevel(false);
    Close();
}

Task<> UIQuitConfirm::OnConfirmQuit() {
    if (!TakesInput()) co_return;
    try {
        VibrationsManager::VibrateHaptic(VibrationType::Light);
        // Set before the first wait, so the hooks already find the game ended.
        IGameManager::Instance()->HasGameEnded = true;
        Close();
        for (const auto& quit : FeatureHooks(&FeatureRegistration::LevelQuit))
            co_await quit();
        co_await RunningGame::StartLoading();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // Outside the try, so that the player still gets out when a hook throws; the remaining hooks
    // and StartLoading are skipped then.
    co_await AdManager::Instance().TryShowOnExitInterstitial();
    co_await IGameManager::Instance()->QuitGame();
}

} // namespace pitfold
