/*
 * Shows one reward's icon and amount, and keeps a copy of the reward for UIChestReward to read
 * when it gives the rewards out.
 */
#include "game/ui/home/collect/UIChestRewardSlot.h"

#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/RewardType.h"
#include "game/util/TimeSpanUtils.h"

namespace pitfold {

REGISTER_TYPE(UIChestRewardSlot);

void UIChestRewardSlot::Describe(Fields& fields) {
    fields("_iconImage", _iconImage);
    fields("_quantity", _quantity);
    fields("_vfxContainer", _vfxContainer, Mark::Optional);
}

std::string UIChestRewardSlot::QuantityText(const Chest::RewardObject& reward) {
    const int quantity = reward.Quantity;
    // Checked first, because a timed quantity is a length in minutes and not a number of items.
    if (IsTimedReward(reward.Type)) return TimeSpanUtils::ToRewardMinutesString(quantity, 59);
    return fmt::format("{}{}", reward.Type == RewardType::Coin ? '+' : 'x', quantity);
}

void UIChestRewardSlot::Populate(const Chest::RewardObject& reward) {
    _reward = reward;
    _iconImage->SetSprite(reward.Sprite);
    _quantity->SetText(QuantityText(reward));
}

void UIChestRewardSlot::PlayVFX() {
    // The container is an optional field, so a slot without one simply has no effect.
    if (_vfxContainer) _vfxContainer->SetActive(true);
}

} // namespace pitfold
