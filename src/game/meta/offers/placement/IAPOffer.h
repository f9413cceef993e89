#pragma once

#include "core/time/DateTime.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Template.h"
#include "game/config/HeldReward.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {

class IIAPOfferItemVisitor;
class UI_IAPOfferBase;

/// One of the goods of an offer, and what it does once the offer is bought, beyond the grant of the bundle.
class IAPOfferItem : public Described {
public:
    virtual std::string Id() const = 0;
    virtual void Apply() = 0;
    /// False for an item that no view shows.
    virtual bool Accept(IIAPOfferItemVisitor&) { return false; }
};

class BonusItem;
class CurrentLevelExtraTimeItem;
class NoAdsItem;

class IIAPOfferItemVisitor {
public:
    virtual ~IIAPOfferItemVisitor() = default;
    virtual void VisitNoAds(const NoAdsItem& item) = 0;
    virtual void VisitBonus(const BonusItem& item) = 0;
    virtual void VisitExtraTime(const CurrentLevelExtraTimeItem& item) = 0;
};

class BonusItem final : public IAPOfferItem {
public:
    void Describe(Fields& fields) override;
    std::string Id() const override;
    /// Only a chest pays here; the rest came with the bundle.
    void Apply() override;
    bool Accept(IIAPOfferItemVisitor& visitor) override;

    HeldReward reward;
};

/// More time for the level that was just lost.
class CurrentLevelExtraTimeItem final : public IAPOfferItem {
public:
    void Describe(Fields& fields) override;
    std::string Id() const override { return "ExtraTime"; }
    void Apply() override;
    bool Accept(IIAPOfferItemVisitor& visitor) override;

    int extraTime = 0;
};

class NextLevelExtraTimeItem final : public IAPOfferItem {
public:
    void Describe(Fields& fields) override;
    std::string Id() const override { return "Next Level Extra Time"; }
    void Apply() override;

    int extraTime = 0;
};

class NoAdsItem final : public IAPOfferItem {
public:
    void Describe(Fields&) override {}
    std::string Id() const override { return "No Ads"; }
    void Apply() override {}
    bool Accept(IIAPOfferItemVisitor& visitor) override;
};

/// A store product that a placement can offer, and how it is shown.
struct IAPOffer {
    std::string productId;
    Prefab<UI_IAPOfferBase> viewTemplate;
    std::vector<std::shared_ptr<IAPOfferItem>> items;
    bool isDiscounted = false;
    float discount = 0;
    std::string localizedKey;
    /// Seconds from the placement's start; 0 or less for none.
    int timeLimit = 0;
    std::vector<std::string> featureItems;
    int version = 0;

    /// Set by the placement.
    std::optional<StoreProduct> Product;
    /// On the device's local clock.
    DateTime EndDateTime;

    void Describe(Fields& fields);
    bool IsExpired() const;

    /// Whether an attempt to buy ended in a purchase, and the product.
    static inline Event<bool, std::string> OnPurchase;
    /// A tap to buy, with the product.
    static inline Event<std::string> OnClickOffer;
    void OfferPurchases(bool isSuccess) const { OnPurchase.Raise(isSuccess, productId); }
    void OnClick() const { OnClickOffer.Raise(productId); }
};

class PlacementArchetype;

/// Which offers a placement shows, first first.
class IOfferSelector {
public:
    virtual ~IOfferSelector() = default;
    virtual std::vector<std::shared_ptr<IAPOffer>> SelectOffers() = 0;
};

/// What a tap on an offer does; the task ends when the tap is fully handled.
class IBannerTapBehaviour : public Described {
public:
    virtual Task<> Execute(std::string archetypeId, std::shared_ptr<IAPOffer> offer) = 0;
};

/// Offers that share one tap behaviour.
class PlacementArchetype {
public:
    void Describe(Fields& fields);

    const std::string& Id() const { return id; }
    bool HasOffer(const IAPOffer& offer) const;
    Task<> ExecuteBehaviour(std::shared_ptr<IAPOffer> offer) const;

    std::string id;
    std::shared_ptr<IBannerTapBehaviour> bannerTapBehaviour;
    std::vector<std::shared_ptr<IAPOffer>> offers;
};

/// Every offer that a placement may show.
class IAPRegistry final : public Asset {
public:
    void Describe(Fields& fields) override;

    std::vector<std::shared_ptr<IAPOffer>> GetOffers() const;
    std::shared_ptr<IAPOffer> GetOffer(const std::string& productId) const;
    const PlacementArchetype* GetArchetype(const IAPOffer& offer) const;
    Task<> ExecuteArchetypeBannerTapBehaviour(std::shared_ptr<IAPOffer> offer) const;

    std::vector<PlacementArchetype> archetypes;
};

/// One showing of a placement: the offers chosen when it began.
class IAPPlacement {
public:
    IAPPlacement(std::shared_ptr<IOfferSelector> offerSelector, std::shared_ptr<const IAPRegistry> registry);

    void Begin();
    /// Ends when the tap has been handled; an expired offer is not bought.
    Task<> PurchaseOffer(std::shared_ptr<IAPOffer> offer) const;

    std::vector<std::shared_ptr<IAPOffer>> Offers;

private:
    std::shared_ptr<IOfferSelector> _offerSelector;
    std::shared_ptr<const IAPRegistry> _registry;
};

} // namespace pitfold
