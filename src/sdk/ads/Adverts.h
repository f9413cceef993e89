#pragma once

#include "sdk/ads/PolicyBasedBannerAdProvider.h"

namespace pitfold {

class ConfigService;

/// The SDK's one ads facade: a provider per format, each behind its policy-based manager, sharing one ad blocker,
/// game state, clock and connectivity check.
class Adverts final : public Service, public IAdverts {
public:
    /// Any provider may be null, and then does nothing. Without a configuration service every setting keeps its
    /// default.
    Adverts(std::shared_ptr<ConfigService> configService, std::shared_ptr<IRewardedAdProvider> rewardedAdProvider,
            std::shared_ptr<IInterstitialAdProvider> interstitialAdProvider,
            std::shared_ptr<IBannerAdProvider> bannerAdProvider);

    /// Chooses each format's provider among the modules of the build: the placeholder module wins when the selection
    /// asks for it, and loses to any other module otherwise.
    static std::shared_ptr<Adverts> CreateWithChosenProviders();

    /// Rewarded, then interstitial, then banner, each after the previous one.
    Task<> InitializeAsync();

    PolicyBasedFullScreenAds& Rewarded() override { return *_rewarded; }
    PolicyBasedFullScreenAds& Interstitial() override { return *_interstitial; }
    PolicyBasedBannerAdProvider& Banner() override { return *_banner; }
    AdsGameState& GameState() { return _gameStateController->GameState(); }

    std::shared_ptr<IInterstitialAdProvider> InterstitialAdProvider;
    std::shared_ptr<IRewardedAdProvider> RewardedAdProvider;
    std::shared_ptr<IBannerAdProvider> BannerAdProvider;

private:
    void UpdateAdPolicies();
    void TrackRevenue(const AdRevenueData& revenue);

    std::shared_ptr<ConfigService> _configService;
    std::unique_ptr<AdsGameStateController> _gameStateController;
    std::shared_ptr<ConfigHandle<AdPolicyConfig>> _adPolicyConfigHandle;
    std::shared_ptr<PolicyAdBlocker> _adBlocker;
    std::shared_ptr<PolicyBasedFullScreenAds> _rewarded;
    std::shared_ptr<PolicyBasedFullScreenAds> _interstitial;
    std::shared_ptr<PolicyBasedBannerAdProvider> _banner;
};

} // namespace pitfold
