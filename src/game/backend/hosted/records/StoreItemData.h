#pragma once

#include "core/data/Fields.h"

namespace pitfold {

enum class IAPType { Default, CoinsPack, BoostersPack };
ENUM_NAMES(IAPType, Default, CoinsPack, BoostersPack)

/// One item of the shop's catalogue.
struct StoreItemData {
    std::string Id;
    std::string Name;
    std::string IconId;
    bool IsSpecialOffer = false;
    int Price = 0;
    std::string LocalizedKey;
    bool IsDiscounted = false;
    float Discount = 0;
    /// Absent when the bundle names none.
    std::optional<std::vector<std::string>> FeatureItemsId;
    IAPType Type = IAPType::Default;
    bool BuyableOnlyOnce = false;

    std::string ToString() const;
    void Describe(Fields& fields);
};

} // namespace pitfold
