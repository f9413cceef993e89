/*
 * Picks the registered monitors that serve each ad format and passes every step of an ad's life on
 * to them. InstantiateMonitors builds one list, from which each bundle selects its own by
 * interface, sharing ownership of the objects. Initialization, validation and consumption run one
 * monitor after another in list order, while BeforeAdLoadAsync starts them all together.
 * Exceptions are caught and logged inside the bundle, so a verdict is the logical AND of the
 * answers that did arrive, and true when there are none.
 */
#include "sdk/ads/mediation/AdMonitors.h"

namespace pitfold {
namespace {

// Keeps list order and shares ownership with the input. The cast gives null for a monitor without
// the interface, which skips it. It has to be dynamic, because IAdMonitor is a virtual base and
// static_cast cannot go down from one.
template <class Monitor>
std::vector<std::shared_ptr<Monitor>> Serving(const std::vector<std::shared_ptr<IAdMonitor>>& monitors) {
    std::vector<std::shared_ptr<Monitor>> serving;
    for (const std::shared_ptr<IAdMonitor>& monitor : monitors)
        if (auto typed = std::dynamic_pointer_cast<Monitor>(monitor)) serving.push_back(std::move(typed));
    return serving;
}

// Filters by the format's own interface first and only then widens to the common one. Filtering on
// IFullScreenAdMonitor directly would put a rewarded-only monitor into the interstitial bundle.
template <class Monitor>
std::vector<std::shared_ptr<IFullScreenAdMonitor>>
FullScreen(const std::vector<std::shared_ptr<IAdMonitor>>& monitors) {
    std::vector<std::shared_ptr<IFullScreenAdMonitor>> serving;
    for (const std::shared_ptr<Monitor>& monitor : Serving<Monitor>(monitors))
        serving.push_back(monitor);
    return serving;
}

// Bundles keep a reference to this object, so it must outlive them; a temporary would dangle. The
// strings are matched to the fields of MonitorFailureMessages by position, so both orders must
// change together.
const MonitorFailureMessages InterstitialMessages{
    "Exception while calling IInterstitialAdMonitor.Initialize",
    "Error while calling IInterstitialAdMonitor.BeforeAdLoadAsync",
    "Exception while calling IInterstitialAdMonitor.ValidateAdLoadAsync",
    "Exception while calling IInterstitialAdMonitor.ValidateAdCanShow",
    "Exception while calling IInterstitialAdMonitor.AdLoadConsumed",
};

const MonitorFailureMessages RewardedMessages{
    "Exception while calling IRewardedAdMonitor.Initialize",
    "Error while calling IRewardedAdMonitor.BeforeAdLoadAsync",
    "Exception while calling IRewardedAdMonitor.ValidateAdLoadAsync",
    "Exception while calling IRewardedAdMonitor.ValidateAdCanShow",
    "Exception while calling IRewardedAdMonitor.AdLoadConsumed",
};

} // namespace

// A monitor with several interfaces passes the single combined test once and gets one entry, so a
// class serving both full-screen formats is one object, with one state, in both bundles. A monitor
// with none of the three interfaces is dropped, even if it implements IFullScreenAdMonitor.
std::vector<std::shared_ptr<IAdMonitor>> InstantiateMonitors() {
    std::vector<std::shared_ptr<IAdMonitor>> monitors;
    for (std::shared_ptr<IAdMonitor>& monitor : Extensions<IAdMonitor>::CreateAll())
        if (std::dynamic_pointer_cast<IInterstitialAdMonitor>(monitor) ||
            std::dynamic_pointer_cast<IRewardedAdMonitor>(monitor) ||
            std::dynamic_pointer_cast<IBannerAdMonitor>(monitor))
            monitors.push_back(std::move(monitor));
    return monitors;
}

FullScreenAdMonitorBundle::FullScreenAdMonitorBundle(AdType adType,
                                                     std::vector<std::shared_ptr<IFullScreenAdMonitor>> monitors,
                                                     std::shared_ptr<ILogger> logger,
                                                     const MonitorFailureMessages& messages)
    : _adType(adType), _monitors(std::move(monitors)), _logger(std::move(logger)), _messages(messages) {}

// Each monitor is awaited before the next begins, so a slow one delays those after it. One that
// fails stays in the list and still receives the later calls.
Task<> FullScreenAdMonitorBundle::Initialize() {
    for (const std::shared_ptr<IFullScreenAdMonitor>& monitor : _monitors) {
        try {
            co_await monitor->Initialize(_adType);
        } catch (...) {
            _logger->LogError(_messages.Initialize, std::current_exception());
        }
    }
}

// The id is taken by value because the coroutine may outlive the caller's string while suspended.
Task<> FullScreenAdMonitorBundle::BeforeAdLoadAsync(std::string adUnitId) {
    try {
        const AdType adType = _adType;
        // SafeWhenAll waits for every task but rethrows only the first failure in list order. If
        // the second and third of three monitors fail, one line is logged, for the second, and the
        // load preparation still completes normally.
        co_await SafeWhenAll<std::shared_ptr<IFullScreenAdMonitor>>(
            _monitors, [adType, adUnitId](std::shared_ptr<IFullScreenAdMonitor>& monitor) {
                return monitor->BeforeAdLoadAsync(adType, adUnitId);
            });
    } catch (...) {
        _logger->LogError(_messages.BeforeAdLoadAsync, std::current_exception());
    }
}

Task<bool> FullScreenAdMonitorBundle::ValidateAdLoadAsync(std::string adUnitId) {
    bool accepted = true;
    for (const std::shared_ptr<IFullScreenAdMonitor>& monitor : _monitors) {
        try {
            // The call stands left of &&, so every monitor is asked even after a refusal; the
            // other way round, a false would skip the rest. A throw skips the assignment and keeps
            // the verdict so far: with answers false, exception, true the value goes false, false,
            // false.
            accepted = co_await monitor->ValidateAdLoadAsync(_adType, adUnitId) && accepted;
        } catch (...) {
            _logger->LogError(_messages.ValidateAdLoadAsync, std::current_exception());
        }
    }
    co_return accepted;
}

// Returns its answer directly instead of a task, so monitors must decide without waiting.
bool FullScreenAdMonitorBundle::ValidateAdCanShow(const std::string& adUnitId) {
    bool allowed = true;
    for (const std::shared_ptr<IFullScreenAdMonitor>& monitor : _monitors) {
        try {
            // Same order of operands as in ValidateAdLoadAsync, for the same reason: answers true,
            // false, true give true, false, false, and the third monitor is still called.
            allowed = monitor->ValidateAdCanShow(_adType, adUnitId) && allowed;
        } catch (...) {
            _logger->LogError(_messages.ValidateAdCanShow, std::current_exception());
        }
    }
    return allowed;
}

void FullScreenAdMonitorBundle::AdLoadConsumed(const std::string& adUnitId) {
    for (const std::shared_ptr<IFullScreenAdMonitor>& monitor : _monitors) {
        try {
            // The try block is inside the loop, so one failing monitor does not keep the others
            // from hearing that the ad is used up.
            monitor->AdLoadConsumed(_adType, adUnitId);
        } catch (...) {
            _logger->LogError(_messages.AdLoadConsumed, std::current_exception());
        }
    }
}

// Fixes the three things that must agree: the ad type passed to monitors, the interface they are
// chosen by and the messages logged.
InterstitialAdMonitorBundle::InterstitialAdMonitorBundle(const std::vector<std::shared_ptr<IAdMonitor>>& monitors,
                                                         std::shared_ptr<ILogger> logger)
    : FullScreenAdMonitorBundle(AdType::Interstitial, FullScreen<IInterstitialAdMonitor>(monitors), std::move(logger),
                                InterstitialMessages) {}

RewardedAdMonitorBundle::RewardedAdMonitorBundle(const std::vector<std::shared_ptr<IAdMonitor>>& monitors,
                                                 std::shared_ptr<ILogger> logger)
    : FullScreenAdMonitorBundle(AdType::RewardedVideo, FullScreen<IRewardedAdMonitor>(monitors), std::move(logger),
                                RewardedMessages) {}

// Stands apart from FullScreenAdMonitorBundle because banner monitors receive no ad type, get a
// style before a load and have no check before a show.
BannerAdMonitorBundle::BannerAdMonitorBundle(const std::vector<std::shared_ptr<IAdMonitor>>& monitors,
                                             std::shared_ptr<ILogger> logger)
    : _monitors(Serving<IBannerAdMonitor>(monitors)), _logger(std::move(logger)) {}

Task<> BannerAdMonitorBundle::Initialize() {
    for (const std::shared_ptr<IBannerAdMonitor>& monitor : _monitors) {
        try {
            co_await monitor->Initialize();
        } catch (...) {
            _logger->LogError("Exception while calling IBannerAdMonitor.Initialize", std::current_exception());
        }
    }
}

Task<> BannerAdMonitorBundle::BeforeAdLoadAsync(std::string adUnitId, BannerStyle bannerStyle) {
    try {
        // The lambda copies the id and style, so each monitor's call gets its own values and none
        // depends on this bundle's members.
        co_await SafeWhenAll<std::shared_ptr<IBannerAdMonitor>>(
            _monitors, [adUnitId, bannerStyle](std::shared_ptr<IBannerAdMonitor>& monitor) {
                return monitor->BeforeAdLoadAsync(adUnitId, bannerStyle);
            });
    } catch (...) {
        _logger->LogError("Error while calling IBannerAdMonitor.BeforeAdLoadAsync", std::current_exception());
    }
}

Task<bool> BannerAdMonitorBundle::ValidateAdLoadAsync(std::string adUnitId) {
    bool accepted = true;
    for (const std::shared_ptr<IBannerAdMonitor>& monitor : _monitors) {
        try {
            // As with full-screen ads, one refusal is final, yet the remaining monitors are still
            // consulted, and an exception leaves the verdict unchanged.
            accepted = co_await monitor->ValidateAdLoadAsync(adUnitId) && accepted;
        } catch (...) {
            _logger->LogError("Exception while calling IBannerAdMonitor.ValidateAdLoadAsync", std::current_exception());
        }
    }
    co_return accepted;
}

void BannerAdMonitorBundle::AdLoadConsumed(const std::string& adUnitId) {
    for (const std::shared_ptr<IBannerAdMonitor>& monitor : _monitors) {
        try {
            monitor->AdLoadConsumed(adUnitId);
        } catch (...) {
            _logger->LogError("Exception while calling IBannerAdMonitor.AdLoadConsumed", std::current_exception());
        }
    }
}

} // namespace pitfold
