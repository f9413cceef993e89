#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/meta/offers/placement/IAPOffer.h"

namespace pitfold {

class Button;
class IAPPackContentItemIconsContainer;
class Image;
class TextLabel;
class UI_IAPOfferItemBase;

/// A view of one offer: its title, discount, time left, goods and price, and a button that asks to buy it.
class UI_IAPOfferBase : public Component {
public:
    void Describe(Fields& fields) override;

    void Bind(std::shared_ptr<IAPOffer> offer);
    const std::shared_ptr<IAPOffer>& Offer() const { return _offer; }
    virtual void Refresh();
    void RefreshTimer();
    bool IsFeatureItem(const IAPOfferItem& item) const;
    void OnPurchaseButtonClicked();

    Event<Ref<UI_IAPOfferBase>> Clicked;

protected:
    void OnCreate() override;
    void Update() override { RefreshTimer(); }

    Prefab<UI_IAPOfferItemBase> _itemViewTemplate;
    Prefab<UI_IAPOfferItemBase> _featuredItemViewTemplate;
    Ref<TextLabel> _offerName;
    Ref<TextLabel> _offerNameWithDiscount;
    Ref<Node> _discount;
    Ref<TextLabel> _discountText;
    Ref<Node> _timer;
    Ref<TextLabel> _timerText;
    Ref<Button> _purchaseButton;
    Ref<TextLabel> _priceText;
    std::shared_ptr<IAPOffer> _offer;
};

/// The offer's name, timer, discount and price, and none of its goods.
class UI_IAPOffer_Default final : public UI_IAPOfferBase {};

/// The featured goods large in a root of their own, the others dealt out over the rows in turn.
class UI_IAPOffer_TwoFeaturedPlusItemList final : public UI_IAPOfferBase {
public:
    void Describe(Fields& fields) override;
    void Refresh() override;

private:
    Ref<Node> _featureItems;
    std::vector<Ref<Node>> _itemsRows;
};

/// The featured good in one fixed view beside a description of its own, the others in a list.
class UI_IAPOffer_TwoFeaturedPlusOneDesc final : public UI_IAPOfferBase {
public:
    void Describe(Fields& fields) override;
    void Refresh() override;

private:
    Ref<Node> _itemsRoot;
    Ref<UI_IAPOfferItemBase> _featuredItems;
    Ref<TextLabel> _featuredItemsDesc;
};

/// The goods listed one after another.
class UI_IAPOffer_ItemList final : public UI_IAPOfferBase {
public:
    void Describe(Fields& fields) override;
    void Refresh() override;

private:
    Ref<Node> _itemsRoot;
};

/// The mascot's gift: coins in the first slot, the featured item apart, the rest in the slots after.
class UI_IAPOffer_TivvysGift final : public UI_IAPOfferBase {
public:
    void Describe(Fields& fields) override;
    void Refresh() override;

private:
    std::vector<Ref<UI_IAPOfferItemBase>> _items;
    Ref<UI_IAPOfferItemBase> _featuredItems;
};

/// The season pass's premium offer: the player in gold, and the extra time that comes with it.
class UI_IAPOffer_SeasonPass final : public UI_IAPOfferBase {
public:
    void Describe(Fields& fields) override;
    void Refresh() override;

private:
    Ref<UI_IAPOfferItemBase> bonusTime;
    Ref<TextLabel> playerName;
    Ref<Image> avatar;
};

/// One of the goods of an offer.
class UI_IAPOfferItemBase : public Component {
public:
    void Describe(Fields& fields) override;
    virtual void Bind(IAPOfferItem&) {}

protected:
    Ref<Image> _icon;
    Ref<Image> _outlineIcon;
};

class UI_IAPOfferItem final : public UI_IAPOfferItemBase, public IIAPOfferItemVisitor {
public:
    void Describe(Fields& fields) override;
    void Bind(IAPOfferItem& offerItem) override;
    void SetAmount(const std::string& text);
    void HideAmount();

    void VisitNoAds(const NoAdsItem& item) override;
    void VisitBonus(const BonusItem& item) override;
    void VisitExtraTime(const CurrentLevelExtraTimeItem& item) override;

private:
    void ShowIcon(AssetRef<Sprite> sprite, const std::string& id);

    AssetRef<IAPPackContentItemIconsContainer> _iconsContainer;
    Ref<TextLabel> _amountText;
    Ref<TextLabel> _descText;
};

/// The loss screens' banner: the first offer of its placement, and a tap on it turned into a purchase.
class UI_IAPPlacementBanner final : public Component {
public:
    void Describe(Fields& fields) override;

    void Bind(std::shared_ptr<IAPPlacement> placement);
    void Activate();
    void Deactivate();
    const std::shared_ptr<IAPOffer>& CurrentOffer() const { return _offer; }
    const std::shared_ptr<IAPPlacement>& Placement() const { return _placement; }
    bool IsShown() const;

    Event<std::shared_ptr<IAPPlacement>> PlacementConfigured;

private:
    void OnOfferClicked(const Ref<UI_IAPOfferBase>& view);
    Task<> Purchase(std::shared_ptr<IAPOffer> offer);

    Ref<Node> _offersRoot;
    Ref<Node> _carousel;
    std::shared_ptr<IAPOffer> _offer;
    std::shared_ptr<IAPPlacement> _placement;
    bool _isPurchasing = false;
};

} // namespace pitfold
