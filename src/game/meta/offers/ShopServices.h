#pragma once

#include "game/meta/shared/FeatureServices.h"

namespace pitfold {

class CohortexShopCatalogService;
class IAPBeginnerOfferManager;

/// Where the shop finds each service it uses (its pages and cards, the store's purchases, the placement banners and
/// the zero-lives offer): those that several features share, and these of its own. Each is looked up when asked and
/// never kept; every pointer may be null.
struct ShopServices : FeatureServices {
    /// The lists of products that the shop's page and its popup show, as the tunables lay them out.
    static CohortexShopCatalogService& ShopCatalogue();
    /// The beginner pack's manager, whose badge and popup go once the shop has sold the pack.
    static IAPBeginnerOfferManager& BeginnerOffer();
};

} // namespace pitfold
