#pragma once

#include "sdk/ads/AdProviders.h"
#include "sdk/ads/mediation/AdAnalytics.h"
#include "sdk/ads/mediation/AdMonitors.h"

namespace pitfold {

/// Starts the network once for the three providers.
class IMaxInitializer {
public:
    virtual ~IMaxInitializer() = default;
    virtual Task<> Initialize() = 0;
};

/// Makes one load request and waits for the network's next loaded or load-failed callback of the format, which
/// `loaded` and `failed` pass on; the monitors then judge the ad. Ends false when the request could not be made.
Task<bool> AwaitLoadAnswer(Event<AdNetworkAdInfo>* loaded, Event<AdNetworkErrorInfo>* failed,
                           std::function<Task<bool>()> request, std::function<Task<bool>()> validate);

class ApplovinMaxAdRevenue {
public:
    /// A revenue the network could not tell (-1) counts as 0, with the precision "error".
    static AdRevenueData CreateAdRevenueData(const AdNetworkAdInfo& adInfo);
};

/// What the interstitial and rewarded providers share: one load request at a time per call, with the network's own
/// retries off, answered by the next loaded or load-failed callback of the format; shows with the custom data attached.
class MaxFullScreenAdProvider {
public:
    MaxFullScreenAdProvider(AdFormat format, IInterstitialAdProviderEvents& events, std::shared_ptr<ILogger> logger,
                            std::shared_ptr<IMaxInitializer> maxInitializer,
                            std::shared_ptr<AdAnalytics> analyticsController,
                            std::unique_ptr<FullScreenAdMonitorBundle> monitors, std::string loadErrorMessage);
    virtual ~MaxFullScreenAdProvider() = default;

    Task<> InitializeAsync();
    bool CanShowAd(const std::string& adUnitId);
    void ShowAd(const std::string& adUnitId, const std::string& placementName);
    Task<bool> LoadAdAsync(std::string adUnitId);

protected:
    /// Raises through the guard, with the network's ad unit and placement.
    void InvokeAdEvent(const Event<AdInfoRef>& event, const AdNetworkAdInfo& adInfo);
    virtual void SubscribeToExtraCallbacks(AdNetworkCallbacks&) {}

    AdFormat _format;
    IInterstitialAdProviderEvents& _events;
    std::shared_ptr<ILogger> _logger;
    /// Ends the network's subscriptions with the provider.
    Object _subscriptions;

private:
    Task<bool> DoLoadAsync(std::string adUnitId);
    Task<bool> TryLoadAd(std::string adUnitId);

    void OnAdClickedEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo);
    void OnAdDisplayedEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo);
    void OnAdLoadedEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo);
    void OnAdLoadFailedEvent(const std::string& adUnitId, const AdNetworkErrorInfo& errorInfo);
    void OnAdDisplayFailed(const std::string& adUnitId, const AdNetworkErrorInfo& errorInfo,
                           const AdNetworkAdInfo& adInfo);
    void OnAdHiddenEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo);
    void OnAdRevenuePaid(const std::string& adUnitId, const AdNetworkAdInfo& adInfo);

    std::shared_ptr<IMaxInitializer> _maxInitializer;
    std::shared_ptr<AdAnalytics> _analyticsController;
    std::unique_ptr<FullScreenAdMonitorBundle> _monitors;
    std::string _loadErrorMessage;
    /// The loads waiting now; every outcome the network reports ends them all.
    Event<AdNetworkAdInfo> _internalAdLoaded;
    Event<AdNetworkErrorInfo> _internalAdLoadFailed;
};

class ApplovinMaxInterstitialAdProvider final : public IInterstitialAdProvider, public MaxFullScreenAdProvider {
public:
    ApplovinMaxInterstitialAdProvider(std::shared_ptr<ILogger> logger, std::shared_ptr<IMaxInitializer> maxInitializer,
                                      std::shared_ptr<AdAnalytics> analyticsController,
                                      const std::vector<std::shared_ptr<IAdMonitor>>& adMonitors);

    Task<> InitializeAsync() override { return MaxFullScreenAdProvider::InitializeAsync(); }
    bool CanShowAd(const std::string& adId) override { return MaxFullScreenAdProvider::CanShowAd(adId); }
    void ShowAd(const std::string& adId, const std::string& placementName) override {
        MaxFullScreenAdProvider::ShowAd(adId, placementName);
    }
    Task<bool> LoadAdAsync(std::string adUnitId) override {
        return MaxFullScreenAdProvider::LoadAdAsync(std::move(adUnitId));
    }
};

class ApplovinMaxRewardedAdProvider final : public IRewardedAdProvider, public MaxFullScreenAdProvider {
public:
    ApplovinMaxRewardedAdProvider(std::shared_ptr<ILogger> logger, std::shared_ptr<IMaxInitializer> maxInitializer,
                                  std::shared_ptr<AdAnalytics> analyticsController,
                                  const std::vector<std::shared_ptr<IAdMonitor>>& adMonitors);

    Task<> InitializeAsync() override { return MaxFullScreenAdProvider::InitializeAsync(); }
    bool CanShowAd(const std::string& adId) override { return MaxFullScreenAdProvider::CanShowAd(adId); }
    void ShowAd(const std::string& adId, const std::string& placementName) override {
        MaxFullScreenAdProvider::ShowAd(adId, placementName);
    }
    Task<bool> LoadAdAsync(std::string adUnitId) override {
        return MaxFullScreenAdProvider::LoadAdAsync(std::move(adUnitId));
    }

private:
    void SubscribeToExtraCallbacks(AdNetworkCallbacks& callbacks) override;
    void OnAdRewardReceivedEvent(const std::string& adUnitId, const AdNetworkReward& reward,
                                 const AdNetworkAdInfo& adInfo);
};

} // namespace pitfold
