/*
 * Keeps a rewarded or interstitial ad preloaded, decides whether it may be shown, and relays the
 * provider's events to the main thread. After initialization a background task waits for policy
 * and connectivity and runs the waterfall; the provider's hidden and show-failed events then run
 * it again. The chosen unit waits in _loadedAdConfig until ShowAd takes it. FullScreenAdEvents
 * tracks the loaded ad separately, from the provider's events, and reports changes of availability
 * once a second.
 */
#include "sdk/ads/PolicyBasedFullScreenAds.h"

#include "core/async/Workers.h"
#include "sdk/ads/AdsAnalytics.h"

namespace pitfold {
namespace {

constexpr double CheckSeconds = 1;

} // namespace

// The first obstacle wins: with the module not initialized and the policy refusing as well, the
// answer is ModuleNotInitialized. The provider is asked last, because canShow needs the id of a
// loaded unit.
AdUnavailableReason UnavailableReason(bool isInitialized, const ITypedAdBlocker& blocker,
                                      const std::optional<AdPlacementConfig>& loaded, const IAdWaterfall& waterfall,
                                      const std::function<bool(const std::string&)>& canShow) {
    if (!isInitialized) return AdUnavailableReason::ModuleNotInitialized;
    if (!blocker.CanShowAd()) return AdUnavailableReason::RejectedByAdPolicy;
    if (!loaded) return waterfall.IsInProgress() ? AdUnavailableReason::AdLoading : AdUnavailableReason::AdNotLoaded;
    if (!canShow(loaded->AdUnitId)) return AdUnavailableReason::RejectedByAdProvider;
    return AdUnavailableReason::Unknown;
}

void PostLogged(const Object* owner, std::shared_ptr<ILogger> logger, Action action) {
    // Logger and action are moved into the posted closure, since the caller's stack is gone when
    // it runs.
    PostToMain(Guard(owner, [logger = std::move(logger), action = std::move(action)] {
        try {
            // Caught inside the posted action, so a throwing listener ends up in the log and not
            // in the code that runs main-thread work.
            action();
        } catch (...) {
            logger->LogError(std::current_exception());
        }
    }));
}

FullScreenAdEvents::FullScreenAdEvents(std::shared_ptr<ITypedAdBlocker> adBlocker,
                                       IFullScreenAdProvider& adProviderEvents, std::shared_ptr<IGameClock> gameClock,
                                       std::shared_ptr<ILogger> logger, CancellationToken quitToken)
    : _adBlocker(std::move(adBlocker)),
      _adProviderEvents(adProviderEvents),
      _gameClock(std::move(gameClock)),
      _logger(std::move(logger)),
      _quitToken(std::move(quitToken)) {}

void FullScreenAdEvents::Initialize() {
    IInterstitialAdProviderEvents& provider = _adProviderEvents.Events();
    provider.AdLoaded.Subscribe(this, [this](const AdInfoRef& adInfo) {
        PostLogged(this, _logger, [this, adInfo] { _adAvailability.LoadedAd = adInfo; });
    });
    provider.AdShown.Subscribe(this, [this](const AdInfoRef& adInfo) {
        PostLogged(this, _logger, [this, adInfo] {
            // A shown ad is used up, so the flag's input is cleared before listeners run; a failed
            // show is treated the same way.
            _adAvailability.LoadedAd = nullptr;
            AdShown.Raise(adInfo);
        });
    });
    provider.AdShowFailed.Subscribe(this, [this](const AdInfoRef& adInfo) {
        PostLogged(this, _logger, [this, adInfo] {
            _adAvailability.LoadedAd = nullptr;
            AdShowFailed.Raise(adInfo);
        });
    });
    // Leaves LoadedAd alone, as AdShown has already cleared it.
    provider.AdHidden.Subscribe(this, [this](const AdInfoRef& adInfo) {
        PostLogged(this, _logger, [this, adInfo] { AdHidden.Raise(adInfo); });
    });
    // Subscribed for every full-screen provider, interstitial ones included; the relay makes no
    // distinction between formats.
    _adProviderEvents.AdRewardEarned().Subscribe(this, [this](const AdInfoRef& adInfo, const AdRewardRef& reward) {
        PostLogged(this, _logger, [this, adInfo, reward] { AdRewardEarned.Raise(adInfo, reward); });
    });
    _tickCancellationTokenSource = CancellationSource::Linked({_quitToken});
    _gameClock->ScheduleCallback(
        this, [this] { OnEverySecond(); }, TimeSpan::FromSeconds(CheckSeconds), _tickCancellationTokenSource.Token());
}

void FullScreenAdEvents::Deinitialize() {
    IInterstitialAdProviderEvents& provider = _adProviderEvents.Events();
    // The events have different argument types, so they are gathered through their common base to
    // be unsubscribed in one loop.
    for (EventBase* event :
         std::initializer_list<EventBase*>{&provider.AdLoaded, &provider.AdShown, &provider.AdShowFailed,
                                           &provider.AdHidden, &_adProviderEvents.AdRewardEarned()})
        event->Unsubscribe(Owner(this));
    _tickCancellationTokenSource.Cancel();
}

void FullScreenAdEvents::OnEverySecond() {
    _adAvailability.IsAllowed = _adBlocker->CanShowAd();
    // Raised only when the flag differs from the last tick. The ad comes first here, whereas the
    // banner event passes the flag first.
    if (_adAvailability.IsAvailable() != std::exchange(_adAvailability.WasAvailable, _adAvailability.IsAvailable()))
        AdAvailabilityChanged.Raise(_adAvailability.LoadedAd, _adAvailability.IsAvailable());
}

PolicyBasedFullScreenAds::PolicyBasedFullScreenAds(std::shared_ptr<IFullScreenAdProvider> adProvider,
                                                   std::shared_ptr<IWaterfallConfigSource> waterfallConfig,
                                                   std::shared_ptr<ITypedAdBlocker> adBlocker,
                                                   std::shared_ptr<IGameClock> gameClock,
                                                   std::shared_ptr<IConnectivity> connectivity,
                                                   std::shared_ptr<ILogger> logger, CancellationToken quitToken)
    : AdBlocker(std::move(adBlocker)),
      _adProvider(std::move(adProvider)),
      _gameClock(std::move(gameClock)),
      _connectivity(std::move(connectivity)),
      _logger(std::move(logger)),
      _quitToken(std::move(quitToken)) {
    IFullScreenAdProvider* provider = _adProvider.get();
    AdWaterfall = std::make_shared<pitfold::AdWaterfall>(
        [provider](std::string adUnitId) { return provider->LoadAdAsync(std::move(adUnitId)); },
        std::move(waterfallConfig), _logger, _gameClock);
    // The provider is dereferenced here, so it must not be null.
    _events = std::make_unique<FullScreenAdEvents>(AdBlocker, *_adProvider, _gameClock, _logger, _quitToken);
}

Task<> PolicyBasedFullScreenAds::InitializeAsync() {
    co_await _adProvider->InitializeAsync();
    _events->Initialize();
    // Not awaited: initialization completes without waiting for policies, connectivity or the
    // first ad.
    StartAdPreloading();
    _isInitialized = true;
}

// Tests the condition before the first delay, so one that already holds costs no wait. Otherwise
// it is tested again every second until it holds or the quit token cancels the delay.
Task<> PolicyBasedFullScreenAds::WaitUntil(std::function<bool()> condition) {
    while (!condition())
        co_await _gameClock->Delay(TimeSpan::FromSeconds(CheckSeconds), _quitToken);
}

Task<> PolicyBasedFullScreenAds::StartAdPreloading() {
    // The preload policy is checked only here. Later loads go straight to RunWaterfall, which
    // waits for connectivity alone.
    co_await WaitUntil([this] { return AdBlocker->CanPreloadAd() && _connectivity->IsInternetReachable(); });
    IInterstitialAdProviderEvents& provider = _adProvider->Events();
    // The next load starts as soon as the shown ad has gone, or could not be shown.
    provider.AdShowFailed.Subscribe(this, [this] { RunWaterfall(); });
    provider.AdHidden.Subscribe(this, [this] { RunWaterfall(); });
    // The first load comes after the subscriptions, so the hidden or failed event of the very
    // first ad already triggers the next load.
    co_await RunWaterfall();
}

// Connectivity is awaited on every run, because it may have been lost while the previous ad was on
// screen.
Task<> PolicyBasedFullScreenAds::RunWaterfall() {
    co_await WaitUntil([this] { return _connectivity->IsInternetReachable(); });
    _loadedAdConfig = co_await AdWaterfall->LoadAd(_quitToken);
}

bool PolicyBasedFullScreenAds::IsAdAvailable() const {
    AdUnavailableReason reason;
    return IsAdAvailable(reason);
}

bool PolicyBasedFullScreenAds::IsAdAvailable(AdUnavailableReason& reason) const {
    reason = UnavailableReason(_isInitialized, *AdBlocker, _loadedAdConfig, *AdWaterfall,
                               [this](const std::string& adUnitId) { return _adProvider->CanShowAd(adUnitId); });
    return reason == AdUnavailableReason::Unknown;
}

// The config is dereferenced only after IsAdAvailable has confirmed that a unit is loaded.
bool PolicyBasedFullScreenAds::IsHighValueAdAvailable() const {
    return IsAdAvailable() && _loadedAdConfig->IsHighValue;
}

void PolicyBasedFullScreenAds::ShowAd(const std::string& placementName) {
    const std::string typeName = _adProvider->AnalyticsAdTypeName();
    AdsAnalytics::UserTriesToShowAnAd(placementName, typeName);
    AdUnavailableReason reason;
    if (IsAdAvailable(reason)) {
        // The unit is taken out before the provider is called, so a second ShowAd cannot use it
        // again and is refused until a new load delivers one.
        const std::string adUnitId = std::exchange(_loadedAdConfig, std::nullopt)->AdUnitId;
        AdsAnalytics::AdProviderShowRequest(placementName, typeName);
        _logger->LogTrace("Requesting ShowAd from the Ad Provider. Ad Id:" + adUnitId);
        _adProvider->ShowAd(adUnitId, placementName);
        return;
    }
    AdsAnalytics::AdShowFailed(placementName, reason, typeName);
    _logger->LogError(fmt::format("Ad show failed: {}", EnumName(reason)));
    // Raised directly on the relay, within this call, and not on the provider's event. A refused
    // show therefore starts no new load, and a unit that is loaded but not allowed stays for a
    // later try. Without a unit the ad id is empty.
    _events->TriggerShowFailedEvent(
        AdInfo::Make(_loadedAdConfig ? _loadedAdConfig->AdUnitId : std::string(), placementName));
}

} // namespace pitfold
