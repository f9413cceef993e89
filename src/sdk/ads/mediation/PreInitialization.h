#pragma once

#include "sdk/ads/mediation/AdMonitors.h"

namespace pitfold {

/// Work that runs just before the network starts and before each load. This game has none: the list stays empty.
class AppLovinPreInitializationService {
public:
    explicit AppLovinPreInitializationService(std::string serviceName) : _serviceName(std::move(serviceName)) {}
    virtual ~AppLovinPreInitializationService() = default;

    const std::string& ServiceName() const { return _serviceName; }
    static std::vector<std::shared_ptr<AppLovinPreInitializationService>>& Subscribers() {
        static std::vector<std::shared_ptr<AppLovinPreInitializationService>> subscribers;
        return subscribers;
    }

    virtual void BeforeInitialization() = 0;
    virtual Task<> BeforeBannerLoad(std::string bannerAdId) = 0;
    virtual Task<> BeforeInterstitialLoad(std::string interstitialAdId) = 0;
    virtual Task<> BeforeRewardedVideoLoad(std::string rewardedVideoAdId) = 0;

private:
    std::string _serviceName;
};

/// Runs the hooks of its services one after another; a failing one is logged and passed over.
class PreInitializationController {
public:
    PreInitializationController(std::vector<std::shared_ptr<AppLovinPreInitializationService>> services,
                                std::shared_ptr<ILogger> logger)
        : _services(std::move(services)), _logger(std::move(logger)) {}

    void BeforeInitialization();
    Task<> BeforeInterstitialAdLoad(std::string adUnitId);
    Task<> BeforeRewardedVideoAdLoad(std::string adUnitId);
    Task<> BeforeBannerAdLoad(std::string adUnitId);

private:
    using Hook = Task<> (AppLovinPreInitializationService::*)(std::string);
    Task<> RunLoadHooks(Hook hook, std::string adUnitId, std::string messagePrefix);

    std::vector<std::shared_ptr<AppLovinPreInitializationService>> _services;
    std::shared_ptr<ILogger> _logger;
};

/// Puts the hooks in front of every provider, as a monitor of all three formats.
class PreInitializationAdMonitor final : public IInterstitialAdMonitor,
                                         public IRewardedAdMonitor,
                                         public IBannerAdMonitor {
public:
    PreInitializationAdMonitor();

    Task<> Initialize(AdType adType) override;
    Task<> BeforeAdLoadAsync(AdType adType, std::string adUnitId) override;
    Task<> BeforeAdLoadAsync(std::string adUnitId, BannerStyle bannerStyle) override;
    using IBannerAdMonitor::AdLoadConsumed;
    using IBannerAdMonitor::Initialize;
    using IBannerAdMonitor::ValidateAdLoadAsync;
    using IFullScreenAdMonitor::AdLoadConsumed;
    using IFullScreenAdMonitor::ValidateAdLoadAsync;

private:
    PreInitializationController _controller;
};

} // namespace pitfold
