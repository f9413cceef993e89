#pragma once

#include "sdk/ads/mediation/MaxBannerAdProvider.h"
#include "sdk/ads/mediation/MaxFullScreenAdProvider.h"
#include "sdk/foundation/CrossModuleServiceProvider.h"

namespace pitfold {

class ConfigService;
class PrivacyService;

/// Starts the network once per run: after the SDK's first phase, with the player's ads-tailoring consent bound to it
/// for good, the player's id and every configured ad unit. A failed start is not tried again.
class MaxInitializer final : public Service, public IMaxInitializer {
public:
    MaxInitializer(std::shared_ptr<IExternalAnalytics> externalAnalytics, std::shared_ptr<ConfigService> configService,
                   PrivacyService& privacyService)
        : _externalAnalytics(std::move(externalAnalytics)),
          _configService(std::move(configService)),
          _privacyService(privacyService) {}

    Task<> Initialize() override;

private:
    Task<> Start();
    void BindConsent();
    Task<> StartNetwork(std::string userId);

    std::shared_ptr<IExternalAnalytics> _externalAnalytics;
    std::shared_ptr<ConfigService> _configService;
    PrivacyService& _privacyService;
    bool _initializeCalledOnce = false;
};

/// The adapter's way in: the service lookup finds it and asks it for the three providers.
class MaxServiceProvider final : public IServiceModule,
                                 public ProvidesService<IInterstitialAdProvider>,
                                 public ProvidesService<IRewardedAdProvider>,
                                 public ProvidesService<IBannerAdProvider> {
public:
    MaxServiceProvider();

    /// The classes of every registered monitor, one instance each.
    static std::vector<std::shared_ptr<IAdMonitor>> InstantiateMonitors() { return pitfold::InstantiateMonitors(); }

private:
    std::shared_ptr<IInterstitialAdProvider> Provide(std::type_identity<IInterstitialAdProvider>) override {
        return _interstitialAdProvider;
    }
    std::shared_ptr<IRewardedAdProvider> Provide(std::type_identity<IRewardedAdProvider>) override {
        return _rewardedAdProvider;
    }
    std::shared_ptr<IBannerAdProvider> Provide(std::type_identity<IBannerAdProvider>) override {
        return _bannerAdProvider;
    }

    std::shared_ptr<ApplovinMaxInterstitialAdProvider> _interstitialAdProvider;
    std::shared_ptr<ApplovinMaxRewardedAdProvider> _rewardedAdProvider;
    std::shared_ptr<ApplovinMaxBannerAdProvider> _bannerAdProvider;
};

} // namespace pitfold
