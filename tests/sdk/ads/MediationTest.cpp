/*
 * Puts a recording ad network under the mediation providers and plays its side by hand. Calls from
 * the providers are stored in the network's fields, and the answers come when a test raises a
 * callback for the ad format; the provider turns them into its own events, the result of the load
 * task and analytics events. The network is a process-wide default, so the fixture installs it
 * before a provider is made and removes it afterwards. Handlers subscribed with Forever refer to
 * locals, and tests clear them before those locals go.
 */
#include <gmock/gmock.h>

#include "engine/ui/Canvas.h"
#include "sdk/ads/mediation/ApplicationEvents.h"
#include "sdk/ads/mediation/MaxServiceProvider.h"
#include "sdk/config/ConfigService.h"
#include "sdk/privacy/PrivacyService.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Records what it is asked, and answers only when the test says.
class RecordingAdNetwork final : public IAdNetwork {
public:
    void SetHasUserConsent(bool consent) override { consents.push_back(consent); }
    // One map serves two kinds of parameter: those for the whole SDK are stored under the bare
    // key, those for a unit under "unit/key".
    void SetExtraParameter(const std::string& key, const std::string& value) override { extras[key] = value; }
    void SetUserId(const std::string& id) override { userId = id; }
    // Keeps the list of each call separately, so a test sees both how often the SDK was started
    // and with which units.
    void InitializeSdk(const std::vector<std::string>& ids) override { initialized.push_back(ids); }
    bool IsReady(AdFormat, const std::string&) override { return true; }
    void SetAdExtraParameter(AdFormat, const std::string& adUnitId, const std::string& key,
                             const std::string& value) override {
        extras[adUnitId + "/" + key] = value;
    }
    void Load(AdFormat, const std::string& adUnitId) override {
        // Throws before anything is recorded, so a failed request leaves no trace in loads.
        if (failLoads) throw std::runtime_error("the network is gone");
        loads.push_back(adUnitId);
    }
    void Show(AdFormat, const std::string& adUnitId, const std::string& placement, const std::string& data) override {
        shows.push_back(adUnitId + " " + placement);
        // Holds the data of the latest show only.
        customData = data;
    }
    // The set mirrors which banners exist at the network: added here, removed by DestroyBanner.
    void CreateBanner(const std::string& adUnitId, AdNetworkBannerPosition) override { banners.insert(adUnitId); }
    void SetBannerPlacement(const std::string&, const std::string&) override {}
    void SetBannerCustomData(const std::string& adUnitId, const std::string&) override { ++customDataUpdates; }
    void SetBannerBackgroundColor(const std::string&, Color) override {}
    void UpdateBannerPosition(const std::string&, AdNetworkBannerPosition position) override {
        lastPosition = position;
    }
    void ShowBanner(const std::string&) override {}
    void HideBanner(const std::string&) override {}
    void DestroyBanner(const std::string& adUnitId) override { banners.erase(adUnitId); }
    Rect GetBannerLayout(const std::string&) override { return layout; }
    float ScreenDensity() override { return density; }

    std::vector<bool> consents;
    std::map<std::string, std::string> extras;
    std::string userId;
    std::vector<std::vector<std::string>> initialized;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
    std::string customData;
    std::set<std::string> banners;
    int customDataUpdates = 0;
    // Empty until a position has been sent, which tells "never set" from a real position.
    std::optional<AdNetworkBannerPosition> lastPosition;
    bool failLoads = false;
    // In the network's own units; density is the factor from these to pixels.
    Rect layout;
    float density = 1;
};

struct FixedCatalog final : ICatalogProvider {
    explicit FixedCatalog(std::string text) : text(std::move(text)) {}
    std::string GetCatalog() override { return text; }
    std::string text;
};

/// The SDK's side, in memory: no waiting, and custom data that can be made to fail.
struct QuietAnalytics final : IExternalAnalytics {
    std::string UserId() const override { return "player-7"; }
    Task<> Initialize() override { return {}; }
    void TrackEvent(std::shared_ptr<const AnalyticsEvent> event) override { events.push_back(event->EventName()); }
    // The placement is put between quotes without escaping, so it has to be plain text such as
    // "on_win".
    std::string GetCustomFullScreenAdDataFor(const std::string&, const std::string& placement) override {
        if (failCustomData) throw std::runtime_error("analytics not ready");
        return "{\"placement\":\"" + placement + "\"}";
    }
    std::string GetCustomBannerDataFor(const std::string&, const std::string&) override { return "{}"; }

    std::vector<std::string> events;
    bool failCustomData = false;
};

// Lets a provider start without the real start of the network, so that only one test has to raise
// SdkInitialized.
struct NoInitializer final : IMaxInitializer {
    Task<> Initialize() override { return {}; }
};

class MediationTest : public EngineTest {
protected:
    // Has to happen before a test builds a provider or an initializer, since they are given no
    // network of their own.
    MediationTest() { IAdNetwork::SetDefault(network); }
    // Resets the default, so that the next test does not reach the network of this one.
    ~MediationTest() override { IAdNetwork::SetDefault(nullptr); }

    // Returns a provider that is ready to load, since its start is awaited here. The monitors can
    // refuse or fail; without them nothing stands between a call and the network.
    std::shared_ptr<ApplovinMaxInterstitialAdProvider>
    Interstitials(std::vector<std::shared_ptr<IAdMonitor>> monitors = {}) {
        auto provider = std::make_shared<ApplovinMaxInterstitialAdProvider>(
            LoggerFactory::Create("test"), std::make_shared<NoInitializer>(),
            std::make_shared<AdAnalytics>(analytics, AdType::Interstitial), monitors);
        Await(provider->InitializeAsync());
        return provider;
    }

    // What the network would report about an ad. The precision is "exact" whatever the revenue, so
    // another precision in a result was set by the provider.
    static AdNetworkAdInfo Info(std::string unit, std::string placement = {}, double revenue = 0.5) {
        return {.AdUnitIdentifier = std::move(unit),
                .Placement = std::move(placement),
                .NetworkName = "House",
                .Revenue = revenue,
                .RevenuePrecision = "exact"};
    }

    std::shared_ptr<RecordingAdNetwork> network = std::make_shared<RecordingAdNetwork>();
    std::shared_ptr<QuietAnalytics> analytics = std::make_shared<QuietAnalytics>();
};

TEST_F(MediationTest, TheNetworkStartsOnceWithEveryUnitAndFollowsTheAdsTailoringConsent) {
    // "shared" is listed in both waterfalls, to show what happens to a unit that appears twice.
    // The service has no patch sources, so the catalog is used as it stands.
    const auto service = std::make_shared<ConfigService>(
        std::make_shared<FixedCatalog>(
            R"({"sdk-ads-interstitial-waterfall": {"Ads": [{"AdUnitId": "i1"}, {"AdUnitId": "shared"}]},
                                           "sdk-ads-rewarded-waterfall": {"Ads": [{"AdUnitId": "shared"}]}})"),
        std::vector<std::shared_ptr<IPatchSource>>{});
    Await(service->Initialize());
    const auto initializer = std::make_shared<MaxInitializer>(analytics, service, PrivacyService::Instance());

    // Not awaited: it ends only when the network raises SdkInitialized, which the test does
    // further down.
    const Task<> first = initializer->Initialize();
    EXPECT_TRUE(initializer->Initialize().IsSucceeded()) << "a second call does not wait for the first";
    EXPECT_FALSE(first.IsDone()) << "the network has not said that it is ready";
    // One start with the units of both waterfalls in order. The repeated unit is not removed, and
    // the joined list in the next check repeats it as well.
    EXPECT_THAT(network->initialized, ElementsAre(ElementsAre("i1", "shared", "shared")));
    EXPECT_EQ(network->extras["disable_b2b_ad_unit_ids"], "i1,shared,shared");
    EXPECT_EQ(network->userId, "player-7");
    network->SdkInitialized.Raise(Json::Object());
    EXPECT_TRUE(first.IsSucceeded());

    // No provider handles the kind here, so it starts as not determined, which consents.
    PrivacyService::Instance().ConsentStatusChanged.Raise(ConsentKind::AdsTailoring, ConsentStatus::Denied);
    // Consent to tracking is another matter and must not reach the network, although it is a
    // grant.
    PrivacyService::Instance().ConsentStatusChanged.Raise(ConsentKind::Tracking, ConsentStatus::Granted);
    PrivacyService::Instance().ConsentStatusChanged.Raise(ConsentKind::AdsTailoring, ConsentStatus::Restricted);
    // Three entries from the start and three changes: true for not determined at the start, false
    // for Denied and false for Restricted, with nothing for Tracking.
    EXPECT_THAT(network->consents, ElementsAre(true, false, false));
    // A change of consent is passed on to the running network and does not start it again.
    EXPECT_EQ(network->initialized.size(), 1u);
}

TEST_F(MediationTest, ALoadEndsInExactlyOneEventAndOneFailureEndsEveryLoadWaiting) {
    const auto provider = Interstitials();
    std::vector<std::string> events;
    provider->AdLoaded.Subscribe(Forever,
                                 [&](const AdInfoRef& info) { events.push_back("loaded " + info->AdUnitId()); });
    provider->AdLoadFailed.Subscribe(Forever,
                                     [&](const AdInfoRef& info) { events.push_back("failed " + info->AdUnitId()); });

    // The task stays pending until the callback is raised, and the callback settles it before
    // Raise returns, so the result can be read with no frame in between.
    const Task<bool> first = provider->LoadAdAsync("a");
    network->Callbacks(AdFormat::Interstitial).Loaded.Raise("a", Info("a"));
    EXPECT_TRUE(first.Result());
    // Set for the single unit during its load. Retrying is the waterfall's work, and the network
    // must not do it as well.
    EXPECT_EQ(network->extras["a/disable_auto_retries"], "true");

    // Two loads wait at the same time. The failure names "b" alone but ends both, so "c" is not
    // left waiting for an answer.
    const Task<bool> second = provider->LoadAdAsync("b");
    const Task<bool> third = provider->LoadAdAsync("c");
    network->Callbacks(AdFormat::Interstitial).LoadFailed.Raise("b", AdNetworkErrorInfo{.Code = 204});
    EXPECT_FALSE(second.Result());
    EXPECT_FALSE(third.Result());
    EXPECT_THAT(events, ElementsAre("loaded a", "failed b", "failed c"));
    // Analytics counts what the network reported: one load_failed, although two loads ended and
    // two AdLoadFailed events were raised.
    EXPECT_THAT(analytics->events,
                ElementsAre("load_started", "load_succeeded", "load_started", "load_started", "load_failed"));

    network->failLoads = true;
    // The network throws inside the request. The exception becomes a logged error and a false
    // result, so the caller sees an ordinary failed load.
    const Task<bool> broken = provider->LoadAdAsync("d");
    EXPECT_TRUE(broken.IsDone()) << "no callback is awaited after a failed request";
    EXPECT_FALSE(broken.Result());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Exception while loading an interstitial ad.")));
    provider->AdLoaded.Clear();
    provider->AdLoadFailed.Clear();
}

TEST_F(MediationTest, AShowThatCannotBeMadeStillEndsWithShowFailed) {
    // Overrides this one question, so the refusal comes at the show and not at a load.
    struct Refusing final : IInterstitialAdMonitor {
        bool ValidateAdCanShow(AdType, const std::string&) override { return false; }
    };
    struct Case {
        bool monitorRefuses;
        bool customDataFails;
    };
    // The two cases stop the show at different points: the monitor says no, or the custom data for
    // the network cannot be made.
    for (const auto& [refuses, customDataFails] : {Case{true, false}, Case{false, true}}) {
        // Set anew in each round, because analytics is shared by both and the failure must not
        // carry over.
        analytics->failCustomData = customDataFails;
        const auto provider =
            Interstitials(refuses ? std::vector<std::shared_ptr<IAdMonitor>>{std::make_shared<Refusing>()}
                                  : std::vector<std::shared_ptr<IAdMonitor>>{});
        std::vector<std::string> failed;
        provider->AdShowFailed.Subscribe(
            Forever, [&](const AdInfoRef& info) { failed.push_back(info->AdUnitId() + " " + *info->PlacementName()); });
        provider->ShowAd("a", "on_win");
        // The event is raised inside ShowAd and names the unit and placement asked for, so a
        // caller waiting for the end of the show is not left hanging.
        EXPECT_THAT(failed, ElementsAre("a on_win"));
        EXPECT_THAT(network->shows, IsEmpty());
        // Takes whatever the failure logged; the wording is not part of this test.
        TakeErrors();
        provider->AdShowFailed.Clear();
    }
}

TEST_F(MediationTest, AShownAdReportsItsTimeOnScreenAndRevenue) {
    const auto provider = Interstitials();
    std::vector<std::string> events;
    // Both events share one handler, which stores the placement, so two equal entries mean one
    // show and one hide.
    for (auto* event : {&provider->AdShown, &provider->AdHidden})
        event->Subscribe(Forever, [&events](const AdInfoRef& info) { events.push_back(*info->PlacementName()); });
    std::vector<AdRevenueData> revenues;
    provider->AdRevenuePaid.Subscribe(Forever, [&](const AdRevenueData& revenue) { revenues.push_back(revenue); });

    provider->ShowAd("a", "on_exit");
    // The data is made for the placement of this show and handed to the network together with the
    // request.
    EXPECT_EQ(network->customData, R"({"placement":"on_exit"})");
    AdNetworkCallbacks& callbacks = network->Callbacks(AdFormat::Interstitial);
    callbacks.Displayed.Raise("a", Info("a", "on_exit"));
    // Lies between Displayed and Hidden, which gives the ad a time on screen to report.
    RunSeconds(2);
    callbacks.Clicked.Raise("a", Info("a", "on_exit"));
    // The network reports -1 for a revenue it does not know. A value very close to it, here
    // -0.99995, has to count as the same, whereas 0 is a real amount and keeps its precision.
    for (const double revenue : {-1.0, -0.99995, 0.0})
        callbacks.RevenuePaid.Raise("a", Info("a", "on_exit", revenue));
    callbacks.Hidden.Raise("a", Info("a", "on_exit"));

    EXPECT_THAT(events, ElementsAre("on_exit", "on_exit"));
    ASSERT_EQ(revenues.size(), 3u);
    EXPECT_EQ(revenues[0].Precision, "error");
    EXPECT_EQ(revenues[1].Precision, "error");
    // The negative marker is not passed on as money: the revenue becomes 0, and the precision
    // "error" tells it from a true zero.
    EXPECT_EQ(revenues[1].Revenue, 0);
    EXPECT_EQ(revenues[2].Precision, "exact");
    EXPECT_EQ(revenues[0].AdPlatform + revenues[0].Currency, "AppLovinUSD");
    // The duration is tracked when the ad is hidden, so it comes after the events for the show,
    // the click and the revenue.
    EXPECT_EQ(analytics->events.back(), "ad_duration");
    for (auto* event : {&provider->AdShown, &provider->AdHidden})
        event->Clear();
    provider->AdRevenuePaid.Clear();
}

TEST_F(MediationTest, ABannerThatFailedToLoadCanBeLoadedAgainAndReportsItsPlaceInPixels) {
    const auto banners = std::make_shared<ApplovinMaxBannerAdProvider>(
        LoggerFactory::Create("test"), std::make_shared<NoInitializer>(),
        std::make_shared<AdAnalytics>(analytics, AdType::Banner), std::vector<std::shared_ptr<IAdMonitor>>{});
    Await(banners->InitializeAsync());
    AdNetworkCallbacks& callbacks = network->Callbacks(AdFormat::Banner);

    // Creates the banner at the network and leaves the task pending until a callback arrives.
    const Task<bool> failed =
        banners->LoadAdAsync("strip", "home", BannerStyle(BannerPosition::Bottom, Color::Clear()));
    callbacks.LoadFailed.Raise("strip", AdNetworkErrorInfo{});
    // The failure also destroys the banner at the network, as the next checks show; otherwise the
    // second load of the same unit would meet a leftover.
    EXPECT_FALSE(failed.Result());
    EXPECT_FALSE(banners->CanShowAd("strip")) << "a failed banner leaves nothing behind";
    EXPECT_FALSE(network->banners.contains("strip"));

    // The same unit again, now at the top, so that the position sent for this load cannot come
    // from the failed one.
    const Task<bool> loaded = banners->LoadAdAsync("strip", "home", BannerStyle(BannerPosition::Top, Color::Clear()));
    callbacks.Loaded.Raise("strip", Info("strip"));
    EXPECT_TRUE(loaded.Result());
    EXPECT_EQ(network->lastPosition, AdNetworkBannerPosition::TopCenter);

    network->layout = {0, 0, 320, 50};
    network->density = 2;
    // Loading alone does not put a banner on screen, so the rectangle stays empty although the
    // layout is known.
    EXPECT_EQ(banners->GetAdRect("strip"), AdRect{}) << "not shown yet";
    banners->ShowAd("strip");
    const int height = int(Canvas::ScreenSize().y);
    // 320 by 50 at a density of 2 is 640 by 100 pixels. The layout counts from the top and the
    // rectangle from the bottom, so a banner at the very top starts at height - 100.
    EXPECT_EQ(banners->GetAdRect("strip"), (AdRect{0, height - 100, 640, 100}));

    const int before = network->customDataUpdates;
    // Custom data can become outdated while a banner stays up, so it is sent again for the one
    // that exists, exactly once.
    analytics->CustomBannerDataInvalidated.Raise();
    EXPECT_EQ(network->customDataUpdates, before + 1);
    banners->DestroyAd("strip");
    EXPECT_FALSE(banners->CanShowAd("strip"));
    // A destroyed banner has no style any more, and the answer is a null pointer.
    EXPECT_FALSE(banners->GetAdStyle("strip"));
}

TEST(AdMonitorBundleTest, AFailingMonitorIsLoggedAndCountsAsAccepting) {
    struct Monitor final : IInterstitialAdMonitor, IRewardedAdMonitor {
        // Kind 1 refuses a load and kind 2 throws when asked about it.
        explicit Monitor(int kind) : kind(kind) {}
        Task<bool> ValidateAdLoadAsync(AdType, std::string) override {
            // Counted before the throw, so a failing monitor counts as asked too.
            ++asked;
            if (kind == 2) throw std::runtime_error("broken");
            return Task<bool>::Completed(kind != 1);
        }
        Task<> BeforeAdLoadAsync(AdType, std::string) override {
            ++asked;
            // Both kinds throw here, and the number in the text tells which one was logged.
            throw std::runtime_error("broken " + std::to_string(kind));
        }
        int kind;
        int asked = 0;
    };
    struct Collecting final : ILogger {
        void Log(LogLevel, std::string_view message, const Object*, std::exception_ptr error) override {
            // Joins the message and the exception text, so that one comparison covers both.
            lines.push_back(std::string(message) + ": " + ExceptionMessage(error));
        }
        std::vector<std::string> lines;
    };
    const auto refusing = std::make_shared<Monitor>(1);
    const auto throwing = std::make_shared<Monitor>(2);
    const auto logger = std::make_shared<Collecting>();
    // The refusing monitor comes first, which is what shows that a refusal does not end the round.
    InterstitialAdMonitorBundle bundle({refusing, throwing}, logger);
    EXPECT_FALSE(bundle.ValidateAdLoadAsync("a").Result());
    EXPECT_EQ(throwing->asked, 1) << "every monitor is asked, after a refusal too";
    // Does not throw although both monitors did: the bundle logs and carries on.
    bundle.BeforeAdLoadAsync("a").Result();
    // Two monitors, each asked twice, make 4. Both failed in the second round, yet it adds just
    // one line, for the first of them.
    EXPECT_EQ(refusing->asked + throwing->asked, 4);
    EXPECT_THAT(logger->lines, ElementsAre("Exception while calling IInterstitialAdMonitor.ValidateAdLoadAsync: broken",
                                           "Error while calling IInterstitialAdMonitor.BeforeAdLoadAsync: broken 1"));
}

using GameClockTest = EngineTest;

TEST_F(GameClockTest, TimeInTheBackgroundIsCountedOnceForEachPause) {
    // The counter is static and may already hold time from earlier, so the test looks at the
    // growth.
    const double before = GameClock::BackgroundTime;
    // A resume without a pause before it must add nothing.
    GameClock::OnApplicationPause(false);
    GameClock::OnApplicationPause(true);
    RunSeconds(30);
    GameClock::OnApplicationPause(false);
    RunSeconds(5);
    // A second resume after the same pause. If it counted again from that pause, another 35
    // seconds would be added to the 30.
    GameClock::OnApplicationPause(false);
    EXPECT_NEAR(GameClock::BackgroundTime - before, 30, 0.05);
}

} // namespace
} // namespace pitfold
