/*
 * Plays a whole ad network on this machine, with timers for loads and scene cards for ads. A load
 * waits in Answer, which then marks the unit ready and raises Loaded, or raises LoadFailed. Show
 * uses up that readiness and passes on to ShowCard, which runs a card and raises the callbacks in
 * order. Banners are only records in a map, with a generation number that ties each pending answer
 * to the banner it was started for. Settings are shared by the whole class and read as each step
 * begins.
 */
#include "platform/ads/LocalAdNetwork.h"

#include "core/async/Wait.h"
#include "core/async/Workers.h"
#include "engine/audio/Audio.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/CanvasMetrics.h"
#include "platform/ads/HouseAdCard.h"

namespace pitfold {
namespace {

constexpr const char* NetworkName = "House";
constexpr const char* CardTemplate = "screens/ads/house_card";
/// A phone's standard banner, in density-independent units.
constexpr Vec2 BannerSize{320, 50};
constexpr int64_t NoFillCode = 204;
// Reported both for a show without a load and for a card that could not be made; the message tells
// them apart.
constexpr int64_t NotReadyCode = -24;

// Returned by reference, so that Default and SetDefault work on the same pointer.
std::shared_ptr<IAdNetwork>& Installed() {
    static std::shared_ptr<IAdNetwork> network;
    return network;
}

AdWaterfallInfo WaterfallOf(bool loaded, int64_t latency) {
    return {.Name = "house",
            .TestName = "control",
            .LatencyMillis = latency,
            .NetworkResponses = {{.NetworkName = NetworkName,
                                  .AdLoadState = loaded ? AdNetworkResponse::LoadState::AdLoaded
                                                        : AdNetworkResponse::LoadState::FailedToLoad,
                                  .LatencyMillis = latency,
                                  .Error = loaded ? "" : "No fill"}}};
}

} // namespace

IAdNetwork& IAdNetwork::Default() {
    std::shared_ptr<IAdNetwork>& network = Installed();
    // Made at first use, and again at the first use after SetDefault was given null.
    if (!network) network = std::make_shared<LocalAdNetwork>();
    return *network;
}

void IAdNetwork::SetDefault(std::shared_ptr<IAdNetwork> network) {
    // Lets go of the earlier network, so a reference got from Default before this must not be used
    // on the strength of it; ask again.
    Installed() = std::move(network);
}

void LocalAdNetwork::InitializeSdk(const std::vector<std::string>& adUnitIds) {
    InitializedAdUnitIds = adUnitIds;
    ++InitializeCount;
    const auto self = Shared(this);
    // Posted rather than raised here, because the interface promises to return before the network
    // is ready.
    PostToMain([self] { self->SdkInitialized.Raise(Json::Object({{"consentFlowUserGeography", "unknown"}})); });
}

bool LocalAdNetwork::IsReady(AdFormat format, const std::string& adUnitId) {
    return _ready.contains({format, adUnitId});
}

void LocalAdNetwork::SetAdExtraParameter(AdFormat, const std::string& adUnitId, const std::string& key,
                                         const std::string& value) {
    // Shares the map with the network-wide parameters; the prefix keeps units apart, so key "k" of
    // unit "u" is stored as "u/k".
    ExtraParameters[adUnitId + "/" + key] = value;
}

void LocalAdNetwork::Load(AdFormat format, const std::string& adUnitId) {
    // The last argument matters only to banners, whose generations start at 1.
    Answer(format, adUnitId, 0);
}

AdNetworkAdInfo LocalAdNetwork::InfoFor(const std::string& adUnitId, std::string placement) const {
    // House ads earn nothing.
    return {.AdUnitIdentifier = adUnitId,
            .Placement = std::move(placement),
            .NetworkName = NetworkName,
            .Revenue = 0,
            .RevenuePrecision = "exact",
            .WaterfallInfo = WaterfallOf(true, int64_t(Settings.AnswerSeconds * 1000))};
}

// Takes the unit by value, since the coroutine outlives the caller's string.
Task<> LocalAdNetwork::Answer(AdFormat format, std::string adUnitId, int banner) {
    // A copy, so that settings changed during the wait do not alter an answer already under way.
    const LocalAdNetworkSettings settings = Settings;
    if (settings.Behaviour == AdNetworkBehaviour::Silent) co_return;
    const double seconds =
        settings.Behaviour == AdNetworkBehaviour::Slow ? settings.SlowSeconds : settings.AnswerSeconds;
    co_await WaitRealSeconds(seconds);
    // A banner destroyed meanwhile has nothing to report.
    if (format == AdFormat::Banner && _bannerGenerations[adUnitId] != banner) co_return;
    const int64_t latency = int64_t(seconds * 1000);
    if (settings.Behaviour == AdNetworkBehaviour::Fail) {
        Callbacks(format).LoadFailed.Raise(
            adUnitId,
            AdNetworkErrorInfo{.Code = NoFillCode, .Message = "No fill", .WaterfallInfo = WaterfallOf(false, latency)});
        co_return;
    }
    // Readiness is recorded before Loaded is raised, so a listener may show the ad from inside the
    // callback.
    if (format == AdFormat::Banner)
        _banners[adUnitId].IsLoaded = true;
    else
        _ready.insert({format, adUnitId});
    AdNetworkAdInfo info = InfoFor(adUnitId, {});
    // InfoFor assumes the normal delay; this puts in the real one. A slow load of 40 seconds
    // reports 40000 ms, not 1000.
    info.WaterfallInfo = WaterfallOf(true, latency);
    Callbacks(format).Loaded.Raise(adUnitId, info);
}

void LocalAdNetwork::Show(AdFormat format, const std::string& adUnitId, const std::string& placement,
                          const std::string& customData) {
    LastCustomData = customData;
    const AdNetworkAdInfo info = InfoFor(adUnitId, placement);
    // Each load pays for one show: erase returns 0 when the unit was not ready. The failure is
    // posted, so that it comes after Show has returned.
    if (!_ready.erase({format, adUnitId})) {
        const auto self = Shared(this);
        PostToMain([self, format, adUnitId, info] {
            self->Callbacks(format).DisplayFailed.Raise(
                adUnitId, AdNetworkErrorInfo{.Code = NotReadyCode, .Message = "Ad not ready"}, info);
        });
        return;
    }
    ShowCard(format, adUnitId, info);
}

Task<> LocalAdNetwork::ShowCard(AdFormat format, std::string adUnitId, AdNetworkAdInfo info) {
    AdNetworkCallbacks& callbacks = Callbacks(format);
    Ref<HouseAdCard> card;
    try {
        card = Prefab<HouseAdCard>(std::string(CardTemplate)).Instantiate();
        Scenes::KeepAcrossLoads(card->GetNode());
    } catch (const std::exception& error) {
        // The load is already spent here, so the unit must be loaded again before another try.
        callbacks.DisplayFailed.Raise(adUnitId, AdNetworkErrorInfo{.Code = NotReadyCode, .Message = error.what()},
                                      info);
        co_return;
    }
    card->Clicked.Subscribe(card.Get(), [&callbacks, adUnitId, info] { callbacks.Clicked.Raise(adUnitId, info); });
    const std::vector<HouseAdCard::Content>& contents = HouseAdCard::Contents();
    // The count runs across formats and wraps: with six contents, the seventh card shows the first
    // again. A card that fails to appear does not advance it.
    const Task<> closed = card->Run(contents[size_t(_cardsShown++) % contents.size()], Settings.CloseAfterSeconds);
    // As a phone's ad does, the card takes the sound from the game; the game takes it back when the ad is hidden.
    Audio::Interrupt();
    callbacks.Displayed.Raise(adUnitId, info);
    callbacks.RevenuePaid.Raise(adUnitId, info);
    co_await closed;
    // The wait also ends when something else destroyed the card, and then there is nothing left to
    // destroy.
    if (card) card->GetNode()->Destroy();
    // Comes before Hidden, so a listener that settles up on Hidden already knows of the reward. It
    // is raised however the card ended, with an amount of 0.
    if (format == AdFormat::Rewarded) callbacks.ReceivedReward.Raise(adUnitId, AdNetworkReward{"coins", 0}, info);
    callbacks.Hidden.Raise(adUnitId, info);
}

void LocalAdNetwork::CreateBanner(const std::string& adUnitId, AdNetworkBannerPosition position) {
    _banners[adUnitId] = {.Position = position};
    // An answer still pending for an earlier banner is dropped. If a unit gets 1, is destroyed and
    // gets 2, the answer carrying 1 no longer matches.
    const int generation = _bannerGenerations[adUnitId] = ++_bannerGeneration;
    Answer(AdFormat::Banner, adUnitId, generation);
}

void LocalAdNetwork::SetBannerPlacement(const std::string& adUnitId, const std::string& placement) {
    _banners[adUnitId].Placement = placement;
}

void LocalAdNetwork::SetBannerCustomData(const std::string& adUnitId, const std::string& customData) {
    _banners[adUnitId].CustomData = customData;
    LastCustomData = customData;
}

void LocalAdNetwork::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    _banners[adUnitId].Background = color;
}

void LocalAdNetwork::UpdateBannerPosition(const std::string& adUnitId, AdNetworkBannerPosition position) {
    _banners[adUnitId].Position = position;
}

void LocalAdNetwork::ShowBanner(const std::string& adUnitId) {
    // Only a flag: GetBannerLayout does not look at it, so a hidden banner that has loaded still
    // has a layout.
    _banners[adUnitId].IsShown = true;
}

void LocalAdNetwork::HideBanner(const std::string& adUnitId) {
    _banners[adUnitId].IsShown = false;
}

void LocalAdNetwork::DestroyBanner(const std::string& adUnitId) {
    _banners.erase(adUnitId);
    // Answer then reads 0 for this unit, which matches no banner that was created.
    _bannerGenerations.erase(adUnitId);
}

Rect LocalAdNetwork::GetBannerLayout(const std::string& adUnitId) {
    const auto banner = _banners.find(adUnitId);
    // An empty rectangle stands for a banner that is unknown or not loaded yet.
    if (banner == _banners.end() || !banner->second.IsLoaded) return {};
    const Vec2 screen = CanvasMetrics::ScreenSize() / ScreenDensity();
    const float y = banner->second.Position == AdNetworkBannerPosition::TopCenter ? 0 : screen.y - BannerSize.y;
    // Centred across the screen: on 1080 by 1920 at density 1, a bottom banner gets x 380 and y
    // 1870.
    return {(screen.x - BannerSize.x) / 2, y, BannerSize.x, BannerSize.y};
}

} // namespace pitfold
