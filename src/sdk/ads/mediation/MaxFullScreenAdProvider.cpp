/*
 * Loads and shows interstitial and rewarded ads through one shared base, with the two providers at
 * the end supplying their format, monitors and error text. A load passes from LoadAdAsync to
 * AwaitLoadAnswer, which has TryLoadAd send the request, waits for a callback relayed by the
 * internal events and lets the monitors judge the ad. ShowAd only starts a show; its outcome
 * arrives later in the callback handlers, which update monitors and analytics before raising the
 * public events. InitializeAsync has to run first, since it connects those callbacks.
 */
#include "sdk/ads/mediation/MaxFullScreenAdProvider.h"

#include "sdk/ads/mediation/EventSafeInvoker.h"

namespace pitfold {

// The comparison allows for rounding: -1.00005 is within 0.0001 of -1 and becomes 0 with "error",
// whereas 0.012 keeps its value and the network's own precision. Other negative amounts also pass
// through unchanged.
AdRevenueData ApplovinMaxAdRevenue::CreateAdRevenueData(const AdNetworkAdInfo& adInfo) {
    constexpr double Unknown = -1;
    constexpr double Tolerance = 0.0001;
    AdRevenueData revenue;
    revenue.AdPlatform = "AppLovin";
    revenue.Currency = "USD";
    revenue.AdUnitId = adInfo.AdUnitIdentifier;
    revenue.NetworkName = adInfo.NetworkName;
    revenue.AdPlacamentName = adInfo.Placement;
    if (std::abs(adInfo.Revenue - Unknown) <= Tolerance) {
        revenue.Revenue = 0;
        revenue.Precision = "error";
    } else {
        revenue.Revenue = adInfo.Revenue;
        revenue.Precision = adInfo.RevenuePrecision;
    }
    return revenue;
}

// Only a reference to the events is kept, so their owner has to live as long as this object. Both
// providers pass themselves.
MaxFullScreenAdProvider::MaxFullScreenAdProvider(AdFormat format, IInterstitialAdProviderEvents& events,
                                                 std::shared_ptr<ILogger> logger,
                                                 std::shared_ptr<IMaxInitializer> maxInitializer,
                                                 std::shared_ptr<AdAnalytics> analyticsController,
                                                 std::unique_ptr<FullScreenAdMonitorBundle> monitors,
                                                 std::string loadErrorMessage)
    : _format(format),
      _events(events),
      _logger(std::move(logger)),
      _maxInitializer(std::move(maxInitializer)),
      _analyticsController(std::move(analyticsController)),
      _monitors(std::move(monitors)),
      _loadErrorMessage(std::move(loadErrorMessage)) {}

Task<> MaxFullScreenAdProvider::InitializeAsync() {
    AdNetworkCallbacks& callbacks = IAdNetwork::Default().Callbacks(_format);
    Object* owner = &_subscriptions;
    callbacks.Clicked.Subscribe(owner, this, &MaxFullScreenAdProvider::OnAdClickedEvent);
    callbacks.Displayed.Subscribe(owner, this, &MaxFullScreenAdProvider::OnAdDisplayedEvent);
    callbacks.Loaded.Subscribe(owner, this, &MaxFullScreenAdProvider::OnAdLoadedEvent);
    callbacks.LoadFailed.Subscribe(owner, this, &MaxFullScreenAdProvider::OnAdLoadFailedEvent);
    callbacks.DisplayFailed.Subscribe(owner, this, &MaxFullScreenAdProvider::OnAdDisplayFailed);
    callbacks.Hidden.Subscribe(owner, this, &MaxFullScreenAdProvider::OnAdHiddenEvent);
    callbacks.RevenuePaid.Subscribe(owner, this, &MaxFullScreenAdProvider::OnAdRevenuePaid);
    // This virtual call belongs here and not in the constructor, where the derived provider's
    // override would not yet be reached.
    SubscribeToExtraCallbacks(callbacks);
    co_await _monitors->Initialize();
    co_await _analyticsController->Initialize();
    co_await _maxInitializer->Initialize();
}

// Asks the network afresh and leaves the monitors out, so ShowAd can still refuse an ad for which
// this returned true.
bool MaxFullScreenAdProvider::CanShowAd(const std::string& adUnitId) {
    return IAdNetwork::Default().IsReady(_format, adUnitId);
}

// The unit id is taken by value so that it lives in the coroutine across the waits. On failure the
// monitors drop the load before AdLoadFailed goes out, so a subscriber that loads again at once
// starts after that clean-up.
Task<bool> MaxFullScreenAdProvider::LoadAdAsync(std::string adUnitId) {
    if (co_await DoLoadAsync(adUnitId)) {
        EventSafeInvoker::SafeInvoke(_events.AdLoaded, *_logger, AdInfo::Make(adUnitId));
        co_return true;
    }
    _monitors->AdLoadConsumed(adUnitId);
    EventSafeInvoker::SafeInvoke(_events.AdLoadFailed, *_logger, AdInfo::Make(adUnitId));
    co_return false;
}

// Both listeners are in place before the request is made, so an answer that arrives while it is
// still being sent is not lost. They are subscribed with Forever, which is why the normal end and
// the exception path must each remove them; one left behind would go on receiving the answers of
// later loads. The events are passed as pointers and must outlive the wait.
Task<bool> AwaitLoadAnswer(Event<AdNetworkAdInfo>* loaded, Event<AdNetworkErrorInfo>* failed,
                           std::function<Task<bool>()> request, std::function<Task<bool>()> validate) {
    const CompletionSource<bool> answered;
    const SubscriptionId onLoaded = loaded->Subscribe(Forever, [answered] { answered.SetResult(true); });
    const SubscriptionId onFailed = failed->Subscribe(Forever, [answered] { answered.SetResult(false); });
    const auto stopListening = [&] {
        loaded->Unsubscribe(onLoaded);
        failed->Unsubscribe(onFailed);
    };
    bool usable = false;
    try {
        // The order matters: a request that returns false gets no callback, so waiting for one
        // would not end. The monitors are asked only after a loaded answer; in the other cases
        // usable stays false.
        if (co_await request() && co_await answered.GetTask()) usable = co_await validate();
    } catch (...) {
        stopListening();
        throw;
    }
    stopListening();
    co_return usable;
}

Task<bool> MaxFullScreenAdProvider::DoLoadAsync(std::string adUnitId) {
    return AwaitLoadAnswer(
        &_internalAdLoaded, &_internalAdLoadFailed, [this, adUnitId] { return TryLoadAd(adUnitId); },
        [this, adUnitId] { return _monitors->ValidateAdLoadAsync(adUnitId); });
}

// True means the request was sent, not that an ad is there. The retry setting precedes Load so
// that it is in place for this request, and the analytics hear of the start before any answer can
// come. An exception from BeforeAdLoadAsync is not caught here and reaches the caller.
Task<bool> MaxFullScreenAdProvider::TryLoadAd(std::string adUnitId) {
    co_await _monitors->BeforeAdLoadAsync(adUnitId);
    try {
        IAdNetwork& network = IAdNetwork::Default();
        network.SetAdExtraParameter(_format, adUnitId, "disable_auto_retries", "true");
        _analyticsController->RegisterAdLoadStarted(adUnitId);
        network.Load(_format, adUnitId);
    } catch (...) {
        _logger->LogError(_loadErrorMessage, std::current_exception());
        co_return false;
    }
    co_return true;
}

// A refusal by the monitors, or a failure to build the custom data, raises AdShowFailed and
// returns without calling the network, so no display callback follows.
void MaxFullScreenAdProvider::ShowAd(const std::string& adUnitId, const std::string& placementName) {
    if (!_monitors->ValidateAdCanShow(adUnitId)) {
        EventSafeInvoker::SafeInvoke(_events.AdShowFailed, *_logger, AdInfo::Make(adUnitId, placementName));
        _monitors->AdLoadConsumed(adUnitId);
        return;
    }
    std::string customData;
    try {
        customData = _analyticsController->MakeFullScreenAdCustomData(adUnitId, placementName);
    } catch (...) {
        // Whoever waits for the show's end must still hear of it.
        _logger->LogError("Exception while building the custom data of an ad.", std::current_exception());
        EventSafeInvoker::SafeInvoke(_events.AdShowFailed, *_logger, AdInfo::Make(adUnitId, placementName));
        _monitors->AdLoadConsumed(adUnitId);
        return;
    }
    // Tracking starts just before the show, so it covers the ad from its first moment, and a show
    // refused above does not start it.
    _analyticsController->StartTrackingAppKilledDuringAd(adUnitId);
    IAdNetwork::Default().Show(_format, adUnitId, placementName, customData);
}

// An empty placement is passed on as no value, so subscribers need not tell an empty string from a
// missing one.
void MaxFullScreenAdProvider::InvokeAdEvent(const Event<AdInfoRef>& event, const AdNetworkAdInfo& adInfo) {
    EventSafeInvoker::SafeInvoke(event, *_logger,
                                 AdInfo::Make(adInfo.AdUnitIdentifier, adInfo.Placement.empty()
                                                                           ? std::nullopt
                                                                           : std::optional(adInfo.Placement)));
}

void MaxFullScreenAdProvider::OnAdClickedEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo) {
    _analyticsController->RegisterAdClicked(adUnitId);
    InvokeAdEvent(_events.AdClicked, adInfo);
}

// The loaded ad counts as used from the moment it is displayed, which is why OnAdHiddenEvent does
// not report it to the monitors again.
void MaxFullScreenAdProvider::OnAdDisplayedEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo) {
    _monitors->AdLoadConsumed(adUnitId);
    _analyticsController->RegisterAdDisplayed(adUnitId);
    InvokeAdEvent(_events.AdShown, adInfo);
}

// The raise can end a waiting load, so the analytics record the ad before it.
void MaxFullScreenAdProvider::OnAdLoadedEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo) {
    _analyticsController->RegisterAdLoaded(adUnitId, adInfo);
    _internalAdLoaded.Raise(adInfo);
}

void MaxFullScreenAdProvider::OnAdLoadFailedEvent(const std::string& adUnitId, const AdNetworkErrorInfo& errorInfo) {
    _analyticsController->RegisterAdLoadFailed(adUnitId, errorInfo);
    _internalAdLoadFailed.Raise(errorInfo);
}

// An ad that failed to display is used up as well, and the monitors learn this before subscribers
// do, who may react by loading again.
void MaxFullScreenAdProvider::OnAdDisplayFailed(const std::string& adUnitId, const AdNetworkErrorInfo&,
                                                const AdNetworkAdInfo& adInfo) {
    _monitors->AdLoadConsumed(adUnitId);
    _analyticsController->RegisterAdDisplayFailed(adUnitId);
    InvokeAdEvent(_events.AdShowFailed, adInfo);
}

void MaxFullScreenAdProvider::OnAdHiddenEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo) {
    _analyticsController->RegisterAdHidden(adUnitId, adInfo);
    InvokeAdEvent(_events.AdHidden, adInfo);
}

// For rewarded ads a subscriber's exception travels on to the code that raised the callback; for
// interstitials it is logged and stops here.
void MaxFullScreenAdProvider::OnAdRevenuePaid(const std::string&, const AdNetworkAdInfo& adInfo) {
    const AdRevenueData revenue = ApplovinMaxAdRevenue::CreateAdRevenueData(adInfo);
    if (_format == AdFormat::Rewarded)
        _events.AdRevenuePaid.Raise(revenue);
    else
        EventSafeInvoker::SafeInvoke(_events.AdRevenuePaid, *_logger, revenue);
}

// The provider interface is listed before MaxFullScreenAdProvider among the bases, so the events
// in *this are already built when the shared base binds its reference to them. In destruction the
// shared base goes first, while those events still exist.
ApplovinMaxInterstitialAdProvider::ApplovinMaxInterstitialAdProvider(
    std::shared_ptr<ILogger> logger, std::shared_ptr<IMaxInitializer> maxInitializer,
    std::shared_ptr<AdAnalytics> analyticsController, const std::vector<std::shared_ptr<IAdMonitor>>& adMonitors)
    : MaxFullScreenAdProvider(AdFormat::Interstitial, *this, logger, std::move(maxInitializer),
                              std::move(analyticsController),
                              std::make_unique<InterstitialAdMonitorBundle>(adMonitors, logger),
                              "Exception while loading an interstitial ad.") {}

// The logger is passed as a copy because two arguments use it and their evaluation order is not
// fixed; moving it into one could leave the monitor bundle with a null pointer.
ApplovinMaxRewardedAdProvider::ApplovinMaxRewardedAdProvider(std::shared_ptr<ILogger> logger,
                                                             std::shared_ptr<IMaxInitializer> maxInitializer,
                                                             std::shared_ptr<AdAnalytics> analyticsController,
                                                             const std::vector<std::shared_ptr<IAdMonitor>>& adMonitors)
    : MaxFullScreenAdProvider(
          AdFormat::Rewarded, *this, logger, std::move(maxInitializer), std::move(analyticsController),
          std::make_unique<RewardedAdMonitorBundle>(adMonitors, logger), "Exception while loading a rewarded ad.") {}

// Uses the same owner as the shared subscriptions, so this one ends together with them.
void ApplovinMaxRewardedAdProvider::SubscribeToExtraCallbacks(AdNetworkCallbacks& callbacks) {
    callbacks.ReceivedReward.Subscribe(&_subscriptions, this, &ApplovinMaxRewardedAdProvider::OnAdRewardReceivedEvent);
}

// The placement is worked out once, so the ad info and the reward agree on it, including when
// there is none.
void ApplovinMaxRewardedAdProvider::OnAdRewardReceivedEvent(const std::string&, const AdNetworkReward& reward,
                                                            const AdNetworkAdInfo& adInfo) {
    const std::optional<std::string> placement =
        adInfo.Placement.empty() ? std::nullopt : std::optional(adInfo.Placement);
    EventSafeInvoker::SafeInvoke(AdRewardEarned, *_logger, AdInfo::Make(adInfo.AdUnitIdentifier, placement),
                                 AdRewardRef(std::make_shared<AdReward>(reward.Label, reward.Amount, placement)));
}

} // namespace pitfold
