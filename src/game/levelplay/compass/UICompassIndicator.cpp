/*
 * Shows a sprite on an icon and clears the icon's rotation at each late update, because it would
 * otherwise turn with the arrow.
 */
#include "game/levelplay/compass/UICompassIndicator.h"

#include "engine/ui/Image.h"

namespace pitfold {

REGISTER_TYPE(UICompassIndicator);

void UICompassIndicator::Describe(Fields& fields) {
    fields("_iconImage", _iconImage);
}

void UICompassIndicator::SetIcon(AssetRef<Sprite> sprite) {
    _iconImage->SetSprite(std::move(sprite));
}

void UICompassIndicator::LateUpdate() {
    _iconImage->GetNode()->SetEuler({});
}

} // namespace pitfold
