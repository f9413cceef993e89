/*
 * Sets the contract between the ads layer and the provider modules for three formats:
 * interstitial, rewarded and banner. A load answers through the task it returns, while a show
 * returns nothing and its outcome arrives through the events that a provider inherits. Two
 * adapters put the interstitial and rewarded providers behind one full-screen interface, so that
 * the same manager class can drive either. The no-op providers take the place of an absent one,
 * which spares the callers a null check.
 */
#pragma once

#include "core/async/Task.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/BannerStyle.h"
#include "sdk/analytics/SdkEvents.h"

namespace pitfold {

/// What a provider of interstitials reports. Events on the main thread.
class IInterstitialAdProviderEvents {
public:
    virtual ~IInterstitialAdProviderEvents() = default;

    Event<AdInfoRef> AdLoaded;
    Event<AdInfoRef> AdLoadFailed;
    Event<AdInfoRef> AdShown;
    Event<AdInfoRef> AdShowFailed;
    Event<AdInfoRef> AdHidden;
    Event<AdInfoRef> AdClicked;
    Event<AdRevenueData> AdRevenuePaid;
};

// Extends the interstitial events instead of repeating them, so code that takes
// IInterstitialAdProviderEvents can listen to both formats. FullScreenRewardedAdProvider::Events
// depends on this conversion.
class IRewardedAdProviderEvents : public IInterstitialAdProviderEvents {
public:
    // Separate from AdHidden: a closed ad is not by itself an earned reward.
    Event<AdInfoRef, AdRewardRef> AdRewardEarned;
};

// Not related to the interstitial events, and without events for shown, hidden or a failed show. A
// banner therefore cannot go through the full-screen adapters, and its impressions cannot be
// counted from here.
class IBannerAdProviderEvents {
public:
    virtual ~IBannerAdProviderEvents() = default;

    Event<AdInfoRef> AdLoaded;
    Event<AdInfoRef> AdLoadFailed;
    Event<AdInfoRef> AdClicked;
    // Has the same type as the full-screen formats' revenue event, which lets Adverts subscribe to
    // all three in one loop.
    Event<AdRevenueData> AdRevenuePaid;
};

/// A provider makes one attempt per load, and never retries on its own; it reports a show only through its events.
class IInterstitialAdProvider : public IInterstitialAdProviderEvents {
public:
    virtual Task<> InitializeAsync() = 0;
    virtual bool CanShowAd(const std::string& adId) = 0;
    virtual void ShowAd(const std::string& adId, const std::string& placementName) = 0;
    // The id comes by value because an implementation may be a coroutine: a reference could dangle
    // once the load is suspended and the caller has gone on.
    virtual Task<bool> LoadAdAsync(std::string adUnitId) = 0;
};

// Repeats the four methods instead of deriving from IInterstitialAdProvider, so a rewarded
// provider cannot be passed by mistake where an interstitial one is expected.
class IRewardedAdProvider : public IRewardedAdProviderEvents {
public:
    virtual Task<> InitializeAsync() = 0;
    virtual bool CanShowAd(const std::string& adId) = 0;
    virtual void ShowAd(const std::string& adId, const std::string& placementName) = 0;
    virtual Task<bool> LoadAdAsync(std::string adUnitId) = 0;
};

// Placement and style are given when the banner is loaded, so the calls that follow need no more
// than the ad id.
class IBannerAdProvider : public IBannerAdProviderEvents {
public:
    virtual Task<> InitializeAsync() = 0;
    virtual bool CanShowAd(const std::string& adId) = 0;
    virtual void ShowAd(const std::string& adId) = 0;
    virtual void HideAd(const std::string& adId) = 0;
    virtual void DestroyAd(const std::string& adId) = 0;
    /// Null when there is no such banner.
    virtual std::shared_ptr<const IReadOnlyBannerStyle> GetAdStyle(const std::string& adId) = 0;
    virtual void SetAdStyle(const std::string& adId, const IReadOnlyBannerStyle& style) = 0;
    // The style is taken by value too, unlike in SetAdStyle, since the load can outlast the call
    // that started it.
    virtual Task<bool> LoadAdAsync(std::string adUnitId, std::string placementName, BannerStyle style) = 0;
    // Has no null to return, unlike GetAdStyle; the no-op provider answers with a rectangle of
    // zero size at 0, 0.
    virtual AdRect GetAdRect(const std::string& adId) = 0;
};

/// Rewarded and interstitial providers as the full-screen manager drives them.
class IFullScreenAdProvider {
public:
    virtual ~IFullScreenAdProvider() = default;

    /// "interstitial" or "rewarded_video".
    virtual std::string AnalyticsAdTypeName() const = 0;
    virtual Task<> InitializeAsync() = 0;
    virtual bool CanShowAd(const std::string& adId) = 0;
    virtual void ShowAd(const std::string& adId, const std::string& placementName) = 0;
    virtual Task<bool> LoadAdAsync(std::string adId) = 0;

    // The wrapped provider's own events, not a copy: a handler added here sits beside those that
    // others add to the provider directly. The reference is good only while the provider lives.
    virtual IInterstitialAdProviderEvents& Events() = 0;
    /// An interstitial's never fires.
    virtual Event<AdInfoRef, AdRewardRef>& AdRewardEarned() = 0;
};

// Forwards every call to the interstitial provider and adds only the type name and a silent reward
// event.
class FullScreenInterstitialAdProvider final : public IFullScreenAdProvider {
public:
    // Must not be null, as the calls below dereference it. Adverts replaces a missing provider
    // with a no-op one before it wraps it.
    explicit FullScreenInterstitialAdProvider(std::shared_ptr<IInterstitialAdProvider> adProvider)
        : _adProvider(std::move(adProvider)) {}

    // AdsAnalytics::UserTriesToShowAnAd compares with this exact text to remember the last
    // placement, so the two must change together.
    std::string AnalyticsAdTypeName() const override { return "interstitial"; }
    Task<> InitializeAsync() override { return _adProvider->InitializeAsync(); }
    bool CanShowAd(const std::string& adId) override { return _adProvider->CanShowAd(adId); }
    void ShowAd(const std::string& adId, const std::string& placementName) override {
        _adProvider->ShowAd(adId, placementName);
    }
    Task<bool> LoadAdAsync(std::string adId) override { return _adProvider->LoadAdAsync(std::move(adId)); }
    IInterstitialAdProviderEvents& Events() override { return *_adProvider; }
    Event<AdInfoRef, AdRewardRef>& AdRewardEarned() override { return _noRewards; }

private:
    std::shared_ptr<IInterstitialAdProvider> _adProvider;
    // Exists so that AdRewardEarned has something to return a reference to; the caller can then
    // subscribe without asking which format it drives.
    Event<AdInfoRef, AdRewardRef> _noRewards;
};

// The rewarded counterpart of the adapter above. Here the reward event is the provider's own, so
// its handlers do get called.
class FullScreenRewardedAdProvider final : public IFullScreenAdProvider {
public:
    explicit FullScreenRewardedAdProvider(std::shared_ptr<IRewardedAdProvider> adProvider)
        : _adProvider(std::move(adProvider)) {}

    std::string AnalyticsAdTypeName() const override { return "rewarded_video"; }
    Task<> InitializeAsync() override { return _adProvider->InitializeAsync(); }
    bool CanShowAd(const std::string& adId) override { return _adProvider->CanShowAd(adId); }
    void ShowAd(const std::string& adId, const std::string& placementName) override {
        _adProvider->ShowAd(adId, placementName);
    }
    Task<bool> LoadAdAsync(std::string adId) override { return _adProvider->LoadAdAsync(std::move(adId)); }
    IInterstitialAdProviderEvents& Events() override { return *_adProvider; }
    Event<AdInfoRef, AdRewardRef>& AdRewardEarned() override { return _adProvider->AdRewardEarned; }

private:
    std::shared_ptr<IRewardedAdProvider> _adProvider;
};

/// Stand in where no module offers a format: nothing is ever available, and every load fails at once.
class NoOpInterstitialAdProvider final : public IInterstitialAdProvider {
public:
    Task<> InitializeAsync() override { return {}; }
    bool CanShowAd(const std::string&) override { return false; }
    void ShowAd(const std::string&, const std::string&) override {}
    Task<bool> LoadAdAsync(std::string adUnitId) override;
};

class NoOpRewardedAdProvider final : public IRewardedAdProvider {
public:
    Task<> InitializeAsync() override { return {}; }
    bool CanShowAd(const std::string&) override { return false; }
    void ShowAd(const std::string&, const std::string&) override {}
    Task<bool> LoadAdAsync(std::string adUnitId) override;
};

class NoOpBannerAdProvider final : public IBannerAdProvider {
public:
    Task<> InitializeAsync() override { return {}; }
    bool CanShowAd(const std::string&) override { return false; }
    void ShowAd(const std::string&) override {}
    void HideAd(const std::string&) override {}
    void DestroyAd(const std::string&) override {}
    // Null is the interface's answer for a banner that does not exist, which here is true of any
    // id.
    std::shared_ptr<const IReadOnlyBannerStyle> GetAdStyle(const std::string&) override { return nullptr; }
    void SetAdStyle(const std::string&, const IReadOnlyBannerStyle&) override {}
    Task<bool> LoadAdAsync(std::string adUnitId, std::string placementName, BannerStyle style) override;
    AdRect GetAdRect(const std::string&) override { return {}; }
};

} // namespace pitfold
