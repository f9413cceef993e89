#pragma once

#include <map>

#include "sdk/ads/mediation/MaxFullScreenAdProvider.h"

namespace pitfold {

/// A banner made at the network and not yet destroyed.
struct BannerInfo {
    pitfold::BannerStyle BannerStyle;
    bool IsShown = false;
    std::string PlacementName;
};

/// The adapter's banners: made rather than loaded, on screen until hidden or destroyed, with a style and custom data
/// kept up to date while they live. It reports no revenue.
class ApplovinMaxBannerAdProvider final : public IBannerAdProvider {
public:
    ApplovinMaxBannerAdProvider(std::shared_ptr<ILogger> logger, std::shared_ptr<IMaxInitializer> maxInitializer,
                                std::shared_ptr<AdAnalytics> analyticsController,
                                const std::vector<std::shared_ptr<IAdMonitor>>& adMonitors);

    Task<> InitializeAsync() override;
    /// A banner of the unit exists, loaded or not.
    bool CanShowAd(const std::string& adId) override { return _createdBanners.contains(adId); }
    void ShowAd(const std::string& adId) override;
    void HideAd(const std::string& adId) override;
    void DestroyAd(const std::string& adId) override;
    std::shared_ptr<const IReadOnlyBannerStyle> GetAdStyle(const std::string& adId) override;
    void SetAdStyle(const std::string& adId, const IReadOnlyBannerStyle& style) override;
    Task<bool> LoadAdAsync(std::string adUnitId, std::string placementName, BannerStyle style) override;
    AdRect GetAdRect(const std::string& adId) override;

    static AdNetworkBannerPosition GetMaxBannerPosition(BannerPosition position);
    void UpdateCustomBannerData(const std::string& adUnitId, const std::string& placementName);
    void UpdateAllCustomBannerData();

private:
    Task<bool> DoLoadAsync(std::string adUnitId, std::string placementName, BannerStyle style);
    Task<bool> TryLoadAd(std::string adUnitId, std::string placementName, BannerStyle style);
    BannerInfo& Entry(const std::string& adUnitId);

    void OnAdClickedEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo);
    void OnAdLoadedEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const AdNetworkErrorInfo& errorInfo);

    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IMaxInitializer> _maxInitializer;
    std::shared_ptr<AdAnalytics> _analyticsController;
    BannerAdMonitorBundle _bannerAdMonitor;
    std::map<std::string, BannerInfo> _createdBanners;
    Event<AdNetworkAdInfo> _internalAdLoaded;
    Event<AdNetworkErrorInfo> _internalAdLoadFailed;
    Object _subscriptions;
};

} // namespace pitfold
