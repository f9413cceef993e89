/*
 * Each load fails at once: AdLoadFailed is raised inside the call, before the caller receives the
 * already completed false result.
 */
#include "sdk/ads/AdProviders.h"

namespace pitfold {

Task<bool> NoOpInterstitialAdProvider::LoadAdAsync(std::string adUnitId) {
    AdLoadFailed.Raise(AdInfo::Make(std::move(adUnitId)));
    return Task<bool>::Completed(false);
}

Task<bool> NoOpRewardedAdProvider::LoadAdAsync(std::string adUnitId) {
    AdLoadFailed.Raise(AdInfo::Make(std::move(adUnitId)));
    return Task<bool>::Completed(false);
}

// The failure also carries the placement; the style is ignored.
Task<bool> NoOpBannerAdProvider::LoadAdAsync(std::string adUnitId, std::string placementName, BannerStyle) {
    AdLoadFailed.Raise(AdInfo::Make(std::move(adUnitId), std::move(placementName)));
    return Task<bool>::Completed(false);
}

} // namespace pitfold
