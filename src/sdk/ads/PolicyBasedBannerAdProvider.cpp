/*
 * Loads a banner on request and shows it once policies, provider and a loaded unit allow. LoadAd
 * waits for policy and connectivity, then runs the waterfall, whose chosen unit lands in
 * _loadedAdConfig, which showing, hiding, measuring and destroying all read. Provider results pass
 * through BannerAdEvents to the main thread, where a one-second tick watches availability and
 * wakes a pending show. LoadAd, HideAd and DestroyAd do nothing until InitializeAsync has
 * finished.
 */
#include "sdk/ads/PolicyBasedBannerAdProvider.h"

#include "core/async/Workers.h"
#include "sdk/ads/AdsAnalytics.h"
#include "sdk/config/ConfigHandle.h"

namespace pitfold {
namespace {

constexpr double CheckSeconds = 1;

} // namespace

BannerAdEvents::BannerAdEvents(std::shared_ptr<ITypedAdBlocker> adBlocker, IBannerAdProviderEvents& adProviderEvents,
                               std::shared_ptr<IGameClock> gameClock, std::shared_ptr<ILogger> logger,
                               CancellationToken quitToken)
    : _adBlocker(std::move(adBlocker)),
      _adProviderEvents(adProviderEvents),
      _gameClock(std::move(gameClock)),
      _logger(std::move(logger)),
      _quitToken(std::move(quitToken)) {}

void BannerAdEvents::Initialize() {
    _adProviderEvents.AdLoaded.Subscribe(this, [this](const AdInfoRef& adInfo) {
        // The ad info is captured by value because the action runs later, after the provider's
        // callback has returned. LoadedAd is set before AdLoaded is raised, so listeners run with
        // the flag's input already updated.
        PostLogged(this, _logger, [this, adInfo] {
            _adAvailability.LoadedAd = adInfo;
            AdLoaded.Raise(adInfo);
        });
    });
    _adProviderEvents.AdLoadFailed.Subscribe(this, [this](const AdInfoRef& adInfo) {
        PostLogged(this, _logger, [this, adInfo] { AdLoadFailed.Raise(adInfo); });
    });
    // Linked to the quit token, so the tick ends either when the game quits or when Deinitialize
    // cancels this source.
    _tickCancellationTokenSource = CancellationSource::Linked({_quitToken});
    _gameClock->ScheduleCallback(
        this, [this] { OnEverySecond(); }, TimeSpan::FromSeconds(CheckSeconds), _tickCancellationTokenSource.Token());
}

void BannerAdEvents::Deinitialize() {
    _adProviderEvents.AdLoaded.Unsubscribe(Owner(this));
    _adProviderEvents.AdLoadFailed.Unsubscribe(Owner(this));
    _tickCancellationTokenSource.Cancel();
}

void BannerAdEvents::OnEverySecond() {
    _adAvailability.IsAllowed = _adBlocker->CanShowAd();
    // The exchange stores the new flag and yields the previous one, so an event goes out only on a
    // change. A banner loaded 0.4 s after a tick is reported by the next one, 0.6 s later; a flag
    // that drops and returns between two ticks is not reported.
    if (_adAvailability.IsAvailable() != std::exchange(_adAvailability.WasAvailable, _adAvailability.IsAvailable()))
        AdAvailabilityChanged.Raise(_adAvailability.IsAvailable(), _adAvailability.LoadedAd);
}

PolicyBasedBannerAdProvider::PolicyBasedBannerAdProvider(
    std::shared_ptr<IBannerAdProvider> adProvider, std::shared_ptr<ConfigHandle<BannerWaterfallConfig>> waterfallConfig,
    std::shared_ptr<ITypedAdBlocker> adBlocker, std::shared_ptr<IGameClock> gameClock,
    std::shared_ptr<IConnectivity> connectivity, std::shared_ptr<ILogger> logger, CancellationToken quitToken)
    : AdBlocker(std::move(adBlocker)),
      _adStyle(waterfallConfig->Config().DefaultBannerStyle),
      _adProvider(std::move(adProvider)),
      _gameClock(std::move(gameClock)),
      _connectivity(std::move(connectivity)),
      _logger(std::move(logger)),
      _quitToken(std::move(quitToken)) {
    // The placement and style are read when a unit is requested, not when this lambda is made, so
    // each request carries their current values.
    AdWaterfall = std::make_shared<pitfold::AdWaterfall>(
        [this](std::string adUnitId) {
            return _adProvider->LoadAdAsync(std::move(adUnitId), _adLoadPlacementName, _adStyle);
        },
        WaterfallSourceOf(std::move(waterfallConfig)), LoggerFactory::Create<pitfold::AdWaterfall>(), _gameClock);
    _events = std::make_unique<BannerAdEvents>(AdBlocker, *_adProvider, _gameClock, _logger, _quitToken);
    // With no unit loaded there is nothing to restyle; the changed style then goes out with the
    // next load request.
    _adStyle.PropertyChanged.Subscribe(this, [this] {
        if (_loadedAdConfig) _adProvider->SetAdStyle(_loadedAdConfig->AdUnitId, _adStyle);
    });
}

// The provider is initialized before its events are subscribed to, and the flag is set last, so
// that LoadAd is ignored until the whole chain is in place.
Task<> PolicyBasedBannerAdProvider::InitializeAsync() {
    co_await _adProvider->InitializeAsync();
    _events->Initialize();
    _events->AdAvailabilityChanged.Subscribe(this, [this](bool available, const AdInfoRef&) {
        if (available && _adShowIsPending) ShowAd();
    });
    _isInitialized = true;
}

void PolicyBasedBannerAdProvider::LoadAd(const std::string& placementName) {
    if (!_isInitialized) return;
    Load(placementName);
}

Task<> PolicyBasedBannerAdProvider::Load(std::string placementName) {
    if (_loadCts) _loadCts->Cancel();
    _adLoadPlacementName = placementName;
    const CancellationSource source = CancellationSource::Linked({_quitToken});
    _loadCts = source;
    // Numbers this load, so that after its waits it can tell whether it is still the newest.
    const int load = ++_loadCount;
    try {
        // Checked before the first delay, so a load that is already permitted starts without
        // waiting. Cancelling during the delay leaves through the catch below and keeps the
        // earlier _loadedAdConfig.
        while (!(AdBlocker->CanPreloadAd() && _connectivity->IsInternetReachable()))
            co_await _gameClock->Delay(TimeSpan::FromSeconds(CheckSeconds), source.Token());
        _loadedAdConfig = co_await AdWaterfall->LoadAd(source.Token());
    } catch (const TaskCancelled&) {
        // A newer load took over.
    }
    // A newer load keeps its own source, so that a later one can still cancel it.
    if (load == _loadCount) _loadCts.reset();
}

// Unknown stands for "no obstacle" here, so it is the one reason that means available.
bool PolicyBasedBannerAdProvider::IsAdAvailable(AdUnavailableReason& reason) const {
    reason = UnavailableReason(_isInitialized, *AdBlocker, _loadedAdConfig, *AdWaterfall,
                               [this](const std::string& adUnitId) { return _adProvider->CanShowAd(adUnitId); });
    return reason == AdUnavailableReason::Unknown;
}

void PolicyBasedBannerAdProvider::ShowAd() {
    AdsAnalytics::UserTriesToShowAnAd(_adLoadPlacementName, "banner");
    AdUnavailableReason reason;
    if (IsAdAvailable(reason)) {
        AdsAnalytics::AdProviderShowRequest(_adLoadPlacementName, "banner");
        _adProvider->ShowAd(_loadedAdConfig->AdUnitId);
        return;
    }
    if (reason == AdUnavailableReason::RejectedByAdPolicy)
        _logger->LogWarning(
            "Ad cannot be shown due to ad policies. Banner will be shown automatically when ad policies "
            "allow it, unless you call HideAd() in the meantime.");
    // Set for every refusal, not only for a policy one: a show requested before initialization or
    // during a load is remembered too.
    _adShowIsPending = true;
}

void PolicyBasedBannerAdProvider::HideAd() {
    if (!_isInitialized) return;
    if (std::exchange(_adShowIsPending, false)) return;
    if (IsAdAvailable()) _adProvider->HideAd(_loadedAdConfig->AdUnitId);
}

void PolicyBasedBannerAdProvider::DestroyAd() {
    if (!_isInitialized) return;
    if (std::exchange(_adShowIsPending, false)) return;
    if (!_loadedAdConfig) return;
    // The unit id is needed for this call, so the config is reset only afterwards.
    _adProvider->DestroyAd(_loadedAdConfig->AdUnitId);
    _events->MarkAdAsUnloaded();
    _loadedAdConfig.reset();
}

// Without a loaded unit the rectangle is empty, which BannerSafeAreaHelper takes as no banner and
// leaves the safe area whole.
AdRect PolicyBasedBannerAdProvider::GetAdRect() const {
    return _isInitialized && _loadedAdConfig ? _adProvider->GetAdRect(_loadedAdConfig->AdUnitId) : AdRect{};
}

} // namespace pitfold
