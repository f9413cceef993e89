#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"

namespace pitfold {

class IAPPackContentItemIconsContainer;
class Image;
class RectTransform;
class TextLabel;

/// One of the goods of a pack: its icon, and "x3", "2h" or the number of coins.
class UIIAPPackContentItem final : public Component {
public:
    void Describe(Fields& fields) override;

    const std::string& ItemId() const { return _itemId; }
    void SetItemId(std::string id);
    int Amount() const { return _amount; }
    void SetAmount(int amount);

private:
    void OnCreate() override { RefreshUI(); }
    void RefreshUI();

    Ref<RectTransform> _iconRectTransform;
    Ref<Image> _icon;
    Ref<Image> _outlineIcon;
    Ref<TextLabel> _label;
    AssetRef<IAPPackContentItemIconsContainer> _iconsContainer;
    bool _displayOutline = false;
    Vec2 _iconRectTransformAnchorMin{0, 0.3f};
    Vec2 _iconRectTransformAnchorMax{1, 1};
    Vec2 _outlinedImageScale{0.85f, 0.85f};
    std::string _itemId;
    int _amount = 0;
};

} // namespace pitfold
