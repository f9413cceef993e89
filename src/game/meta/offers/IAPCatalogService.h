#pragma once

#include "core/data/Fields.h"
#include "core/object/Object.h"
#include "game/backend/hosted/records/StoreItemData.h"

namespace pitfold {

/// How a bundle is presented. Every member may be missing from the catalogue.
struct StoreItemCustomData {
    std::string iconId;
    bool isSpecialOffer = false;
    IAPType type = IAPType::Default;
    bool buyableOnlyOnce = false;
    std::string localizedKey;
    bool isDiscounted = false;
    int discount = 0;
    std::optional<std::vector<std::string>> featureItemsId;

    void Describe(Fields& fields);
};

/// What one product or bundle id holds.
struct CatalogItemData {
    std::string Name;
    /// Item id to amount, in the catalogue's order: what a purchase pays.
    OrderedMap<std::string, int> Content;
    std::shared_ptr<StoreItemCustomData> CustomProperties;

    void Describe(Fields& fields);
};

/// The store's catalogue by product id.
class IIAPCatalogService {
public:
    static inline std::shared_ptr<IIAPCatalogService> Instance;

    virtual ~IIAPCatalogService() = default;

    /// Null for an unknown id, or one without presentation data.
    virtual std::shared_ptr<StoreItemCustomData> GetBundleCustomData(const std::string& itemId) const = 0;
    virtual std::optional<CatalogItemData> TryGetBundleById(const std::string& id) const = 0;
    virtual bool HasBundleId(const std::string& id) const = 0;
    virtual std::optional<StoreItemData> TryGetStoreItemById(const std::string& id) const = 0;
};

/// Follows the remote catalogue, and keeps the last good one when a new value cannot be read.
class IAPCatalogService final : public IIAPCatalogService {
public:
    IAPCatalogService();
    ~IAPCatalogService() override;
    IAPCatalogService(const IAPCatalogService&) = delete;

    std::shared_ptr<StoreItemCustomData> GetBundleCustomData(const std::string& itemId) const override;
    std::optional<CatalogItemData> TryGetBundleById(const std::string& id) const override;
    bool HasBundleId(const std::string& id) const override;
    std::optional<StoreItemData> TryGetStoreItemById(const std::string& id) const override;

    static StoreItemData ProcessCatalogItem(const std::string& id, const CatalogItemData& bundle);

private:
    void OnCatalogBundlesChanged(const std::string& value);

    // Replaced whole, never edited, so that a reader of an older pair keeps a consistent one.
    std::shared_ptr<const std::unordered_map<std::string, CatalogItemData>> _catalogBundles;
    std::shared_ptr<const std::unordered_map<std::string, StoreItemData>> _store;
    /// Hears the remote catalogue until the service goes.
    Object _listening;
};

} // namespace pitfold
