#pragma once

#include "sdk/ads/AdPolicies.h"
#include "sdk/ads/AdWaterfall.h"
#include "sdk/ads/IAdverts.h"

namespace pitfold {

/// Whether a show may be asked for: allowed by the policies, and an ad loaded that has not been shown since.
struct AdAvailability {
    bool IsAvailable() const { return IsAllowed && LoadedAd != nullptr; }

    bool IsAllowed = false;
    AdInfoRef LoadedAd;
    /// As the last tick reported it: a load between two ticks changes the flag, and the next tick tells of it.
    bool WasAvailable = false;
};

/// Why no ad may be shown now, in the same order for every format; Unknown when one may.
AdUnavailableReason UnavailableReason(bool isInitialized, const ITypedAdBlocker& blocker,
                                      const std::optional<AdPlacementConfig>& loaded, const IAdWaterfall& waterfall,
                                      const std::function<bool(const std::string&)>& canShow);

/// Runs `action` in a later frame, also when called there already, for as long as `owner` lives; what it throws is
/// logged through `logger`.
void PostLogged(const Object* owner, std::shared_ptr<ILogger> logger, Action action);

/// Re-raises a full-screen provider's events on the main thread, and ticks the availability flag.
class FullScreenAdEvents final : public Object, public IRewardedAdEvents {
public:
    FullScreenAdEvents(std::shared_ptr<ITypedAdBlocker> adBlocker, IFullScreenAdProvider& adProviderEvents,
                       std::shared_ptr<IGameClock> gameClock, std::shared_ptr<ILogger> logger,
                       CancellationToken quitToken);

    void Initialize();
    void Deinitialize();
    void TriggerShowFailedEvent(const AdInfoRef& adInfo) { AdShowFailed.Raise(adInfo); }
    const AdAvailability& Availability() const { return _adAvailability; }

private:
    void OnEverySecond();

    std::shared_ptr<ITypedAdBlocker> _adBlocker;
    IFullScreenAdProvider& _adProviderEvents;
    std::shared_ptr<IGameClock> _gameClock;
    std::shared_ptr<ILogger> _logger;
    AdAvailability _adAvailability;
    CancellationToken _quitToken;
    CancellationSource _tickCancellationTokenSource;
};

/// Keeps one rewarded or interstitial ad loaded, and shows it under a placement.
class PolicyBasedFullScreenAds final : public Service,
                                       public IRewardedAds,
                                       public IInterstitialAds,
                                       public IWaterfallAdManager {
public:
    PolicyBasedFullScreenAds(std::shared_ptr<IFullScreenAdProvider> adProvider,
                             std::shared_ptr<IWaterfallConfigSource> waterfallConfig,
                             std::shared_ptr<ITypedAdBlocker> adBlocker, std::shared_ptr<IGameClock> gameClock,
                             std::shared_ptr<IConnectivity> connectivity, std::shared_ptr<ILogger> logger,
                             CancellationToken quitToken = {});

    Task<> InitializeAsync();

    FullScreenAdEvents& Events() override { return *_events; }
    bool IsAdAvailable() const override;
    bool IsAdAvailable(AdUnavailableReason& reason) const override;
    bool IsHighValueAdAvailable() const override;
    void ShowAd(const std::string& placementName) override;
    const std::optional<AdPlacementConfig>& LoadedAdConfig() const override { return _loadedAdConfig; }

    std::shared_ptr<ITypedAdBlocker> AdBlocker;
    std::shared_ptr<pitfold::AdWaterfall> AdWaterfall;

private:
    Task<> StartAdPreloading();
    Task<> RunWaterfall();
    Task<> WaitUntil(std::function<bool()> condition);

    std::unique_ptr<FullScreenAdEvents> _events;
    std::shared_ptr<IFullScreenAdProvider> _adProvider;
    std::shared_ptr<IGameClock> _gameClock;
    std::shared_ptr<IConnectivity> _connectivity;
    std::shared_ptr<ILogger> _logger;
    CancellationToken _quitToken;
    std::optional<AdPlacementConfig> _loadedAdConfig;
    bool _isInitialized = false;
};

} // namespace pitfold
