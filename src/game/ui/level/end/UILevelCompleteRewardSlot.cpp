/*
 * Shows one reward as an icon with its amount.
 */
#include "game/ui/level/end/UILevelCompleteRewardSlot.h"

#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"

namespace pitfold {

REGISTER_TYPE(UILevelCompleteRewardSlot);

void UILevelCompleteRewardSlot::Describe(Fields& fields) {
    fields("_iconImage", _iconImage);
    fields("_quantity", _quantity);
}

void UILevelCompleteRewardSlot::Populate(AssetRef<Sprite> icon, std::string quantity, bool isSpecialItem) {
    constexpr float SpecialItemScale = 1.5f;
    _iconImage->SetSprite(std::move(icon));
    // The scale is set in both cases, so a slot filled again with an ordinary item does not keep
    // the 1.5 of a special one.
    _iconImage->GetNode()->SetLocalScale(isSpecialItem ? SpecialItemScale : 1);
    _quantity->SetText(std::move(quantity));
}

} // namespace pitfold
