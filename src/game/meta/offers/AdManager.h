#pragma once

#include "core/async/Task.h"
#include "core/object/Ref.h"
#include "sdk/ads/AdTypes.h"

namespace pitfold {

class ILogger;
class UILegacyFeatureBadge;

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

    /// The one-time question before the first level with interstitials. True when it opened, and then only one of
    /// the two continuations ever runs.
    bool ShowAdsChoicePopupIfAppropriate(Action onPlayWithAdsChosen, Action onOfferChecked);
    /// The no-ads pack, when the player asks for it.
    void ShowNoAdsOfferingPopup();
    /// The no-ads pack at the first home visit of the run, when it is due; says whether it showed.
    Task<bool> ShowNoAdsOfferingPopupIfAppropriate();
    /// Shows the home screen's no-ads badge from its level on, while the pack is for sale and not yet bought.
    void UpdateNoAdsButtonVisibility(Ref<UILegacyFeatureBadge> badge);

    bool HasShownNoAdsPopup = false;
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
    bool _hasCheckedWhetherToShowNoAdsPopup = false;
    std::optional<CompletionSource<>> _currentInterstitialTcs;
    /// Ends the subscriptions to the ads' events.
    std::unique_ptr<Object> _subscriptions;
};

} // namespace pitfold
