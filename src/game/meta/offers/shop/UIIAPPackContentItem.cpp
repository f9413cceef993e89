/*
 * Draws one of a pack's goods from an item id and an amount. Each setter stores its value and
 * redraws the whole item, so the two may be set in either order, and the state between the calls
 * is drawn as well. An empty id hides the icon, the outline and the label.
 */
#include "game/meta/offers/shop/UIIAPPackContentItem.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/meta/offers/shop/IAPIconCatalogues.h"
#include "game/meta/offers/shop/UIIAPPack.h"

namespace pitfold {

REGISTER_TYPE(UIIAPPackContentItem);

void UIIAPPackContentItem::Describe(Fields& fields) {
    fields("_iconRectTransform", _iconRectTransform);
    fields("_icon", _icon);
    fields("_outlineIcon", _outlineIcon);
    fields("_label", _label);
    fields("_iconsContainer", _iconsContainer);
    fields("_displayOutline", _displayOutline);
    fields("_iconRectTransformAnchorMin", _iconRectTransformAnchorMin);
    fields("_iconRectTransformAnchorMax", _iconRectTransformAnchorMax);
    fields("_outlinedImageScale", _outlinedImageScale);
    fields("itemId", _itemId);
    fields("amount", _amount);
}

void UIIAPPackContentItem::SetItemId(std::string id) {
    _itemId = std::move(id);
    RefreshUI();
}

void UIIAPPackContentItem::SetAmount(int amount) {
    _amount = amount;
    RefreshUI();
}

void UIIAPPackContentItem::RefreshUI() {
    const bool hasItem = !_itemId.empty();
    if (_label) _label->SetActive(hasItem);
    if (_icon) _icon->SetActive(hasItem);
    if (_outlineIcon) _outlineIcon->SetActive(false);
    if (!hasItem || !_icon) return;

    AssetRef<Sprite> sprite;
    const bool hasIcon = _iconsContainer && _iconsContainer->TryGetIcon(_itemId, sprite);
    if (hasIcon) _icon->SetSprite(sprite);
    // An id without an icon in the catalogue hides the image, but the label below is still filled
    // in.
    _icon->SetActive(hasIcon);
    AssetRef<Sprite> outline;
    const bool outlined = _displayOutline && _outlineIcon && _iconsContainer->TryGetIconOutline(_itemId, outline);
    if (outlined) {
        _outlineIcon->SetSprite(outline);
        _outlineIcon->SetActive(true);
    }
    // The scale goes back to 1 without an outline, so an item reused for another id does not keep
    // the reduced size.
    _icon->GetNode()->SetLocalScale(outlined ? Vec3(_outlinedImageScale, 1) : Vec3(1));

    if (_itemId == "No Ads") {
        if (_label) _label->SetActive(false);
        // With its label hidden, the icon may fill the whole rectangle. Other ids put the
        // configured anchors back below.
        if (_iconRectTransform) _iconRectTransform->SetAnchors({0, 0}, {1, 1});
        return;
    }
    if (_iconRectTransform) _iconRectTransform->SetAnchors(_iconRectTransformAnchorMin, _iconRectTransformAnchorMax);
    if (!_label) return;
    // The hours come from the amount, not from the id: "UnlimitedLives_2" with amount 3 would read
    // "3h".
    if (_itemId == "GC")
        _label->SetText(UIIAPPack::AmountText(_amount));
    else if (_itemId.starts_with("UnlimitedBonus") || _itemId.starts_with("UnlimitedLives"))
        _label->SetText(std::to_string(_amount) + "h");
    else
        _label->SetText("x" + std::to_string(_amount));
}

} // namespace pitfold
