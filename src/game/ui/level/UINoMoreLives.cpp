#include "game/ui/level/UINoMoreLives.h"

#include "@Handlers"
#include "@TextLabel"
#include "@PlayfabInventoryModule"
#include "@PlayfabManager"
#include "@SoundManager"
#include "@ABTestManager"
#include "@GameManager"
#include "@UIManager"
#include "@PfdSaveGame"
#include "@PlayerState"
#include "@PlayerBonusesHelper"
#include "@UIHome"
#include "@UIStartGame"
#include "@VibrationsManager"

namespace pitfold {

REGISTER_TYPE(UINoMoreLives);
REGISTER_HANDLER(UINoMoreLives, OnRefill);
REGISTER_HANDLER(UINoMoreLives, OnCloseButtonClicked);

void UINoMoreLives::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_countdownText", _countdownText);
    fields("_priceText", _priceText);
}

void UINoMoreLives::OnOpening() {
    UIPopup::OnOpening();
    _priceText->SetText(std::to_string(ABTestManager::Instance->RefillLivesPrice()));
    ShowCountdown();
}

void UINoMoreLives::ShowCountdown() {
    int seconds = GameManager::Instance()->LivesRegenTimer;
    _countdownText->SetText(fmt::format("{:02}:{:02}", seconds / 60 % 60, seconds % 60));
}

void UINoMoreLives::OnRefill() {
    if (!TakesInput()) return;
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    SoundManager::PlaySFX(SoundManager::Sounds().SFX_Menu_Coin_CTA);
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    if (player.Coins() < ABTestManager::Instance->RefillLivesPrice()) return UIManager::ShowNotEnoughCoinsMessage();

    PlayfabManager::Instance()->InventoryModule->RefillLives({}, "refill");
    if (!PlayerBonusesHelper::HasInfiniteLives()) UIManager::Instance()->Home->SetLives(player.Lives());
    HideAndRestartGame();
}

void UINoMoreLives::HideAndRestartGame() {
    Close();
    RestartGame();
}

void UINoMoreLives::RestartGame() {
    Ref<GameManager> game = GameManager::Instance();
    Ref<UIManager> ui = UIManager::Instance();
    if (game->HasGameStarted) {
        PfdSaveGame::Get<PlayerState>().StartWithoutHome = true;
        game->RestartLevel();
    } else if (ui->StartGame->IsActive()) {
        game->RunGameStart(false);
    } else {
        ui->Home->OpenStartGamePopup();
    }
}

void UINoMoreLives::OnCloseButtonClicked() {
    if (!TakesInput()) return;
    if (!GameManager::Instance()->HasGameStarted) return ClosePopup();
    GameManager::Instance()->RestartLevel();
    Close();
}

void UINoMoreLives::ClosePopup() {
    Close();
    Ref<GameManager> game = GameManager::Instance();
    if (!game->HasFinishedAnimationsLoop() && std::exchange(game->HasOpenedStartGamePopup, false)) game->StartHomeAnimations();
}

} // namespace pitfold
