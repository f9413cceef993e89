#pragma once

#include "sdk/ads/AdTypes.h"
#include "sdk/ads/AdsConfigs.h"
#include "sdk/ads/BannerStyle.h"

namespace pitfold {

/// A full-screen format's outcomes, on the main thread. A refused show raises `AdShowFailed` before `ShowAd` returns.
class IInterstitialAdEvents {
public:
    virtual ~IInterstitialAdEvents() = default;

    /// The loaded ad, or null, and whether one may be shown now; checked once a second.
    Event<AdInfoRef, bool> AdAvailabilityChanged;
    Event<AdInfoRef> AdShown;
    Event<AdInfoRef> AdShowFailed;
    Event<AdInfoRef> AdHidden;
};

class IRewardedAdEvents : public IInterstitialAdEvents {
public:
    Event<AdInfoRef, AdRewardRef> AdRewardEarned;
};

class IBannerAdEvents {
public:
    virtual ~IBannerAdEvents() = default;

    Event<AdInfoRef> AdLoaded;
    Event<AdInfoRef> AdLoadFailed;
};

/// Either manager's loaded unit and its availability.
class IWaterfallAdManager {
public:
    virtual ~IWaterfallAdManager() = default;
    virtual const std::optional<AdPlacementConfig>& LoadedAdConfig() const = 0;
    virtual bool IsAdAvailable(AdUnavailableReason& reason) const = 0;
};

class IInterstitialAds {
public:
    virtual ~IInterstitialAds() = default;
    virtual IInterstitialAdEvents& Events() = 0;
    virtual bool IsAdAvailable() const = 0;
    virtual bool IsHighValueAdAvailable() const = 0;
    /// The outcome comes only through `Events`.
    virtual void ShowAd(const std::string& placementName) = 0;
};

class IRewardedAds {
public:
    virtual ~IRewardedAds() = default;
    virtual IRewardedAdEvents& Events() = 0;
    virtual bool IsAdAvailable() const = 0;
    virtual bool IsHighValueAdAvailable() const = 0;
    virtual void ShowAd(const std::string& placementName) = 0;
};

class IBannerAds {
public:
    virtual ~IBannerAds() = default;
    virtual IBannerAdEvents& Events() = 0;
    /// Live: a change restyles a loaded banner at once.
    virtual IBannerStyle& AdStyle() = 0;
    virtual void LoadAd(const std::string& placementName) = 0;
    /// Served as soon as a banner is available, unless hidden or destroyed first.
    virtual void ShowAd() = 0;
    virtual void HideAd() = 0;
    virtual AdRect GetAdRect() const = 0;
    virtual void DestroyAd() = 0;
};

/// The SDK's ads, reached through `Nimbra::Ads()`.
class IAdverts {
public:
    virtual ~IAdverts() = default;
    virtual IRewardedAds& Rewarded() = 0;
    virtual IInterstitialAds& Interstitial() = 0;
    virtual IBannerAds& Banner() = 0;
};

} // namespace pitfold
