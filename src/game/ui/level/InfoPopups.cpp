/*
 * Implements the level's information popups, two of which run a callback once they are dismissed.
 * The malus popup pauses the game between opening and closing, and the special item popup gets its
 * picture and callback from Populate, which does not open it.
 */
#include "game/ui/level/InfoPopups.h"

#include "engine/ui/Image.h"
#include "game/config/IGameManager.h"

namespace pitfold {

REGISTER_TYPE(UIMalusInfosPopup);
REGISTER_TYPE(UISpecialItemInfoPopup);
REGISTER_TYPE(UISBHActivatedPopup);
REGISTER_TYPE(UISBHInfoPopup);
REGISTER_TYPE(UIBonusBag);

void UIMalusInfosPopup::Show(Action callback) {
    _callback = std::move(callback);
    Open();
}

void UIMalusInfosPopup::OnOpening() {
    UIPopup::OnOpening();
    IGameManager::Instance()->IsPause = true;
}

void UIMalusInfosPopup::OnClosing() {
    UIPopup::OnClosing();
    IGameManager::Instance()->IsPause = false;
    // The pause is lifted before the callback runs. Emptying the member first means the callback
    // runs once and may itself call Show with a new one, which is then kept.
    if (Action callback = std::exchange(_callback, nullptr)) callback();
}

void UISpecialItemInfoPopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_specialItemReward", _specialItemReward);
}

void UISpecialItemInfoPopup::Populate(AssetRef<Sprite> specialItem, Action callback) {
    _specialItemReward->SetSprite(std::move(specialItem));
    _callback = std::move(callback);
}

void UISpecialItemInfoPopup::OnClosed() {
    UIPopup::OnClosed();
    if (Action callback = std::exchange(_callback, nullptr)) callback();
}

} // namespace pitfold
