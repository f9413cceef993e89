/*
 * Presents a newly unlocked booster and, once closed, opens the chest screen with its gift.
 * SetBonus stores both callbacks, and OnClosed uses each of them once. The chest screen runs as a
 * task that OnClosed does not wait for.
 */
#include "game/ui/level/boosters/UIBonusUnlockedPopup.h"

#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/ChestType.h"
#include "game/config/IApp.h"
#include "game/levelplay/bonus/GameBonus.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/screens/UIManager.h"

namespace pitfold {
namespace {

std::vector<Chest::RewardObject> GetRewardObjects(std::string_view id) {
    const GameSettings::RewardInfos* info = IApp::Settings().GetRewardWithId(id);
    if (!info) return {};
    // A gift of 3 becomes three entries of one booster each, not one entry of three. The clamp
    // matters because a negative count cast to size_t would ask for an enormous vector.
    return std::vector(size_t(std::max(IApp::Settings().BonusNewPlayerGiftCount, 0)),
                       Chest::RewardObject{info->Type, info->Icon, 1});
}

// Takes its arguments by value, since the coroutine can outlive the call that starts it and a
// reference could then dangle.
Task<> GrantRewards(std::string id, Action onChestClosed) {
    co_await UIManager::Instance()->ChestRewards->ShowAsync(ChestType::NONE, GetRewardObjects(id), "", false, true);
    if (onChestClosed) onChestClosed();
}

} // namespace

REGISTER_TYPE(UIBonusUnlockedPopup);

void UIBonusUnlockedPopup::Describe(Fields& fields) {
    UIPopup::Describe(fields);
    fields("_iconImage", _iconImage);
    fields("_nameText", _nameText);
    fields("_descriptionText", _descriptionText);
    fields("_quantityText", _quantityText);
}

void UIBonusUnlockedPopup::SetBonus(Ref<GameBonus> bonus, Action callback, Action onChestClosed) {
    _bonus = bonus;
    _callback = std::move(callback);
    _onChestClosed = std::move(onChestClosed);
    _iconImage->SetSprite(bonus->Icon);
    _nameText->SetText(bonus->Name.Get());
    _descriptionText->SetText(bonus->Description.Get());
    _quantityText->SetText(std::to_string(IApp::Settings().BonusNewPlayerGiftCount));
}

void UIBonusUnlockedPopup::OnClosed() {
    UIPopup::OnClosed();
    GrantRewards(_bonus->Id, std::exchange(_onChestClosed, nullptr));
    // The slot is emptied before the callback runs, so a callback that calls SetBonus again does
    // not have its new one wiped. It does not wait for the chest screen to close.
    if (Action callback = std::exchange(_callback, nullptr)) callback();
}

} // namespace pitfold
