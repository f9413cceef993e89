/*
 * Shows a reward's icon and quantity in whichever of its two widgets are assigned.
 */
#include "game/tooltips/views/TooltipRewardItemView.h"

#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/tooltips/views/TooltipViewModel.h"

namespace pitfold {

REGISTER_TYPE(TooltipRewardItemView);

void TooltipRewardItemView::Describe(Fields& fields) {
    fields("iconImage", _iconImage);
    fields("quantityText", _quantityText);
}

void TooltipRewardItemView::SetReward(const TooltipRewardViewModel& reward) {
    // Each widget is optional, so a template may leave one out.
    if (_iconImage) _iconImage->SetSprite(reward.Icon);
    if (_quantityText) _quantityText->SetText(reward.QuantityText);
}

// Converts first, so both overloads fill the widgets the same way.
void TooltipRewardItemView::SetReward(const RewardSettings& reward) {
    SetReward(TooltipRewardViewModel::FromSettings(reward));
}

} // namespace pitfold
