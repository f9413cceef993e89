/*
 * Puts registered services' hooks in front of the network's start and of each ad load. The monitor
 * receives the calls and picks the hook by ad type; its controller then runs that hook on its
 * services in list order. An exception from a hook goes to the log and does not reach the
 * monitor's caller, so it cannot stop a load.
 */
#include "sdk/ads/mediation/PreInitialization.h"

namespace pitfold {

REGISTER_EXTENSION(IAdMonitor, PreInitializationAdMonitor);

void PreInitializationController::BeforeInitialization() {
    for (const std::shared_ptr<AppLovinPreInitializationService>& service : _services) {
        // The try sits inside the loop, so one failing service does not keep the later ones from
        // running.
        try {
            service->BeforeInitialization();
        } catch (...) {
            _logger->LogError("Exception while executing BeforeInitialization for service " + service->ServiceName(),
                              std::current_exception());
        }
    }
}

// Each hook is awaited before the next begins, so a load waits for the sum of them all. The
// strings are taken by value because the coroutine can outlive the caller's arguments.
Task<> PreInitializationController::RunLoadHooks(Hook hook, std::string adUnitId, std::string messagePrefix) {
    for (const std::shared_ptr<AppLovinPreInitializationService>& service : _services) {
        try {
            co_await ((*service).*hook)(adUnitId);
        } catch (...) {
            _logger->LogError(messagePrefix + service->ServiceName(), std::current_exception());
        }
    }
}

Task<> PreInitializationController::BeforeInterstitialAdLoad(std::string adUnitId) {
    return RunLoadHooks(&AppLovinPreInitializationService::BeforeInterstitialLoad, std::move(adUnitId),
                        "Exception while executing preloading Interstitial ad with pre-initialization service ");
}

Task<> PreInitializationController::BeforeRewardedVideoAdLoad(std::string adUnitId) {
    return RunLoadHooks(&AppLovinPreInitializationService::BeforeRewardedVideoLoad, std::move(adUnitId),
                        "Exception while executing preloading Rewarded Video ad with pre-initialization service ");
}

Task<> PreInitializationController::BeforeBannerAdLoad(std::string adUnitId) {
    return RunLoadHooks(&AppLovinPreInitializationService::BeforeBannerLoad, std::move(adUnitId),
                        "Exception while executing preloading Banner ad with pre-initialization service ");
}

// The controller keeps its own copy of the subscriber list, so a service added after this point is
// not run by this monitor.
PreInitializationAdMonitor::PreInitializationAdMonitor()
    : _controller(AppLovinPreInitializationService::Subscribers(), LoggerFactory::Create("Tarvo.Sdk.MediationMax")) {}

Task<> PreInitializationAdMonitor::Initialize(AdType adType) {
    // Only the interstitial's start runs the hooks.
    if (adType == AdType::Interstitial) _controller.BeforeInitialization();
    return {};
}

Task<> PreInitializationAdMonitor::BeforeAdLoadAsync(AdType adType, std::string adUnitId) {
    // Every type but RewardedVideo takes the interstitial hook; banners come through the other
    // overload.
    return adType == AdType::RewardedVideo ? _controller.BeforeRewardedVideoAdLoad(std::move(adUnitId))
                                           : _controller.BeforeInterstitialAdLoad(std::move(adUnitId));
}

Task<> PreInitializationAdMonitor::BeforeAdLoadAsync(std::string adUnitId, BannerStyle) {
    return _controller.BeforeBannerAdLoad(std::move(adUnitId));
}

} // namespace pitfold
