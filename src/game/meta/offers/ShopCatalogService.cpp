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
    _window = DVR::IapShopContentMain().Subscribe(
        Forever, [this](const std::string& value) { UpdateCatalog(value, ShopCatalogKind::Window); });
    _popup = DVR::IapShopContentSmaller().Subscribe(
        Forever, [this](const std::string& value) { UpdateCatalog(value, ShopCatalogKind::Popup); });
}

CohortexShopCatalogService::~CohortexShopCatalogService() {
    DVR::IapShopContentMain().Unsubscribe(_window);
    DVR::IapShopContentSmaller().Unsubscribe(_popup);
}

void CohortexShopCatalogService::UpdateCatalog(const std::string& content, ShopCatalogKind kind) {
    std::shared_ptr<const ShopCatalog>& current =
        kind == ShopCatalogKind::Window ? _windowShopCatalog : _popupShopCatalog;
    try {
        const Json json = Json::Parse(content, "shop catalog");
        if (!json.IsNull()) current = std::make_shared<ShopCatalog>(FromJson<ShopCatalog>(json));
    } catch (const std::exception& error) {
        Log::Error("{}There was an error deserializing shop catalog. Exception: {}", Context, error.what());
    }
    ContentUpdated.Raise(kind, current);
}

} // namespace pitfold
