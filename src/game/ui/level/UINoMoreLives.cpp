/*
 * Runs the popup for a player without lives, both in a level and at home, with HasGameStarted
 * telling the two apart. In a level, a bought refill or claimed gifts lead through
 * HideAndRestartGame to a restart. At home, a refill goes on to the start of a game, and the gift
 * button opens the list of pending lives. The countdown is drawn anew on each Update from the
 * timer in the game manager.
 */
#include "game/ui/level/UINoMoreLives.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {

REGISTER_TYPE(UINoMoreLives);
REGISTER_HANDLER(UINoMoreLives, OnRefill);
REGISTER_HANDLER(UINoMoreLives, OnRefillWithFreeGifts);
REGISTER_HANDLER(UINoMoreLives, OnCloseButtonClicked);

void UINoMoreLives::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_countdownText", _countdownText);
    fields("_priceText", _priceText);
    fields("_coinsCounter", _coinsCounter);
    fields("_giftButton", _giftButton);
    fields("_giftCountText", _giftCountText);
}

void UINoMoreLives::OnOpening() {
    UIPopup::OnOpening();
    _priceText->SetText(std::to_string(ABTestManager::Instance->RefillLivesPrice()));
    _coinsCounter->SetActive(IGameManager::Instance()->HasGameStarted);
    ShowCountdown();
    ShowGifts();
}

void UINoMoreLives::ShowGifts() {
    const size_t pending = PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp.size();
    // In a level there is no bank to visit, so the button is there only when it has something to give.
    _giftButton->SetActive(!IGameManager::Instance()->HasGameStarted || pending > 0);
    // Shows as many as one claim can take: 7 pending gifts with a maximum of 5 lives read 5.
    _giftCountText->SetText(std::to_string(std::min<size_t>(size_t(IApp::Settings().MaxLives()), pending)));
}

void UINoMoreLives::OnRefillWithFreeGifts() {
    if (!TakesInput()) return;
    // The task is not awaited. Outside a level it returns without claiming anything, and the lines
    // below show the pending lives instead.
    ClaimGiftedLives(Ref<UINoMoreLives>(this));
    if (IGameManager::Instance()->HasGameStarted) return;
    Close();
    PlayfabManager::Instance()->TeamModule->ShowPendingLives();
}

Task<> UINoMoreLives::ClaimGiftedLives(Ref<UINoMoreLives> popup) {
    try {
        // A copy, because it is cut short below, and the saved list must not lose the gifts that
        // are not taken this time.
        std::vector<std::string> pending = PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp;
        if (pending.empty() || !IGameManager::Instance()->HasGameStarted) co_return;
        if (!PlayerBonusesHelper::HasInfiniteLives())
            UIManager::Instance()->Home->SetLives(PfdSaveGame::Get<PlayerState>().Lives());
        pending.resize(std::min(pending.size(), size_t(IApp::Settings().MaxLives())));
        for (const std::string& id : pending)
            PlayfabManager::Instance()->TeamModule->AcceptLife(id, false);
        // If the save throws, the catch below logs it, the popup stays open and the level does not
        // restart.
        co_await PfdSaveGame::Instance->SaveDirtyStatesNowAsync("Accept Gifted Life");
        // The popup may be gone when the save is done, hence a static method with a Ref that can
        // be tested, and not a bare this.
        if (popup) popup->HideAndRestartGame();
    } catch (const std::exception& error) {
        Log::Exception(error, "Accept Gifted Life");
    }
}

void UINoMoreLives::ShowCountdown() {
    int seconds = IGameManager::Instance()->LivesRegenTimer;
    // 125 seconds read 02:05. Hours are not shown, since the minutes wrap at 60.
    _countdownText->SetText(fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60));
}

void UINoMoreLives::OnRefill() {
    if (!TakesInput()) return;
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Coin_CTA);
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    if (player.Coins() < ABTestManager::Instance->RefillLivesPrice()) return UIManager::ShowNotEnoughCoinsMessage();

    PlayfabManager::Instance()->InventoryModule->RefillLives({}, "refill");
    // player refers to the saved state itself, so the lives are read after the call to RefillLives
    // and not from an earlier copy.
    if (!PlayerBonusesHelper::HasInfiniteLives()) UIManager::Instance()->Home->SetLives(player.Lives());
    HideAndRestartGame();
}

void UINoMoreLives::HideAndRestartGame() {
    Close();
    RestartGame();
}

void UINoMoreLives::RestartGame() {
    IGameManager* game = IGameManager::Instance();
    Ref<UIManager> ui = UIManager::Instance();
    if (game->HasGameStarted) {
        // The same flag that a retry from the lost level sets, so a refill leads on in the same
        // way.
        PfdSaveGame::Get<PlayerState>().StartWithoutHome = true;
        game->RestartLevel();
    } else if (ui->StartGame->IsActive()) {
        // With the start popup already open the game starts directly; otherwise that popup has to
        // be opened first.
        game->RunGameStart(false);
    } else {
        ui->Home->OpenStartGamePopup();
    }
}

void UINoMoreLives::OnCloseButtonClicked() {
    if (!TakesInput()) return;
    if (!IGameManager::Instance()->HasGameStarted) return ClosePopup();
    IGameManager::Instance()->RestartLevel();
    Close();
}

void UINoMoreLives::ClosePopup() {
    Close();
    IGameManager* game = IGameManager::Instance();
    // The exchange clears the flag as it reads it, so the home animations are started once for it.
    // If the loop has finished, the exchange is skipped and the flag keeps its value.
    if (!game->HasFinishedAnimationsLoop() && std::exchange(game->HasOpenedStartGamePopup, false))
        game->StartHomeAnimations();
}

} // namespace pitfold
