/*
 * Stands in for an ad network with pages and a strip built from templates. A load goes through
 * SimulateAdLoad, which either waits or asks the tester, and its outcome is raised as a loaded or
 * failed event. Showing a full-screen ad uses up the load and opens a page, whose buttons raise
 * events that the provider turns into its own hidden, failed and reward events. The banner
 * provider instead keeps one strip that it switches on and off, and needs InitializeAsync before
 * its first load.
 */
#include "sdk/ads/placeholder/DummyAds.h"

#include "core/async/Wait.h"
#include "core/text/Text.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "sdk/ads/placeholder/LoadAdPrompt.h"
#include "sdk/config/TypedConfig.h"

namespace pitfold {

REGISTER_EXTENSION(IServiceModule, DummyAdsServiceProvider);
REGISTER_TYPE(DummyInterstitialAd);
REGISTER_HANDLER(DummyInterstitialAd, OnCloseClicked);
REGISTER_HANDLER(DummyInterstitialAd, OnFailToShowClicked);
REGISTER_TYPE(DummyRewardedAd);
REGISTER_HANDLER(DummyRewardedAd, OnGrantRewardClicked);
REGISTER_TYPE(DummyBannerAd);

namespace {

constexpr const char* InterstitialTemplate = "TarvoDummyAds/InterstitialAd";
constexpr const char* RewardedTemplate = "TarvoDummyAds/RewardedAd";
constexpr const char* BannerTemplate = "TarvoDummyAds/BannerAd";

// A template without this node, or without a text input on it, is passed over, so the page still
// works with fields left out.
void SetField(Ref<Node> page, std::string_view name, std::string text) {
    if (const Ref<Node> field = page->Find(name))
        if (const Ref<TextInput> input = field->Get<TextInput>()) input->SetTextWithoutNotify(std::move(text));
}

// A missing field reads as empty text, the same as one left blank.
std::string FieldText(Ref<Node> page, std::string_view name) {
    const Ref<Node> field = page->Find(name);
    const Ref<TextInput> input = field ? field->Get<TextInput>() : Ref<TextInput>();
    return input ? input->GetText() : std::string();
}

/// Holds the "page" element inside the safe area.
void KeepInSafeArea(Ref<Node> root) {
    const Ref<Node> page = root->Find("page");
    const Ref<RectTransform> rect = page ? page->Get<RectTransform>() : Ref<RectTransform>();
    if (!rect) return;
    // Safe area and screen size are in screen pixels, while offsets are in canvas units, hence the
    // division by the factor. A factor of zero falls back to a scale of 1.
    const float factor = Canvas::ScaleFactor();
    const float scale = factor > 0 ? 1 / factor : 1;
    const Rect safe = Canvas::SafeArea();
    const Vec2 screen = Canvas::ScreenSize();
    // With a factor of 2, a screen 2000 high and a safe area from 100 to 1900, the lower offset is
    // 100 / 2 = 50 and the upper one -(2000 - 1900) / 2 = -50.
    rect->SetOffsets(Vec2(safe.x, safe.y) * scale,
                     -Vec2(screen.x - (safe.x + safe.width), screen.y - (safe.y + safe.height)) * scale);
}

} // namespace

void DummyAdsConfig::Describe(Fields& fields) {
    fields("ShowAdPrompts", ShowAdPrompts);
    fields("BannerLoadDurationInSeconds", BannerLoadDurationInSeconds);
    fields("InterstitialLoadDurationInSeconds", InterstitialLoadDurationInSeconds);
    fields("RewardedLoadDurationInSeconds", RewardedLoadDurationInSeconds);
}

// The member pointer picks the format's duration getter, which turns negative values into 0. The
// config is copied first, so a change during the wait does not touch this load. Only the prompt
// can give false; the plain wait ends in true.
Task<bool> SimulateAdLoad(std::string adUnitId, std::string formatName, double (DummyAdsConfig::*duration)() const) {
    const DummyAdsConfig config = TypedConfig::GetHandleOrDefaults<DummyAdsConfig>()->Config();
    const double seconds = (config.*duration)();
    if (config.ShowAdPrompts) co_return co_await LoadAdPromptContainer::Show(adUnitId, formatName, seconds);
    co_await WaitRealSeconds(seconds);
    co_return true;
}

void DummyInterstitialAd::OnEnable() {
    KeepInSafeArea(GetNode());
}

void DummyInterstitialAd::SetAdInfo(AdInfoRef adInfo) {
    _adInfo = std::move(adInfo);
    SetField(GetNode(), "placement-name-field", _adInfo->PlacementName().value_or(""));
    SetField(GetNode(), "ad-unit-id-field", _adInfo->AdUnitId());
}

// On a rewarded page the provider's Show may already have destroyed the node while Closed was
// being raised, so the state is checked first.
void DummyInterstitialAd::DestroyPage() {
    if (!GetNode()->IsBeingDestroyed()) GetNode()->Destroy();
}

void DummyInterstitialAd::OnCloseClicked() {
    // Raised before the page goes, because the handlers still read its ad info and reward.
    Closed.Raise();
    DestroyPage();
}

void DummyInterstitialAd::OnFailToShowClicked() {
    FailedToShow.Raise();
    // The rewarded page closes as well; by then nobody listens.
    if (dynamic_cast<DummyRewardedAd*>(this))
        OnCloseClicked();
    else
        DestroyPage();
}

void DummyRewardedAd::OnEnable() {
    DummyInterstitialAd::OnEnable();
}

void DummyRewardedAd::OnGrantRewardClicked() {
    // Text that does not parse as a whole number grants an amount of 0; the reward itself is still
    // made.
    const std::optional<int> amount = Text::ParseInt(FieldText(GetNode(), "amount-field"));
    // Must be set before OnCloseClicked: the Closed handler takes a reward that is present as
    // earned, and a plain close leaves it null.
    _reward = std::make_shared<AdReward>(FieldText(GetNode(), "reward-name-field"), amount.value_or(0),
                                         _adInfo ? _adInfo->PlacementName() : std::nullopt);
    OnCloseClicked();
}

void DummyBannerAd::OnEnable() {
    if (const Ref<Node> banner = GetNode()->Find("banner"))
        if (const Ref<Button> button = banner->Get<Button>())
            button->OnClick.Subscribe(WhileEnabled(), [this] { BannerClicked.Raise(); });
    if (const Ref<Node> container = GetNode()->Find("banner-container"))
        if (const Ref<RectTransform> rect = container->Get<RectTransform>())
            rect->Resized.Subscribe(WhileEnabled(), [this] {
                // A resize can come before any style is set, and ApplyStyle reads the style
                // without checking for one.
                if (_currentBannerStyle) ApplyStyle();
            });
}

void DummyBannerAd::SetBannerStyle(const IReadOnlyBannerStyle& style) {
    // Checked before the style is stored, so a refused position leaves the previous style in
    // force.
    if (style.Position() != BannerPosition::Top && style.Position() != BannerPosition::Bottom)
        throw std::out_of_range("style.Position");
    _currentBannerStyle = BannerStyle(style);
    ApplyStyle();
}

void DummyBannerAd::ApplyStyle() {
    const Ref<Node> banner = GetNode()->Find("banner");
    const Ref<Node> background = GetNode()->Find("banner-background");
    if (!banner || !background) return;
    const bool top = _currentBannerStyle->Position() == BannerPosition::Top;
    // The strip, and its background, keep to one edge of the safe area.
    const Ref<RectTransform> strip = background->Get<RectTransform>();
    const float factor = Canvas::ScaleFactor();
    const float scale = factor > 0 ? 1 / factor : 1;
    const Rect safe = Canvas::SafeArea();
    const Vec2 screen = Canvas::ScreenSize();
    // Read before the anchors change, since the offsets below rebuild the strip with this same
    // height.
    const float height = strip->Height();
    // Both anchors lie on the chosen edge and span the full width, so the offsets alone decide
    // height and distance from that edge.
    strip->SetAnchors({0, top ? 1.0f : 0.0f}, {1, top ? 1.0f : 0.0f});
    strip->SetPivot({0.5f, top ? 1.0f : 0.0f});
    const float left = safe.x * scale;
    const float right = (screen.x - (safe.x + safe.width)) * scale;
    const float inset = (top ? screen.y - (safe.y + safe.height) : safe.y) * scale;
    // With a height of 50 and an inset of 20, a top strip runs from -70 to -20 below the upper
    // edge, and a bottom strip from 20 to 70 above the lower one.
    strip->SetOffsets({left, top ? -inset - height : inset}, {-right, top ? -inset : inset + height});
    if (const Ref<Image> image = background->Get<Image>()) image->Tint = _currentBannerStyle->BackgroundColor();
}

Rect DummyBannerAd::GetBannerRect() const {
    const Ref<Node> banner = GetNode()->Find("banner");
    const Ref<RectTransform> rect = banner ? banner->Get<RectTransform>() : Ref<RectTransform>();
    return rect ? rect->WorldRect() : Rect{};
}

DummyInterstitialAdProvider::DummyInterstitialAdProvider() : _template(Template::Load(InterstitialTemplate)) {}

Task<bool> DummyInterstitialAdProvider::LoadAdAsync(std::string adUnitId) {
    // A load that is still unused answers at once, without raising AdLoaded again. The flag is one
    // for the whole provider, whatever the ad unit id.
    if (_isAdLoaded) co_return true;
    if (co_await SimulateAdLoad(adUnitId, "Interstitial", &DummyAdsConfig::InterstitialLoadDuration)) {
        _isAdLoaded = true;
        AdLoaded.Raise(AdInfo::Make(adUnitId));
    } else {
        AdLoadFailed.Raise(AdInfo::Make(adUnitId));
    }
    co_return _isAdLoaded;
}

void DummyInterstitialAdProvider::ShowAd(const std::string& adId, const std::string& placementName) {
    const AdInfoRef info = AdInfo::Make(adId, placementName);
    if (!_isAdLoaded) return AdShowFailed.Raise(info);
    const Ref<DummyInterstitialAd> page = Instantiate(_template->Root())->Get<DummyInterstitialAd>();
    page->SetAdInfo(info);
    // The page owns both subscriptions, and the info is read from the page at the time of the
    // event.
    page->FailedToShow.Subscribe(page.Get(), [this, page] { AdShowFailed.Raise(page->AdInfo()); });
    page->Closed.Subscribe(page.Get(), [this, page] {
        // Once closed, the page can no longer report a failed show as well.
        page->FailedToShow.Unsubscribe(Owner(page.Get()));
        AdHidden.Raise(page->AdInfo());
    });
    // Cleared before AdShown is raised, so a handler that starts the next load there is not told
    // that one is already waiting.
    _isAdLoaded = false;
    AdShown.Raise(info);
}

DummyRewardedAdProvider::DummyRewardedAdProvider() : _template(Template::Load(RewardedTemplate)) {}

Task<bool> DummyRewardedAdProvider::LoadAdAsync(std::string adUnitId) {
    if (_isAdLoaded) co_return true;
    if (co_await SimulateAdLoad(adUnitId, "Rewarded", &DummyAdsConfig::RewardedLoadDuration)) {
        _isAdLoaded = true;
        AdLoaded.Raise(AdInfo::Make(adUnitId));
    } else {
        AdLoadFailed.Raise(AdInfo::Make(adUnitId));
    }
    co_return _isAdLoaded;
}

void DummyRewardedAdProvider::ShowAd(const std::string& adId, const std::string& placementName) {
    const AdInfoRef info = AdInfo::Make(adId, placementName);
    if (!_isAdLoaded) return AdShowFailed.Raise(info);
    // The task is not awaited: ShowAd returns while Show goes on until the page ends.
    Show(info);
}

Task<> DummyRewardedAdProvider::Show(AdInfoRef info) {
    const Ref<DummyRewardedAd> page = Instantiate(_template->Root())->Get<DummyRewardedAd>();
    page->SetAdInfo(info);
    const CompletionSource<bool> ended;
    // Both handlers go as soon as the show has ended, inside the press that ended it.
    Object listening;
    page->FailedToShow.Subscribe(&listening, [this, page, ended] {
        AdShowFailed.Raise(page->AdInfo());
        ended.SetResult(false);
    });
    // AdHidden comes before AdRewardEarned, and both are raised before the result lets Show go on
    // to remove the page.
    page->Closed.Subscribe(&listening, [this, page, ended] {
        AdHidden.Raise(page->AdInfo());
        if (page->Reward()) AdRewardEarned.Raise(page->AdInfo(), page->Reward());
        ended.SetResult(true);
    });
    _isAdLoaded = false;
    AdShown.Raise(info);
    // Waits for either outcome. The listening object lives in this coroutine's frame, so it stays
    // valid as the owner of both handlers until they are removed.
    co_await ended.GetTask();
    page->FailedToShow.Unsubscribe(Owner(&listening));
    page->Closed.Unsubscribe(Owner(&listening));
    if (page) page->GetNode()->Destroy();
}

Task<> DummyBannerAdProvider::InitializeAsync() {
    // LoadAdAsync instantiates from this template without a check, so this has to run before the
    // first load.
    _template = Template::Load(BannerTemplate);
    return {};
}

Task<bool> DummyBannerAdProvider::LoadAdAsync(std::string adUnitId, std::string placementName, BannerStyle style) {
    const AdInfoRef info = AdInfo::Make(adUnitId, placementName);
    if (!co_await SimulateAdLoad(adUnitId, "Banner", &DummyAdsConfig::BannerLoadDuration)) {
        AdLoadFailed.Raise(info);
        co_return false;
    }
    // Set before the style and hide calls below: SetAdStyle passes the style on only to an
    // existing strip, and HideAd uses the strip directly.
    _instantiatedBannerAd = Instantiate(_template->Root())->Get<DummyBannerAd>();
    Scenes::KeepAcrossLoads(_instantiatedBannerAd->GetNode());
    _instantiatedBannerAd->BannerClicked.Subscribe(_instantiatedBannerAd.Get(),
                                                   [this, info] { AdClicked.Raise(info); });
    SetAdStyle(adUnitId, style);
    // The strip is made active by ShowAd alone, so a loaded banner stays hidden until asked for.
    HideAd(adUnitId);
    AdLoaded.Raise(info);
    co_return true;
}

void DummyBannerAdProvider::ShowAd(const std::string&) {
    // Needs a loaded strip, which CanShowAd tells; the same holds for HideAd and DestroyAd.
    _instantiatedBannerAd->GetNode()->SetActive(true);
}

void DummyBannerAdProvider::HideAd(const std::string&) {
    _instantiatedBannerAd->GetNode()->SetActive(false);
}

void DummyBannerAdProvider::DestroyAd(const std::string&) {
    _instantiatedBannerAd->GetNode()->Destroy();
    // Dropping the reference makes CanShowAd false and GetAdRect empty. The last style is kept for
    // GetAdStyle.
    _instantiatedBannerAd = {};
}

void DummyBannerAdProvider::SetAdStyle(const std::string&, const IReadOnlyBannerStyle& style) {
    // A copy is kept even with no strip yet, so GetAdStyle can return it before a load.
    _currentStyle = std::make_shared<BannerStyle>(style);
    if (_instantiatedBannerAd) _instantiatedBannerAd->SetBannerStyle(style);
}

AdRect DummyBannerAdProvider::GetAdRect(const std::string&) {
    // A missing or hidden strip covers nothing, so the rectangle is all zeros.
    if (!_instantiatedBannerAd || !_instantiatedBannerAd->GetNode()->IsActive()) return {};
    const Rect rect = _instantiatedBannerAd->GetBannerRect();
    // In the default rounding mode halves go to the even number: 2.5 gives 2 and 3.5 gives 4.
    const auto round = [](float value) { return int(std::nearbyint(value)); };
    return {round(rect.x), round(rect.y), round(rect.width), round(rect.height)};
}

// Making the module loads the rewarded and interstitial templates; the banner's waits for
// InitializeAsync.
DummyAdsServiceProvider::DummyAdsServiceProvider()
    : _rewardedAdProvider(std::make_shared<DummyRewardedAdProvider>()),
      _interstitialAdProvider(std::make_shared<DummyInterstitialAdProvider>()),
      _bannerAdProvider(std::make_shared<DummyBannerAdProvider>()) {}

} // namespace pitfold
