#pragma once

#include "core/data/Fields.h"

namespace pitfold {

/// One product that the banner may offer.
struct IAPEntry {
    std::string sku;
    /// Seconds that the offer stays valid once shown; 0 for no limit.
    int timeLimit = 0;
    /// Minutes after a purchase during which it is not offered again.
    int cooldown = 0;
    int version = 1;
    bool enabled = true;

    void Describe(Fields& fields);
};

/// What to offer in each situation.
struct IAPConditionEntry {
    std::optional<IAPEntry> one_loss;
    std::optional<IAPEntry> double_loss;
    std::optional<IAPEntry> no_lives;
    std::optional<IAPEntry> special_offer;

    void Describe(Fields& fields);
};

/// The offers on the loss screen.
struct IAPPlacementBannerConfigData {
    int minLevel = 10;
    std::vector<IAPConditionEntry> IAPs_Banner;

    using ConditionEntry = IAPConditionEntry;

    void Describe(Fields& fields);
};

} // namespace pitfold
