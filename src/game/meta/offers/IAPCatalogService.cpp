/*
 * Turns the remote catalogue, a JSON object of bundles by product id, into two maps with the same
 * ids: the bundles as read, and store items flattened from them. The constructor subscribes to the
 * remote value, and each change is parsed into new maps that replace the old pair only when every
 * entry could be read. The lookups answer from the current pair, with null, false or an empty
 * optional for an unknown id.
 */
#include "game/meta/offers/IAPCatalogService.h"

#include "core/Log.h"
#include "game/config/tunables/DVR.h"

namespace pitfold {

// The quoted names are keys of the remote JSON and must keep their spelling even if a member is
// renamed.
void StoreItemCustomData::Describe(Fields& fields) {
    fields("iconId", iconId);
    fields("isSpecialOffer", isSpecialOffer);
    fields("type", type);
    fields("buyableOnlyOnce", buyableOnlyOnce);
    fields("localizedKey", localizedKey);
    fields("isDiscounted", isDiscounted);
    fields("discount", discount);
    fields("featureItemsId", featureItemsId);
}

void CatalogItemData::Describe(Fields& fields) {
    fields("Name", Name);
    fields("Content", Content);
    fields("CustomProperties", CustomProperties);
}

// Both maps exist before the subscription, so a lookup made before the first good value finds an
// empty map and not a null pointer.
IAPCatalogService::IAPCatalogService()
    : _catalogBundles(std::make_shared<std::unordered_map<std::string, CatalogItemData>>()),
      _store(std::make_shared<std::unordered_map<std::string, StoreItemData>>()) {
    Log::Info("[IAPCatalogService] Init");
    DVR::PlayfabStoreCatalogBundles().Subscribe(&_listening,
                                                [this](const std::string& value) { OnCatalogBundlesChanged(value); });
}

IAPCatalogService::~IAPCatalogService() = default;

// All or nothing: if the third of five bundles cannot be read, the two already stored go with the
// local maps and the former catalogue stays in use.
void IAPCatalogService::OnCatalogBundlesChanged(const std::string& value) {
    auto bundles = std::make_shared<std::unordered_map<std::string, CatalogItemData>>();
    auto store = std::make_shared<std::unordered_map<std::string, StoreItemData>>();
    try {
        const Json catalogue = Json::Parse(value, "PLAYFAB_STORE_CATALOG_BUNDLES");
        // Valid JSON may still be an array or null, which has no members by id.
        if (!catalogue.IsObject()) throw JsonError("The catalogue is not an object.");
        for (const JsonMember& member : catalogue.Members()) {
            CatalogItemData bundle = FromJson<CatalogItemData>(member.Value);
            // The store item is made first because the next line moves the bundle away. Should an
            // id come twice, emplace keeps the first in both maps, so they still agree.
            store->emplace(member.Name, ProcessCatalogItem(member.Name, bundle));
            bundles->emplace(member.Name, std::move(bundle));
        }
    } catch (const std::exception& error) {
        Log::Error("[IAPCatalogService] Catalog parsing failed: {}", error.what());
        Log::Error("[IAPCatalogService] Failed to preload IAPs");
        return;
    }
    _catalogBundles = std::move(bundles);
    _store = std::move(store);
}

// A bundle holds no price, so the item's price is 0 here. Without custom properties only the id
// and name are filled in, and the rest keeps its defaults.
StoreItemData IAPCatalogService::ProcessCatalogItem(const std::string& id, const CatalogItemData& bundle) {
    StoreItemData item{.Id = id, .Name = bundle.Name, .Price = 0};
    const std::shared_ptr<StoreItemCustomData>& custom = bundle.CustomProperties;
    if (!custom) return item;
    item.IsSpecialOffer = custom->isSpecialOffer;
    item.IconId = custom->iconId;
    item.Type = custom->type;
    item.BuyableOnlyOnce = custom->buyableOnlyOnce;
    item.LocalizedKey = custom->localizedKey;
    item.IsDiscounted = custom->isDiscounted;
    item.Discount = float(custom->discount);
    item.FeatureItemsId = custom->featureItemsId;
    return item;
}

// Shares the bundle's own object instead of copying it, so the result outlives a change of
// catalogue.
std::shared_ptr<StoreItemCustomData> IAPCatalogService::GetBundleCustomData(const std::string& itemId) const {
    const auto found = _catalogBundles->find(itemId);
    return found == _catalogBundles->end() ? nullptr : found->second.CustomProperties;
}

std::optional<CatalogItemData> IAPCatalogService::TryGetBundleById(const std::string& id) const {
    const auto found = _catalogBundles->find(id);
    if (found == _catalogBundles->end()) return std::nullopt;
    return found->second;
}

bool IAPCatalogService::HasBundleId(const std::string& id) const {
    return _catalogBundles->contains(id);
}

std::optional<StoreItemData> IAPCatalogService::TryGetStoreItemById(const std::string& id) const {
    const auto found = _store->find(id);
    if (found == _store->end()) return std::nullopt;
    return found->second;
}

} // namespace pitfold
