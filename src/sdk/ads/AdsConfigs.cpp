/*
 * Lists the fields of the ad configurations under their text keys and works out the growing wait
 * between load tries.
 */
#include "sdk/ads/AdsConfigs.h"

namespace pitfold {

void GrowthCurve::Describe(Fields& fields) {
    fields("InitialValue", InitialValue);
    fields("GrowthRate", GrowthRate);
}

float GrowthCurve::GetExponentialGrowth(int iterations) const {
    // Compound growth: with 500 and 0.5, step 0 gives 500, step 1 gives 750 and step 2 gives 1125.
    // A rate of 0 keeps the value constant.
    return InitialValue * std::pow(1.0f + GrowthRate, float(iterations));
}

void AdPlacementConfig::Describe(Fields& fields) {
    fields("AdUnitId", AdUnitId);
    fields("IsHighValue", IsHighValue);
}

void AdWaterfallConfig::Describe(Fields& fields) {
    fields("MaxWaterfallAttempts", MaxWaterfallAttempts);
    fields("ExtraLoadAttempts", ExtraLoadAttempts);
    fields("ExtraLoadDelay", ExtraLoadDelay);
    fields("Ads", Ads);
}

const BannerStyle BannerWaterfallConfig::NullEquivalentBannerStyle{BannerPosition::Bottom, Color::Clear()};

void BannerWaterfallConfig::Describe(Fields& fields) {
    // Describe is not virtual and this one hides the base version, so without this call the ad
    // units and attempt limits would be left out.
    AdWaterfallConfig::Describe(fields);
    fields("DefaultBannerStyle", DefaultBannerStyle);
}

void AdProviderSelectionConfig::Describe(Fields& fields) {
    fields("ForceDummyAdsInEditor", ForceDummyAdsInEditor);
    fields("ForceDummyAdsOnDevice", ForceDummyAdsOnDevice);
}

} // namespace pitfold
