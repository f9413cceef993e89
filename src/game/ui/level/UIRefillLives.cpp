/*
 * Sells a refill of lives for coins, and leads to the lives that team mates gave. CheckCanRefill
 * holds the rule for the purchase and runs twice: at the opening, to set the button, and at the
 * press, before anything is bought. The free way needs no such check and goes straight to the
 * pending lives.
 */
#include "game/ui/level/UIRefillLives.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/PlayfabInventoryModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabTeamModule.h"
#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/config/IApp.h"
#include "game/config/ISoundManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/VibrationsManager.h"

namespace pitfold {

REGISTER_TYPE(UIRefillLives);
REGISTER_HANDLER(UIRefillLives, OnRefill);
REGISTER_HANDLER(UIRefillLives, OnRefillFree);

void UIRefillLives::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_purchaseButton", _purchaseButton);
    fields("_priceText", _priceText);
    fields("_giftCountText", _giftCountText);
}

void UIRefillLives::OnOpening() {
    UIPopup::OnOpening();
    _priceText->SetText(std::to_string(ABTestManager::Instance->RefillLivesPrice()));
    CheckCanRefill();
    const size_t pending = PfdSaveGame::Get<PlayFabTeamState>().PendingTeamHelp.size();
    _giftCountText->SetText(std::to_string(std::min<size_t>(pending, PlayfabTeamModule::MaxPendingLives)));
}

void UIRefillLives::OnRefillFree() {
    Close();
    PlayfabManager::Instance()->TeamModule->ShowPendingLives();
}

bool UIRefillLives::CheckCanRefill() {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    bool affordable = player.Coins() >= ABTestManager::Instance->RefillLivesPrice();
    // Sets the button and returns the same value, so the two cannot disagree. With a maximum of 5,
    // a player with 4 lives and enough coins can buy; one with 5 cannot, however many coins there
    // are.
    return _purchaseButton->Interactable = affordable && player.Lives() < IApp::Settings().MaxLives();
}

void UIRefillLives::OnRefill() {
    if (!TakesInput()) return;
    VibrationsManager::VibrateHaptic(VibrationType::Light);
    ISoundManager::PlaySFX(ISoundManager::Sounds().SFX_Menu_Coin_CTA);
    // Coins and lives may have changed since the opening. If the check fails now, the button turns
    // grey and the popup stays open.
    if (!CheckCanRefill()) return;
    if (!PlayerBonusesHelper::HasInfiniteLives())
        UIManager::Instance()->Home->SetLives(PfdSaveGame::Get<PlayerState>().Lives());
    Close();
    PlayfabManager::Instance()->InventoryModule->RefillLives({}, "refill");
}

} // namespace pitfold
