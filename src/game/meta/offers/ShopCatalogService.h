#pragma once

#include "core/data/Fields.h"
#include "core/object/Event.h"

namespace pitfold {

/// The product ids of one shop layout, in display order. An id may also be a token that the shop screen reads, such
/// as "noads_regular_and_special_packs".
struct ShopCatalog {
    std::vector<std::string> Products;

    void Describe(Fields& fields);
};

enum class ShopCatalogKind { Window, Popup };
ENUM_NAMES(ShopCatalogKind, Window, Popup)

class IShopCatalogService {
public:
    virtual ~IShopCatalogService() = default;

    /// Raised on every remote value, also one that changed nothing.
    Event<ShopCatalogKind, std::shared_ptr<const ShopCatalog>> ContentUpdated;
    /// Never null.
    virtual std::shared_ptr<const ShopCatalog> GetWindowShopCatalog() const = 0;
    virtual std::shared_ptr<const ShopCatalog> GetPopupShopCatalog() const = 0;
};

/// Follows the remote layouts of the shop window and of the smaller popup shop.
class CohortexShopCatalogService final : public IShopCatalogService {
public:
    static constexpr const char* Context = "[CohortexShopContentService]: ";

    /// Made at the first use.
    static CohortexShopCatalogService& Instance();

    CohortexShopCatalogService();
    ~CohortexShopCatalogService() override;
    CohortexShopCatalogService(const CohortexShopCatalogService&) = delete;

    std::shared_ptr<const ShopCatalog> GetWindowShopCatalog() const override { return _windowShopCatalog; }
    std::shared_ptr<const ShopCatalog> GetPopupShopCatalog() const override { return _popupShopCatalog; }

private:
    void UpdateCatalog(const std::string& content, ShopCatalogKind kind);

    std::shared_ptr<const ShopCatalog> _windowShopCatalog = std::make_shared<ShopCatalog>();
    std::shared_ptr<const ShopCatalog> _popupShopCatalog = std::make_shared<ShopCatalog>();
    /// Hears both remote values until the service goes.
    Object _listening;
};

} // namespace pitfold
