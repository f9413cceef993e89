/*
 * Fills the shop popup for one booster, holds the game paused while it is open, and trades coins
 * for a pack. SetBonus has to come before opening, because the price is looked up by the booster's
 * id. A successful purchase charges the coins, gives the pack, refreshes the screens that show
 * booster counts and then closes the popup.
 */
#include "game/ui/level/boosters/UIBonusShopPopup.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/IGameManager.h"
#include "game/config/ISoundManager.h"
#include "game/config/RewardType.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/bonus/GameBonus.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/UIGameOver.h"
#include "game/ui/level/boosters/BonusShopTunables.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {

REGISTER_TYPE(UIBonusShopPopup);
REGISTER_HANDLER(UIBonusShopPopup, BuyBonus);

void UIBonusShopPopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_iconImage", _iconImage);
    fields("_amountLabel", _amountLabel);
    fields("_priceText", _priceText);
    fields("_nameText", _nameText);
    fields("_descriptionText", _descriptionText);
    fields("_purchaseButton", _purchaseButton);
}

void UIBonusShopPopup::SetBonus(Ref<GameBonus> bonus) {
    _bonus = bonus;
    _iconImage->SetSprite(bonus->Icon);
    _nameText->SetText(bonus->Name.Get());
    _descriptionText->SetText(bonus->Description.Get());
}

void UIBonusShopPopup::OnOpening() {
    UIPopup::OnOpening();
    UpdateCoins();
    _amountLabel->SetText(fmt::format("x{}", IApp::Settings().BonusPerPurchase));
    // OnClosing clears this same flag, so an opening must be matched by a closing for the game to
    // go on.
    IGameManager::Instance()->IsPause = true;
}

void UIBonusShopPopup::OnClosing() {
    UIPopup::OnClosing();
    IGameManager::Instance()->IsPause = false;
}

// Looked up afresh on each call; the label, the check and the charge all use it, so they follow
// one source.
int UIBonusShopPopup::Price() const {
    return BonusShopTunables::GetBonusPrice(*ABTestManager::Instance, _bonus->Id);
}

void UIBonusShopPopup::UpdateCoins() {
    _priceText->SetText(std::to_string(Price()));
    // During a game the button works even when the coins fall short, so that BuyBonus can show the
    // message. At a price of 100 with 60 coins, it is enabled in a game and disabled outside one.
    _purchaseButton->Interactable =
        PfdSaveGame::Get<PlayerState>().Coins() >= Price() || IGameManager::Instance()->HasGameStarted;
}

void UIBonusShopPopup::BuyBonus() {
    if (!TakesInput()) return;
    // Checked again here, since an enabled button does not mean that there are enough coins.
    if (PfdSaveGame::Get<PlayerState>().Coins() >= Price()) {
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Coin_CTA);
        OnBuySuccess();
    } else if (IGameManager::Instance()->HasGameStarted) {
        ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Popup_OpenCloseMenu);
        UIManager::ShowNotEnoughCoinsMessage();
    }
}

void UIBonusShopPopup::OnBuySuccess() {
    // Names where the coins went: EATABLE boosters count as pre-level, and any other type as
    // in-game.
    const char* source = _bonus->Type == GameBonusType::EATABLE ? "pre-level_booster" : "in-game_booster";
    IGameResourcesManager::Instance->ConsumeGameResource(RewardType::Coin, Price(), source);
    IGameResourcesManager::Instance->GiveBoosterReward(_bonus->Id, IApp::Settings().BonusPerPurchase, "coin_purchase");

    Ref<UIManager> ui = UIManager::Instance();
    // The refreshes follow the grant, so that these screens read the new count.
    ui->Game->UpdateBonusCount();
    ui->StartGame->UpdateGameBonus();
    ui->GameOver->UpdateGameBonus();
    UpdateCoins();
    Close();
}

} // namespace pitfold
