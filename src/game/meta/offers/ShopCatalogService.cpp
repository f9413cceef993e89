/*
 * Keeps the current layouts of the shop window and the popup shop, each read from its own remote
 * value. Both subscriptions lead to UpdateCatalog, and the kind they pass picks the layout to
 * replace.
 */
#include "game/meta/offers/ShopCatalogService.h"

#include "core/Log.h"
#include "game/config/tunables/DVR.h"

namespace pitfold {

void ShopCatalog::Describe(Fields& fields) {
    fields("Products", Products);
}

CohortexShopCatalogService& CohortexShopCatalogService::Instance() {
    static CohortexShopCatalogService instance;
    return instance;
}

CohortexShopCatalogService::CohortexShopCatalogService() {
    DVR::IapShopContentMain().Subscribe(
        &_listening, [this](const std::string& value) { UpdateCatalog(value, ShopCatalogKind::Window); });
    DVR::IapShopContentSmaller().Subscribe(
        &_listening, [this](const std::string& value) { UpdateCatalog(value, ShopCatalogKind::Popup); });
}

CohortexShopCatalogService::~CohortexShopCatalogService() = default;

void CohortexShopCatalogService::UpdateCatalog(const std::string& content, ShopCatalogKind kind) {
    std::shared_ptr<const ShopCatalog>& current =
        kind == ShopCatalogKind::Window ? _windowShopCatalog : _popupShopCatalog;
    try {
        const Json json = Json::Parse(content, "shop catalog");
        // Each value that is read makes a new object, so listeners can tell a change by comparing
        // pointers. A JSON null or a failed read keeps the former layout, which is then raised
        // again and is never null.
        if (!json.IsNull()) current = std::make_shared<ShopCatalog>(FromJson<ShopCatalog>(json));
    } catch (const std::exception& error) {
        Log::Error("{}There was an error deserializing shop catalog. Exception: {}", Context, error.what());
    }
    ContentUpdated.Raise(kind, current);
}

} // namespace pitfold
