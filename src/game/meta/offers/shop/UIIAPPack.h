#pragma once

#include "engine/scene/Template.h"
#include "game/meta/offers/shop/UIIAPBase.h"

namespace pitfold {

class AnalyticsButton;
class Button;
class IAPPackContentItemIconsContainer;
class IAPPackIconsContainer;
class Image;
class TextLabel;
class UIIAPPackContentItem;

/// A pack card: icon, name, price and discount ribbon.
class UIIAPPack : public UIIAPBase, public IUIIAPEntryWithDiscount {
public:
    void Describe(Fields& fields) override;

    void SetProductId(const std::string& value) override;
    int Discount() const override { return _discount; }
    void SetDiscount(int value) override;
    Ref<Button> PurchaseButton() const { return _purchaseButton; }

    /// "1 234 567", "12 500", "999"; nothing for 0.
    static std::string AmountText(int amount);
    /// The content items of one entry of a bundle: two for a bonus that names neither timer. Gives how many.
    static int InstantiateItem(const std::string& id, int amount, const Prefab<UIIAPPackContentItem>& itemTemplate,
                               Ref<Node> container);

protected:
    void RefreshUI() override;
    void RefreshDiscount();
    /// The bundle's own name, or its text, or the store's title.
    std::string DisplayName() const;

    Ref<Image> _icon;
    Ref<TextLabel> _nameLabel;
    Ref<Button> _purchaseButton;
    Ref<TextLabel> _priceLabel;
    Ref<Node> _discountLabelContainer;
    Ref<TextLabel> _discountLabel;
    AssetRef<IAPPackIconsContainer> _iconsContainer;
    int _discount = 0;
};

/// A card of one kind of goods, such as a pile of coins.
class UIIAPPackSingleItem final : public UIIAPPack {
public:
    void Describe(Fields& fields) override;

protected:
    void RefreshUI() override;

private:
    Ref<TextLabel> _amountLabel;
};

/// A card that lists what the bundle holds: coins apart, boosters in one row, timed goods in another.
class UIIAPPackBundle final : public UIIAPPack {
public:
    void Describe(Fields& fields) override;

protected:
    void RefreshUI() override;

private:
    void Display(const OrderedMap<std::string, int>& content);
    void HideContents();

    Ref<Image> _coinsIcon;
    Ref<TextLabel> _coinsAmountLabel;
    Ref<Node> _bonusItemsContainer;
    Ref<Node> _otherItemsContainer;
    bool _onlyBonusItemsContainer = false;
    Prefab<UIIAPPackContentItem> _contentItemTemplate;
    Prefab<UIIAPPackContentItem> _timedContentItemTemplate;
    AssetRef<IAPPackContentItemIconsContainer> _itemIconsContainer;
    Ref<Node> _limitedLabelObject;
    Ref<Node> _popularLabelObject;
    Ref<Node> _bestValueLabelObject;
};

/// A card that puts one item of the bundle first, the no-ads item say, and the rest in slots below it.
class UIIAPPackBundleWithHighlightedItem final : public UIIAPPack {
public:
    void Describe(Fields& fields) override;

protected:
    void RefreshUI() override;

private:
    void Display(const OrderedMap<std::string, int>& content);
    void HideContents();

    Ref<UIIAPPackContentItem> _highlightedItem;
    Ref<Node> _packContentItemsSeparator;
    std::vector<Ref<UIIAPPackContentItem>> _otherItems;
    Ref<Node> _packContentItemsContainer;
    Prefab<UIIAPPackContentItem> _itemTemplate;
};

} // namespace pitfold
