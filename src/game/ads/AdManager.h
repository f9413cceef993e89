#pragma once

#include "core/async/Task.h"
#include "core/object/Ref.h"
#include "sdk/ads/AdTypes.h"

namespace pitfold {

class ILogger;

/// Decides when an interstitial shows between levels, and shows one at a time. It is the only game code that shows
/// ads. The counters live as long as the process, across the scene's reloads, and are never saved.
class AdManager {
public:
    static AdManager& Instance();

    /// Once the ads exist; until then it is asked again at each start of the game scene.
    void Initialize();
    void Deinitialize();

    /// Each completes at once when nothing is shown, else when the interstitial has ended.
    Task<> TryShowOnWinInterstitial();
    Task<> TryShowOnExitInterstitial();
    bool CanShowInterstitial() const;
    Task<> TryShowInterstitial(std::string name);

    /// The settings popup hides its targeted-ads switch when this is true.
    static bool AreAllAdsDisabled();
    /// Whether a threshold is reached for the level about to be played.
    static bool IsLevelReached(int level);

    std::string CurrentInterstitialName;
    int WinsToInterstitialCount = 0;
    int LoseOrQuitToInterstitialCount = 0;

private:
    AdManager();

    void OnInterstitialAdShowFailed(const AdInfoRef& adInfo);
    void OnInterstitialAdClosed(const AdInfoRef& adInfo);
    void CompleteInterstitial();

    std::shared_ptr<ILogger> _logger;
    bool _isInitialized = false;
    std::optional<CompletionSource<>> _currentInterstitialTcs;
    /// Ends the subscriptions to the ads' events.
    std::unique_ptr<Object> _subscriptions;
};

} // namespace pitfold
