#pragma once

#include "game/config/tunables/IAPBannerRecords.h"
#include "game/meta/offers/placement/IAPOffer.h"

namespace pitfold {

struct CatalogItemData;

class StoreState;

/// The loss screen's offers, as the remote configuration picks them for the player's situation.
class BannerConfigOfferSelector final : public IOfferSelector {
public:
    BannerConfigOfferSelector(std::optional<IAPPlacementBannerConfigData> config, std::shared_ptr<const IAPRegistry> registry);
    std::vector<std::shared_ptr<IAPOffer>> SelectOffers() override;
    /// Whether the pack `sku`, last bought as the store's history says, is still in its cooldown of `minutes` on the
    /// game's clock. A purchase stamped a month or more ahead of that clock was stamped on one that had run ahead, and
    /// holds the pack back no more.
    static bool IsInCooldown(StoreState& store, const std::string& sku, int minutes);

private:
    const IAPEntry* ChooseEntry(const IAPConditionEntry& condition) const;

    std::optional<IAPPlacementBannerConfigData> _config;
    std::shared_ptr<const IAPRegistry> _registry;
};

class FixedOfferSelector final : public IOfferSelector {
public:
    explicit FixedOfferSelector(std::shared_ptr<IAPOffer> offer) : _offer(std::move(offer)) {}
    std::vector<std::shared_ptr<IAPOffer>> SelectOffers() override { return {_offer}; }

private:
    std::shared_ptr<IAPOffer> _offer;
};

/// Turns the catalogue's bundles into offers.
namespace PlayfabDataConverter {

/// A copy of the registry's offer for the entry's product, with the catalogue's goods; nothing when either lacks it.
std::shared_ptr<IAPOffer> ToIAPOffer(const IAPEntry& entry, const IAPRegistry& registry);
void FillIAPOffer(const CatalogItemData& catalogItemData, IAPOffer& offer);
/// A bonus of both timers in place of one that names neither.
OrderedMap<std::string, int> ConvertPlayfabRewards(OrderedMap<std::string, int> content);
std::shared_ptr<IAPOfferItem> CreateItem(const std::string& key, int value);

} // namespace PlayfabDataConverter

/// Opens the season pass's premium offer, and reports a purchase only once the premium path is active.
class OpenSeasonPassBannerTapBehaviour final : public IBannerTapBehaviour {
public:
    void Describe(Fields&) override {}
    Task<> Execute(std::string archetypeId, std::shared_ptr<IAPOffer> offer) override;
};

/// Buys the offer's product at once.
class DirectPurchaseBannerTapBehaviour final : public IBannerTapBehaviour {
public:
    void Describe(Fields&) override {}
    Task<> Execute(std::string archetypeId, std::shared_ptr<IAPOffer> offer) override;
};

} // namespace pitfold
