/*
 * Splits banner handling into a manager, which holds the loaded unit, the style and the pending
 * show, and an event relay, which holds the availability flag. The manager owns the relay and
 * hands it the same blocker and clock. Data flows from the provider through the relay to the game,
 * and the relay's availability event also comes back to the manager to serve a waiting show.
 */
#pragma once

#include "sdk/ads/PolicyBasedFullScreenAds.h"
#include "sdk/config/ConfigHandle.h"

namespace pitfold {

/// Re-raises a banner provider's load results on the main thread, and ticks the availability flag.
class BannerAdEvents final : public Object, public IBannerAdEvents {
public:
    BannerAdEvents(std::shared_ptr<ITypedAdBlocker> adBlocker, IBannerAdProviderEvents& adProviderEvents,
                   std::shared_ptr<IGameClock> gameClock, std::shared_ptr<ILogger> logger, CancellationToken quitToken);

    void Initialize();
    void Deinitialize();
    /// The next tick reports the change.
    void MarkAdAsUnloaded() { _adAvailability.LoadedAd = nullptr; }

    /// Note the order: available first.
    Event<bool, AdInfoRef> AdAvailabilityChanged;

private:
    void OnEverySecond();

    std::shared_ptr<ITypedAdBlocker> _adBlocker;
    // Not owned here; the manager holds the provider through a shared pointer.
    IBannerAdProviderEvents& _adProviderEvents;
    std::shared_ptr<IGameClock> _gameClock;
    std::shared_ptr<ILogger> _logger;
    AdAvailability _adAvailability;
    CancellationToken _quitToken;
    CancellationSource _tickCancellationTokenSource;
};

/// Loads a banner only when asked. A show that cannot be served now is served when the banner becomes available,
/// unless it is hidden or destroyed first.
class PolicyBasedBannerAdProvider final : public Service, public IBannerAds, public IWaterfallAdManager {
public:
    PolicyBasedBannerAdProvider(std::shared_ptr<IBannerAdProvider> adProvider,
                                std::shared_ptr<ConfigHandle<BannerWaterfallConfig>> waterfallConfig,
                                std::shared_ptr<ITypedAdBlocker> adBlocker, std::shared_ptr<IGameClock> gameClock,
                                std::shared_ptr<IConnectivity> connectivity, std::shared_ptr<ILogger> logger,
                                CancellationToken quitToken = {});

    Task<> InitializeAsync();

    BannerAdEvents& Events() override { return *_events; }
    // Handed out by reference, so a setter called on it raises the PropertyChanged that the
    // manager listens to.
    BannerStyle& AdStyle() override { return _adStyle; }
    void LoadAd(const std::string& placementName) override;
    void ShowAd() override;
    void HideAd() override;
    AdRect GetAdRect() const override;
    void DestroyAd() override;
    const std::optional<AdPlacementConfig>& LoadedAdConfig() const override { return _loadedAdConfig; }
    bool IsAdAvailable(AdUnavailableReason& reason) const override;
    bool IsAdAvailable() const {
        AdUnavailableReason reason;
        return IsAdAvailable(reason);
    }

    std::shared_ptr<ITypedAdBlocker> AdBlocker;
    std::shared_ptr<pitfold::AdWaterfall> AdWaterfall;

private:
    Task<> Load(std::string placementName);

    BannerStyle _adStyle;
    std::unique_ptr<BannerAdEvents> _events;
    std::shared_ptr<IBannerAdProvider> _adProvider;
    std::shared_ptr<IGameClock> _gameClock;
    std::shared_ptr<IConnectivity> _connectivity;
    std::shared_ptr<ILogger> _logger;
    CancellationToken _quitToken;
    // Empty until a waterfall yields a unit, and again after DestroyAd.
    std::optional<AdPlacementConfig> _loadedAdConfig;
    // Present while a load runs; the next load cancels through it, and only the newest load clears
    // it.
    std::optional<CancellationSource> _loadCts;
    // Incremented by each load. If load 1 ends after load 2 began, it compares 1 with 2 and leaves
    // load 2's source in place.
    int _loadCount = 0;
    // Also the placement reported to analytics when ShowAd is called before any LoadAd.
    std::string _adLoadPlacementName = "defaultPlacementName";
    // Read by the availability handler, which calls ShowAd again when the banner becomes
    // available.
    bool _adShowIsPending = false;
    bool _isInitialized = false;
};

} // namespace pitfold
