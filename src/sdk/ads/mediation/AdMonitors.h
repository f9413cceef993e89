#pragma once

#include "core/async/Task.h"
#include "sdk/ads/AdTypes.h"
#include "sdk/ads/BannerStyle.h"
#include "sdk/foundation/Extensions.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {

/// Consulted around every ad of a format: it may prepare a load, refuse a loaded ad or a show, and is told when a
/// loaded ad is used up. Every operation does nothing by default. A monitor class joins with
/// `REGISTER_EXTENSION(IAdMonitor, Class)`, and serves each format whose interface it implements.
class IAdMonitor {
public:
    virtual ~IAdMonitor() = default;
};

/// The operations of the two full-screen formats. One object may serve both, so each call names its format.
class IFullScreenAdMonitor : public virtual IAdMonitor {
public:
    virtual Task<> Initialize(AdType) { return {}; }
    virtual Task<> BeforeAdLoadAsync(AdType, std::string) { return {}; }
    virtual Task<bool> ValidateAdLoadAsync(AdType, std::string) { return Task<bool>::Completed(true); }
    virtual bool ValidateAdCanShow(AdType, const std::string&) { return true; }
    virtual void AdLoadConsumed(AdType, const std::string&) {}
};

class IInterstitialAdMonitor : public virtual IFullScreenAdMonitor {};
class IRewardedAdMonitor : public virtual IFullScreenAdMonitor {};

class IBannerAdMonitor : public virtual IAdMonitor {
public:
    virtual Task<> Initialize() { return {}; }
    virtual Task<> BeforeAdLoadAsync(std::string, BannerStyle) { return {}; }
    virtual Task<bool> ValidateAdLoadAsync(std::string) { return Task<bool>::Completed(true); }
    virtual void AdLoadConsumed(const std::string&) {}
};

/// Runs `asyncOp` on every object at once, waits for all, and fails with the first failure in list order. A call that
/// throws counts as a failed task, and the others are still called.
template <class Item>
Task<> SafeWhenAll(std::vector<Item> objects, std::function<Task<>(Item&)> asyncOp) {
    std::vector<Task<>> tasks;
    for (Item& item : objects) {
        try {
            tasks.push_back(asyncOp(item));
        } catch (...) {
            const CompletionSource<> failed;
            failed.SetError(std::current_exception());
            tasks.push_back(failed.GetTask());
        }
    }
    std::exception_ptr first;
    for (const Task<>& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

/// What a bundle logs when a monitor fails, one line for each operation.
struct MonitorFailureMessages {
    const char* Initialize;
    const char* BeforeAdLoadAsync;
    const char* ValidateAdLoadAsync;
    const char* ValidateAdCanShow;
    const char* AdLoadConsumed;
};

/// The monitors of one full-screen format. No failure of a monitor reaches the provider: it is logged, and counts as
/// accepting.
class FullScreenAdMonitorBundle {
public:
    FullScreenAdMonitorBundle(AdType adType, std::vector<std::shared_ptr<IFullScreenAdMonitor>> monitors,
                              std::shared_ptr<ILogger> logger, const MonitorFailureMessages& messages);

    Task<> Initialize();
    Task<> BeforeAdLoadAsync(std::string adUnitId);
    Task<bool> ValidateAdLoadAsync(std::string adUnitId);
    bool ValidateAdCanShow(const std::string& adUnitId);
    void AdLoadConsumed(const std::string& adUnitId);

private:
    AdType _adType;
    std::vector<std::shared_ptr<IFullScreenAdMonitor>> _monitors;
    std::shared_ptr<ILogger> _logger;
    const MonitorFailureMessages& _messages;
};

class InterstitialAdMonitorBundle final : public FullScreenAdMonitorBundle {
public:
    InterstitialAdMonitorBundle(const std::vector<std::shared_ptr<IAdMonitor>>& monitors,
                                std::shared_ptr<ILogger> logger);
};

class RewardedAdMonitorBundle final : public FullScreenAdMonitorBundle {
public:
    RewardedAdMonitorBundle(const std::vector<std::shared_ptr<IAdMonitor>>& monitors, std::shared_ptr<ILogger> logger);
};

class BannerAdMonitorBundle {
public:
    BannerAdMonitorBundle(const std::vector<std::shared_ptr<IAdMonitor>>& monitors, std::shared_ptr<ILogger> logger);

    Task<> Initialize();
    /// Every monitor gets the style unchanged.
    Task<> BeforeAdLoadAsync(std::string adUnitId, BannerStyle bannerStyle);
    Task<bool> ValidateAdLoadAsync(std::string adUnitId);
    void AdLoadConsumed(const std::string& adUnitId);

private:
    std::vector<std::shared_ptr<IBannerAdMonitor>> _monitors;
    std::shared_ptr<ILogger> _logger;
};

/// One of each registered monitor class, in registration order; a class that cannot be made is left out silently.
std::vector<std::shared_ptr<IAdMonitor>> InstantiateMonitors();

} // namespace pitfold
