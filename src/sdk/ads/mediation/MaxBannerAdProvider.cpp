/*
 * Creates, shows, styles and destroys banners at the ad network, keeping an entry in
 * _createdBanners for those that exist. A load runs from LoadAdAsync through AwaitLoadAnswer,
 * which lets TryLoadAd create the banner, waits for the network's callback and then asks the
 * monitors to judge the ad. The callbacks reach that wait through _internalAdLoaded and
 * _internalAdLoadFailed, so InitializeAsync has to connect them before the first load. ShowAd,
 * HideAd and SetAdStyle throw for a unit without an entry, while DestroyAd, GetAdStyle and
 * GetAdRect accept one.
 */
#include "sdk/ads/mediation/MaxBannerAdProvider.h"

#include "engine/ui/CanvasMetrics.h"
#include "sdk/ads/mediation/EventSafeInvoker.h"

namespace pitfold {

// The logger is copied into its member rather than moved, because the monitor bundle is still to
// be built from the same parameter.
ApplovinMaxBannerAdProvider::ApplovinMaxBannerAdProvider(std::shared_ptr<ILogger> logger,
                                                         std::shared_ptr<IMaxInitializer> maxInitializer,
                                                         std::shared_ptr<AdAnalytics> analyticsController,
                                                         const std::vector<std::shared_ptr<IAdMonitor>>& adMonitors)
    : _logger(logger),
      _maxInitializer(std::move(maxInitializer)),
      _analyticsController(std::move(analyticsController)),
      _bannerAdMonitor(adMonitors, logger) {}

AdNetworkBannerPosition ApplovinMaxBannerAdProvider::GetMaxBannerPosition(BannerPosition position) {
    return position == BannerPosition::Top ? AdNetworkBannerPosition::TopCenter : AdNetworkBannerPosition::BottomCenter;
}

// The callbacks are connected before the first co_await, so none is missed while the monitors, the
// analytics and the network start up.
Task<> ApplovinMaxBannerAdProvider::InitializeAsync() {
    AdNetworkCallbacks& callbacks = IAdNetwork::Default().Callbacks(AdFormat::Banner);
    callbacks.Clicked.Subscribe(&_subscriptions, this, &ApplovinMaxBannerAdProvider::OnAdClickedEvent);
    callbacks.LoadFailed.Subscribe(&_subscriptions, this, &ApplovinMaxBannerAdProvider::OnAdLoadFailedEvent);
    callbacks.Loaded.Subscribe(&_subscriptions, this, &ApplovinMaxBannerAdProvider::OnAdLoadedEvent);
    _analyticsController->CustomBannerDataInvalidated().Subscribe(
        &_subscriptions, this, &ApplovinMaxBannerAdProvider::UpdateAllCustomBannerData);
    co_await _bannerAdMonitor.Initialize();
    co_await _analyticsController->Initialize();
    co_await _maxInitializer->Initialize();
}

// On failure the entry and the network's banner are gone before AdLoadFailed is raised, so a
// subscriber may ask for the same unit again from its handler. The erase finds nothing when
// TryLoadAd has already cleaned up, and then the banner is not destroyed a second time.
Task<bool> ApplovinMaxBannerAdProvider::LoadAdAsync(std::string adUnitId, std::string placementName,
                                                    BannerStyle style) {
    const AdInfoRef info = AdInfo::Make(adUnitId, placementName);
    if (co_await DoLoadAsync(adUnitId, placementName, style)) {
        EventSafeInvoker::SafeInvoke(AdLoaded, *_logger, info);
        co_return true;
    }
    _bannerAdMonitor.AdLoadConsumed(adUnitId);
    // A banner left behind would make the waterfall's next try of this unit fail by itself.
    if (_createdBanners.erase(adUnitId)) IAdNetwork::Default().DestroyBanner(adUnitId);
    EventSafeInvoker::SafeInvoke(AdLoadFailed, *_logger, info);
    co_return false;
}

// The lambdas hold copies of the arguments because they run after this function has returned its
// task. They also hold the bare this pointer, so the provider has to outlive the load.
Task<bool> ApplovinMaxBannerAdProvider::DoLoadAsync(std::string adUnitId, std::string placementName,
                                                    BannerStyle style) {
    return AwaitLoadAnswer(
        &_internalAdLoaded, &_internalAdLoadFailed,
        [this, adUnitId, placementName, style] { return TryLoadAd(adUnitId, placementName, style); },
        [this, adUnitId] { return _bannerAdMonitor.ValidateAdLoadAsync(adUnitId); });
}

// True means only that the banner was requested; whether it loaded is told later by a callback. An
// exception from BeforeAdLoadAsync goes on to the caller, while one from the steps inside the try
// is logged and becomes false. A unit that still has a banner takes that second path too, and its
// banner is removed.
Task<bool> ApplovinMaxBannerAdProvider::TryLoadAd(std::string adUnitId, std::string placementName, BannerStyle style) {
    co_await _bannerAdMonitor.BeforeAdLoadAsync(adUnitId, style);
    IAdNetwork& network = IAdNetwork::Default();
    try {
        _analyticsController->RegisterAdLoadStarted(adUnitId);
        if (_createdBanners.contains(adUnitId))
            throw std::logic_error("An item with the same key has already been added. Key: " + adUnitId);
        network.CreateBanner(adUnitId, GetMaxBannerPosition(style.Position()));
        network.SetAdExtraParameter(AdFormat::Banner, adUnitId, "adaptive_banner", "true");
        network.SetAdExtraParameter(AdFormat::Banner, adUnitId, "disable_auto_retries", "true");
        // The entry has to exist before SetAdStyle, which looks it up through Entry() and would
        // throw without it.
        _createdBanners.emplace(adUnitId,
                                BannerInfo{.BannerStyle = style, .IsShown = false, .PlacementName = placementName});
        SetAdStyle(adUnitId, style);
        network.SetBannerPlacement(adUnitId, placementName);
        UpdateCustomBannerData(adUnitId, placementName);
    } catch (...) {
        _logger->LogError("Exception while loading a banner ad.", std::current_exception());
        _createdBanners.erase(adUnitId);
        network.DestroyBanner(adUnitId);
        co_return false;
    }
    co_return true;
}

// The reference points into the map and stays valid until this unit is erased; adding other units
// does not disturb it.
BannerInfo& ApplovinMaxBannerAdProvider::Entry(const std::string& adUnitId) {
    const auto found = _createdBanners.find(adUnitId);
    if (found == _createdBanners.end())
        throw std::out_of_range("The given key '" + adUnitId + "' was not present in the dictionary.");
    return found->second;
}

// The lookup comes first, so an unknown unit throws before the network is called. GetAdRect relies
// on the flag set here.
void ApplovinMaxBannerAdProvider::ShowAd(const std::string& adId) {
    Entry(adId).IsShown = true;
    IAdNetwork::Default().ShowBanner(adId);
}

void ApplovinMaxBannerAdProvider::HideAd(const std::string& adId) {
    Entry(adId).IsShown = false;
    IAdNetwork::Default().HideBanner(adId);
}

void ApplovinMaxBannerAdProvider::DestroyAd(const std::string& adId) {
    _bannerAdMonitor.AdLoadConsumed(adId);
    _createdBanners.erase(adId);
    IAdNetwork::Default().DestroyBanner(adId);
}

// Returns a copy, or null for an unknown unit. A later SetAdStyle does not change a style already
// handed out.
std::shared_ptr<const IReadOnlyBannerStyle> ApplovinMaxBannerAdProvider::GetAdStyle(const std::string& adId) {
    const auto found = _createdBanners.find(adId);
    return found == _createdBanners.end() ? nullptr : std::make_shared<BannerStyle>(found->second.BannerStyle);
}

// The stored style is replaced first, so GetAdStyle reports the new one; of its values, the colour
// and the position are sent to the network.
void ApplovinMaxBannerAdProvider::SetAdStyle(const std::string& adId, const IReadOnlyBannerStyle& style) {
    Entry(adId).BannerStyle = BannerStyle(style);
    IAdNetwork& network = IAdNetwork::Default();
    network.SetBannerBackgroundColor(adId, style.BackgroundColor());
    network.UpdateBannerPosition(adId, GetMaxBannerPosition(style.Position()));
}

// Scales the network's layout by the screen density and measures y from the opposite edge of the
// screen. With density 2, screen height 2000 and a layout of x 0, y 10, width 320, height 50, y
// becomes 2000 - 20 - 100 = 1880 and the size 640 by 100. A unit that is unknown, hidden or has a
// layout of practically no size gives an empty rectangle.
AdRect ApplovinMaxBannerAdProvider::GetAdRect(const std::string& adId) {
    constexpr float NoArea = 1e-10f;
    const auto found = _createdBanners.find(adId);
    if (found == _createdBanners.end() || !found->second.IsShown) return {};
    IAdNetwork& network = IAdNetwork::Default();
    const Rect layout = network.GetBannerLayout(adId);
    if (layout.width * layout.width + layout.height * layout.height < NoArea) return {};
    const double density = network.ScreenDensity();
    const double screenHeight = CanvasMetrics::ScreenSize().y;
    const auto round = [](double value) { return int(std::nearbyint(value)); };
    return {round(layout.x * density), round(screenHeight - layout.y * density - layout.height * density),
            round(layout.width * density), round(layout.height * density)};
}

void ApplovinMaxBannerAdProvider::UpdateCustomBannerData(const std::string& adUnitId,
                                                         const std::string& placementName) {
    IAdNetwork::Default().SetBannerCustomData(adUnitId,
                                              _analyticsController->MakeBannerAdCustomData(adUnitId, placementName));
}

void ApplovinMaxBannerAdProvider::UpdateAllCustomBannerData() {
    for (const auto& [adUnitId, banner] : _createdBanners)
        UpdateCustomBannerData(adUnitId, banner.PlacementName);
}

// The placement comes from the entry, so a click reported after the banner was destroyed is still
// passed on, only without a placement.
void ApplovinMaxBannerAdProvider::OnAdClickedEvent(const std::string& adUnitId, const AdNetworkAdInfo&) {
    const auto found = _createdBanners.find(adUnitId);
    EventSafeInvoker::SafeInvoke(AdClicked, *_logger,
                                 AdInfo::Make(adUnitId, found == _createdBanners.end()
                                                            ? std::nullopt
                                                            : std::optional(found->second.PlacementName)));
}

// The analytics are told first, so a load woken by the raise finds them up to date. With no load
// waiting, the callback ends at the analytics.
void ApplovinMaxBannerAdProvider::OnAdLoadedEvent(const std::string& adUnitId, const AdNetworkAdInfo& adInfo) {
    _analyticsController->RegisterAdLoaded(adUnitId, adInfo);
    _internalAdLoaded.Raise(adInfo);
}

void ApplovinMaxBannerAdProvider::OnAdLoadFailedEvent(const std::string& adUnitId,
                                                      const AdNetworkErrorInfo& errorInfo) {
    _analyticsController->RegisterAdLoadFailed(adUnitId, errorInfo);
    _internalAdLoadFailed.Raise(errorInfo);
}

} // namespace pitfold
