#pragma once

#include "sdk/ads/AdTypes.h"

namespace pitfold {

/// The SDK's own record of what the game asked of its ads. None of it fails.
class AdsAnalytics {
public:
    static void UserTriesToShowAnAd(const std::string& placementName, const std::string& adTypeName);
    static void AdShowFailed(const std::string& placementName, AdUnavailableReason reason,
                             const std::string& adTypeName);
    static void AdProviderShowRequest(const std::string& placementName, const std::string& adTypeName);

    static inline std::string LastInterstitialPlacement;
    static inline std::string LastRewardedPlacement;
};

} // namespace pitfold
