/*
 * Checks the ad layer from the waterfall up to Adverts. Scripted providers answer load requests;
 * the waterfall walks its units until one loads, the full-screen or banner object keeps that unit,
 * and a show passes only if the policy rules and the provider agree. Events come back from the
 * provider and feed the game state on which the policies decide. An ad object refuses shows until
 * InitializeAsync has finished. Timing tests run the real clock through frames, while the policy
 * tests set the time by hand.
 */
#include <set>

#include <gmock/gmock.h>

#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "sdk/ads/Adverts.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/analytics/SdkEvents.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// Loads as the test says, one answer a call; shows are only recorded.
class ScriptedInterstitials final : public IInterstitialAdProvider {
public:
    // With no source set, the start is finished at once. With one, it stays pending until the test
    // settles the source.
    Task<> InitializeAsync() override { return initialization ? initialization->GetTask() : Task<>(); }
    bool CanShowAd(const std::string&) override { return canShow; }
    void ShowAd(const std::string& adId, const std::string& placementName) override {
        shows.push_back(adId + " " + placementName);
    }
    Task<bool> LoadAdAsync(std::string adUnitId) override {
        // Recorded before the answer is chosen, so held loads and failed loads are in the list
        // too.
        loads.push_back(adUnitId);
        if (holdLoads) return held.emplace_back().GetTask();
        bool answer = false;
        if (!answers.empty()) {
            answer = answers.front();
            answers.erase(answers.begin());
        }
        return Task<bool>::Completed(answer);
    }

    // Has to be filled before the start is requested, because InitializeAsync looks at it once per
    // call.
    std::optional<CompletionSource<>> initialization;
    bool holdLoads = false;
    // One entry for each held load, in the order of the calls; the test settles them by index.
    std::vector<CompletionSource<bool>> held;
    /// In turn; false once they run out.
    std::vector<bool> answers;
    // What the provider itself says about showing, apart from whether a load succeeded.
    bool canShow = true;
    std::vector<std::string> loads;
    std::vector<std::string> shows;
};

// Turns a list of units into the config source that a waterfall reads. The order of the list is
// the order in which the units are tried.
std::shared_ptr<IWaterfallConfigSource> Waterfall(std::vector<AdPlacementConfig> ads) {
    InterstitialWaterfallConfig config;
    config.Ads = std::move(ads);
    return WaterfallSourceOf(std::make_shared<ConfigHandle<InterstitialWaterfallConfig>>(std::move(config)));
}

using AdWaterfallTest = EngineTest;

// A, B and C fail in direct succession, then C is tried alone: once after 0.5 seconds, and once
// after 0.5 × 1.5 = 0.75 seconds, when it loads.
TEST_F(AdWaterfallTest, TriesEachUnitInTurnThenTheLastAgainAfterGrowingDelays) {
    std::vector<std::pair<std::string, double>> attempts;
    std::vector<bool> answers{false, false, false, false, true};
    const auto waterfall = std::make_shared<AdWaterfall>(
        [&](std::string unit) {
            attempts.emplace_back(unit, Time::Real());
            // The attempt is already recorded, so size() - 1 is its index. A sixth attempt would
            // make at() throw instead of going unnoticed.
            const bool loaded = answers.at(attempts.size() - 1);
            return Task<bool>::Completed(loaded);
        },
        Waterfall({{"A"}, {"B"}, {"C"}}), LoggerFactory::Create("test"), std::make_shared<RuntimeGameClock>());

    const std::optional<AdPlacementConfig> loaded = Await(waterfall->LoadAd({}));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->AdUnitId, "C");
    ASSERT_EQ(attempts.size(), 5u);
    // Both retries went to the last unit; A and B are not asked again within the pass.
    EXPECT_EQ(attempts[3].first + attempts[4].first, "CC");
    EXPECT_NEAR(attempts[3].second - attempts[2].second, 0.5, 0.02);
    EXPECT_NEAR(attempts[4].second - attempts[3].second, 0.75, 0.02);
}

TEST_F(AdWaterfallTest, GivesUpForTheRestOfTheRunOnceALoadHasFailedItsPasses) {
    int attempts = 0;
    const auto waterfall = std::make_shared<AdWaterfall>(
        [&](std::string) {
            ++attempts;
            return Task<bool>::Completed(false);
        },
        Waterfall({{"A"}, {"B"}}), LoggerFactory::Create("test"), std::make_shared<RuntimeGameClock>());
    EXPECT_FALSE(Await(waterfall->LoadAd({})));
    // Each pass makes 2 first tries, A and B, and 2 retries of B, which is 4 loads. Three passes
    // make 12.
    EXPECT_EQ(attempts, 3 * (2 + 2));
    // Once the passes are used up, a further request fails without a single load, so the count
    // stays at 12.
    EXPECT_FALSE(Await(waterfall->LoadAd({})));
    EXPECT_EQ(attempts, 3 * (2 + 2));
    EXPECT_EQ(waterfall->FailedWaterfallAttempts(), 3);
}

class FullScreenAdsTest : public EngineTest {
protected:
    FullScreenAdsTest() {
        // A blocker without policies refuses everything, so rules have to be set before a show is
        // tried. The default config leaves them switched off.
        blocker->SetPolicies(AdPolicies::FromConfig({}, false));
        ads = std::make_shared<PolicyBasedFullScreenAds>(
            std::make_shared<FullScreenInterstitialAdProvider>(provider),
            Waterfall({{"low"}, {.AdUnitId = "high", .IsHighValue = true}}),
            std::make_shared<TypedAdBlocker>(blocker, AdType::Interstitial), std::make_shared<RuntimeGameClock>(),
            std::make_shared<DeviceConnectivity>(), LoggerFactory::Create("test"));
        // Stores the unit and the placement with a space between them. The unit is empty when
        // nothing was loaded, and "-" marks a missing placement.
        ads->Events().AdShowFailed.Subscribe(Forever, [this](const AdInfoRef& info) {
            failed.push_back(info->AdUnitId() + " " + info->PlacementName().value_or("-"));
        });
    }
    // The handler captures this and is subscribed with Forever, so it is taken off here before the
    // members it writes to are gone.
    ~FullScreenAdsTest() override { ads->Events().AdShowFailed.Clear(); }

    // Reads only the reason. The tests call it while no ad can be shown, and that is when a reason
    // is reported.
    AdUnavailableReason Reason() {
        AdUnavailableReason reason;
        ads->IsAdAvailable(reason);
        return reason;
    }

    // Members are initialized in the order of declaration, and the blocker is built from the game
    // state, so gameState has to stay above blocker.
    AdsGameState gameState{std::make_shared<RuntimeGameClock>()};
    std::shared_ptr<PolicyAdBlocker> blocker = std::make_shared<PolicyAdBlocker>(gameState);
    std::shared_ptr<ScriptedInterstitials> provider = std::make_shared<ScriptedInterstitials>();
    std::shared_ptr<PolicyBasedFullScreenAds> ads;
    std::vector<std::string> failed;
};

TEST_F(FullScreenAdsTest, AShowBeforeTheStartIsRefusedBeforeShowAdReturns) {
    ads->ShowAd("on_win");
    // No frame has run since ShowAd, so the failure was raised inside the call. The text before
    // the space is empty because no unit had been loaded.
    EXPECT_THAT(failed, ElementsAre(" on_win"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Ad show failed: ModuleNotInitialized")));
    EXPECT_THAT(provider->shows, IsEmpty());
}

TEST_F(FullScreenAdsTest, TheReasonFollowsTheLoadAndAShownAdIsGoneAtOnce) {
    // Holds the load of "low" open, so that the loading state can be looked at.
    provider->holdLoads = true;
    Await(ads->InitializeAsync());
    RunFrames(2);
    EXPECT_EQ(Reason(), AdUnavailableReason::AdLoading);
    // The mode and the next answer have to be set before the held load is settled, since its
    // failure sends the waterfall on to "high", which must then succeed at once.
    provider->holdLoads = false;
    provider->answers = {true};
    provider->held.at(0).SetResult(false);
    RunUntil([&] { return !ads->AdWaterfall->IsInProgress(); });
    ASSERT_TRUE(ads->LoadedAdConfig());
    EXPECT_EQ(ads->LoadedAdConfig()->AdUnitId, "high");
    EXPECT_TRUE(ads->IsHighValueAdAvailable());

    // The unit is still loaded, but the provider is asked as well and has the last word.
    provider->canShow = false;
    EXPECT_EQ(Reason(), AdUnavailableReason::RejectedByAdProvider);
    provider->canShow = true;
    ads->ShowAd("on_exit");
    EXPECT_THAT(provider->shows, ElementsAre("high on_exit"));
    // The loaded unit is given up by ShowAd itself, without waiting for the provider to report
    // anything. This keeps one loaded ad from being shown twice.
    EXPECT_FALSE(ads->LoadedAdConfig());
    EXPECT_FALSE(ads->IsAdAvailable());
    EXPECT_THAT(failed, IsEmpty());
}

TEST_F(FullScreenAdsTest, ALoadedLowValueAdIsAvailableButNotHighValue) {
    // The first answer goes to "low", so the waterfall stops before it gets to "high".
    provider->answers = {true};
    Await(ads->InitializeAsync());
    RunUntil([&] { return ads->LoadedAdConfig().has_value(); });
    EXPECT_TRUE(ads->IsAdAvailable());
    EXPECT_FALSE(ads->IsHighValueAdAvailable());
}

TEST_F(FullScreenAdsTest, AfterAPassThatFoundNothingNoAdIsLoaded) {
    // The list of answers is empty, so each load fails at once. When the waterfall rests, the
    // reason has to be AdNotLoaded and no longer AdLoading.
    Await(ads->InitializeAsync());
    RunUntil([&] { return !ads->AdWaterfall->IsInProgress(); });
    EXPECT_EQ(Reason(), AdUnavailableReason::AdNotLoaded);
}

/// A clock that the test sets.
struct SetClock final : IGameClock {
    TimeSpan TimeSinceStartup() const override { return now; }
    // Done at once whatever the span, so code that waits on this clock never really waits.
    Task<> Delay(TimeSpan, CancellationToken) override { return {}; }
    // Scheduled callbacks are dropped: under this clock nothing repeats.
    void ScheduleCallback(Owner, Action, TimeSpan, CancellationToken) override {}
    TimeSpan now;
};

using GameClockTest = EngineTest;

TEST_F(GameClockTest, CallsBackEveryIntervalUntilItsOwnerEndsOrItIsCancelled) {
    RuntimeGameClock clock;
    std::vector<std::string> calls;
    auto owner = std::make_unique<Object>();
    const CancellationSource cancel;
    clock.ScheduleCallback(owner.get(), [&] { calls.push_back("owned"); }, TimeSpan::FromSeconds(1), {});
    clock.ScheduleCallback(
        Forever, [&] { calls.push_back("until cancelled"); }, TimeSpan::FromSeconds(1), cancel.Token());
    // With an interval of 1 second, 2.5 seconds give two rounds, at 1 and at 2, each in the order
    // of scheduling. The first call comes after one interval and not at once.
    RunSeconds(2.5);
    // The two callbacks are ended in different ways, one by the death of its owner and one through
    // its token. The 3 seconds that follow must add no call from either.
    owner.reset();
    cancel.Cancel();
    RunSeconds(3);
    EXPECT_THAT(calls, ElementsAre("owned", "until cancelled", "owned", "until cancelled"));
}

TEST(AdPoliciesTest, AnswerByTheRulesOfTheSessionKind) {
    const auto clock = std::make_shared<SetClock>();
    AdsGameState state(clock);
    PolicyAdBlocker blocker(state);
    EXPECT_FALSE(blocker.CanShowAd(AdType::Interstitial)) << "no rules yet";
    // Even a first session may show ads here, because the default config has its policies switched
    // off.
    blocker.SetPolicies(AdPolicies::FromConfig({}, true));
    EXPECT_TRUE(blocker.CanShowAd(AdType::Interstitial)) << "the shipped rules are off";

    AdPolicyConfig config;
    config.UseAdPolicies = true;
    // Times are in seconds on the set clock. An empty optional means that no such ad was shown
    // before, and shows is the answer expected for an interstitial.
    struct Case {
        bool firstSession;
        int secondsNow;
        std::optional<int> lastInterstitial;
        std::optional<int> lastRewarded;
        bool shows;
    };
    for (const auto& [first, now, interstitial, rewarded, shows] : {
             // A gap of 90 seconds is enough (100 - 10), one of 89 is not (100 - 11), and a
             // rewarded ad blocks an interstitial in the same way. In a first session nothing is
             // shown at 299 seconds, while 300 is allowed.
             Case{false, 100, {}, {}, true},
             Case{false, 100, 10, {}, true},
             Case{false, 100, 11, {}, false},
             Case{false, 100, {}, 11, false},
             Case{true, 299, {}, {}, false},
             Case{true, 300, {}, {}, true},
         }) {
        // Each case gets its own state and rules, so that the impressions of one do not hold back
        // the next. The clock is shared and therefore set again each time.
        AdsGameState game(clock);
        PolicyAdBlocker rules(game);
        rules.SetPolicies(AdPolicies::FromConfig(config, first));
        if (interstitial) {
            // An impression is stamped with the current time, so the clock has to be set before it
            // is recorded.
            clock->now = TimeSpan::FromSeconds(*interstitial);
            game.RecordAdImpression(AdType::Interstitial);
        }
        if (rewarded) {
            clock->now = TimeSpan::FromSeconds(*rewarded);
            game.RecordAdImpression(AdType::RewardedVideo);
        }
        // Moves on to the moment of the question only after both impressions are stamped.
        clock->now = TimeSpan::FromSeconds(now);
        EXPECT_EQ(rules.CanShowAd(AdType::Interstitial), shows) << now << " first " << first;
    }

    // Switches the format off in the config. The policies are built again from it, as those
    // already in the blocker came from an earlier config.
    config.InterstitialAdPolicies.AllowAds = false;
    blocker.SetPolicies(AdPolicies::FromConfig(config, false));
    clock->now = TimeSpan::FromSeconds(50);
    state.RecordAdImpression(AdType::Interstitial);
    EXPECT_FALSE(blocker.CanPreloadAd(AdType::Interstitial));
    // The message names the gap and the format shown before, as the impression has just been
    // recorded at the same 50 seconds.
    EXPECT_EQ(blocker.CreateCannotShowAdMessage(AdType::Interstitial), "Cannot show 90 seconds after Interstitial.");
}

TEST(AdPoliciesTest, ARewardedAdCoolsDownAfterEveryFiftiethImpression) {
    const auto clock = std::make_shared<SetClock>();
    AdsGameState state(clock);
    PolicyAdBlocker blocker(state);
    AdPolicyConfig config;
    config.UseAdPolicies = true;
    blocker.SetPolicies(AdPolicies::FromConfig(config, false));
    // The clock stands still during the loop, so all fifty impressions carry its starting time.
    // The blocker is not asked in between, and recording goes on regardless of the rules.
    for (int i = 0; i < 50; ++i)
        state.RecordAdImpression(AdType::RewardedVideo);
    // This cooldown has to be exceeded: 300 seconds are refused and 301 pass. The 90 second gap
    // between interstitials differs, as there the exact value is enough.
    clock->now = TimeSpan::FromSeconds(300);
    EXPECT_FALSE(blocker.CanShowAd(AdType::RewardedVideo)) << "exactly the cooldown is not enough";
    clock->now = TimeSpan::FromSeconds(301);
    EXPECT_TRUE(blocker.CanShowAd(AdType::RewardedVideo));
    // The 51st is recorded at this very moment and still leads to no wait, because only a count
    // that is a multiple of fifty starts the cooldown.
    state.RecordAdImpression(AdType::RewardedVideo);
    EXPECT_TRUE(blocker.CanShowAd(AdType::RewardedVideo)) << "the 51st";
    EXPECT_EQ(state.GetAdImpressionCount(AdType::RewardedVideo), 51);
    EXPECT_EQ(state.TryGetLastImpressionGameSnapshot(AdType::RewardedVideo)->TimeSinceGameLaunch,
              TimeSpan::FromSeconds(301));
    // A format that was never shown has no snapshot, so callers have to test the result before
    // they use it.
    EXPECT_FALSE(state.TryGetLastImpressionGameSnapshot(AdType::Banner));
}

TEST(BannerStyleTest, TellsOnlyOfRealChanges) {
    BannerStyle style;
    std::vector<std::string> changes;
    style.PropertyChanged.Subscribe(Forever, [&](const std::string& name) { changes.push_back(name); });
    // Top is already the starting position, so this call is silent and the move to Bottom is the
    // one reported. It is the same with the colour: Clear is the starting value, and the change of
    // alpha is what counts.
    style.SetPosition(BannerPosition::Top);
    style.SetPosition(BannerPosition::Bottom);
    style.SetBackgroundColor(Color::Clear());
    style.SetBackgroundColor(Color::Clear().WithAlpha(0.5f));
    EXPECT_THAT(changes, ElementsAre("Position", "BackgroundColor"));
}

using AdvertsTest = EngineTest;

TEST_F(AdvertsTest, WithoutProvidersNothingIsAvailableAndAShowFailsAtOnce) {
    // Formats without a provider still exist and can be called; they just never have an ad.
    const auto adverts = std::make_shared<Adverts>(nullptr, nullptr, nullptr, nullptr);
    Await(adverts->InitializeAsync());
    // Leaves time for loads to be tried and to fail. The start itself has succeeded, which is why
    // the later reason is AdNotLoaded and not ModuleNotInitialized.
    RunSeconds(2);
    bool failed = false;
    adverts->Interstitial().Events().AdShowFailed.Subscribe(Forever, [&] { failed = true; });
    EXPECT_FALSE(adverts->Interstitial().IsAdAvailable());
    EXPECT_FALSE(adverts->Rewarded().IsAdAvailable());
    adverts->Interstitial().ShowAd("on_win");
    EXPECT_TRUE(failed);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Ad show failed: AdNotLoaded")));
    // The handler refers to the local failed, which is destroyed before adverts, so it is removed
    // first.
    adverts->Interstitial().Events().AdShowFailed.Clear();
}

TEST_F(AdvertsTest, ALevelCountsWhenTheSdkTracksItsCompletionAndAnImpressionWhenAFullScreenAdShows) {
    const auto interstitials = std::make_shared<ScriptedInterstitials>();
    // Has to exist before the events are tracked, since it counts what it hears from then on.
    const auto adverts = std::make_shared<Adverts>(nullptr, nullptr, interstitials, nullptr);
    AnalyticsEventTracker::TrackEvent(
        std::make_shared<NamedEvent>("level_completed", EventCategory::progression_event, Json::Object()));
    // A failed level passes through the same tracker but must not count as completed.
    AnalyticsEventTracker::TrackEvent(
        std::make_shared<NamedEvent>("level_failed", EventCategory::progression_event, Json::Object()));
    // Raised on the provider directly, without ShowAd: the impression is counted from the
    // provider's event, not from the request to show.
    interstitials->AdShown.Raise(AdInfo::Make("unit", "on_win"));
    RunFrames(2);
    EXPECT_EQ(adverts->GameState().LevelCompletedCount(), 1);
    EXPECT_EQ(adverts->GameState().GetAdImpressionCount(AdType::Interstitial), 1);
    // The snapshot keeps the number of levels completed at the time of the impression, which is 1
    // because the completion was tracked first.
    EXPECT_EQ(adverts->GameState().TryGetLastImpressionGameSnapshot(AdType::Interstitial)->LevelsCompleted, 1);
    EXPECT_EQ(adverts->GameState().GetAdImpressionCount(AdType::RewardedVideo), 0);
}

TEST_F(AdvertsTest, TheFormatsStartInTurnAndAFailedStartLeavesTheLaterOnesRefusing) {
    const auto interstitials = std::make_shared<ScriptedInterstitials>();
    // Keeps the interstitial start pending, which also holds up the banner behind it.
    interstitials->initialization.emplace();
    const auto adverts = std::make_shared<Adverts>(nullptr, nullptr, interstitials, nullptr);
    // Not awaited, because it cannot finish until the source is settled below.
    const Task<> started = adverts->InitializeAsync();
    RunFrames(2);
    AdUnavailableReason reason;
    EXPECT_FALSE(adverts->Banner().IsAdAvailable(reason));
    EXPECT_EQ(reason, AdUnavailableReason::ModuleNotInitialized) << "the banner waits for the interstitial";
    // The error ends the whole start: the task fails, and the banner, whose turn never came, goes
    // on answering ModuleNotInitialized.
    interstitials->initialization->SetError(std::make_exception_ptr(std::runtime_error("no network")));
    RunFrames(2);
    EXPECT_TRUE(started.IsFailed());
    (void)started.Error();
    EXPECT_FALSE(adverts->Interstitial().IsAdAvailable());
    EXPECT_FALSE(adverts->Banner().IsAdAvailable(reason));
    EXPECT_EQ(reason, AdUnavailableReason::ModuleNotInitialized);
}

/// Banners load only when asked, and a show that cannot be served waits until it can.
class BannerAdsTest : public EngineTest {
protected:
    struct ScriptedBanners final : IBannerAdProvider {
        Task<> InitializeAsync() override { return {}; }
        // A unit can be shown only between the end of its load and its DestroyAd.
        bool CanShowAd(const std::string& adId) override { return loaded.contains(adId); }
        void ShowAd(const std::string& adId) override { calls.push_back("show " + adId); }
        void HideAd(const std::string& adId) override { calls.push_back("hide " + adId); }
        void DestroyAd(const std::string& adId) override {
            calls.push_back("destroy " + adId);
            loaded.erase(adId);
        }
        std::shared_ptr<const IReadOnlyBannerStyle> GetAdStyle(const std::string&) override { return nullptr; }
        // Writes down the position alone, so a change of colour would look like a repeated line.
        void SetAdStyle(const std::string& adId, const IReadOnlyBannerStyle& style) override {
            calls.push_back(fmt::format("style {} {}", adId, EnumName(style.Position())));
        }
        Task<bool> LoadAdAsync(std::string adUnitId, std::string placementName, BannerStyle) override {
            calls.push_back("load " + adUnitId + " " + placementName);
            return LoadLater(this, adUnitId, placementName);
        }
        /// A second later, as a network would.
        static Task<bool> LoadLater(ScriptedBanners* self, std::string adUnitId, std::string placementName) {
            // The strings are parameters by value because the coroutine goes on after LoadAdAsync
            // has returned. The provider is held by pointer and has to live until the load ends.
            co_await WaitRealSeconds(1);
            // Comes before the event, so that a handler of AdLoaded that asks CanShowAd already
            // gets a yes.
            self->loaded.insert(adUnitId);
            self->AdLoaded.Raise(AdInfo::Make(adUnitId, placementName));
            co_return true;
        }
        // Four different numbers, so that neither an empty rectangle nor a swapped side can pass
        // for this one.
        AdRect GetAdRect(const std::string&) override { return {1, 2, 3, 4}; }

        std::set<std::string> loaded;
        std::vector<std::string> calls;
    };

    BannerAdsTest() {
        BannerWaterfallConfig config;
        config.Ads = {{"strip"}};
        // Without policies the blocker would refuse the banner, and a waiting show would never be
        // served.
        blocker->SetPolicies(AdPolicies::FromConfig({}, false));
        banner = std::make_shared<PolicyBasedBannerAdProvider>(
            provider, std::make_shared<ConfigHandle<BannerWaterfallConfig>>(config),
            std::make_shared<TypedAdBlocker>(blocker, AdType::Banner), std::make_shared<RuntimeGameClock>(),
            std::make_shared<DeviceConnectivity>(), LoggerFactory::Create("test"));
    }

    AdsGameState gameState{std::make_shared<RuntimeGameClock>()};
    std::shared_ptr<PolicyAdBlocker> blocker = std::make_shared<PolicyAdBlocker>(gameState);
    std::shared_ptr<ScriptedBanners> provider = std::make_shared<ScriptedBanners>();
    std::shared_ptr<PolicyBasedBannerAdProvider> banner;
};

TEST_F(BannerAdsTest, AShowAskedForDuringTheLoadIsServedOnceTheBannerIsAvailable) {
    // With no banner on screen the rectangle is empty, and asking before the start is allowed.
    EXPECT_EQ(banner->GetAdRect(), AdRect{});
    Await(banner->InitializeAsync());
    banner->LoadAd("home");
    // The load still has a second to go, so this show is only remembered; the check that follows
    // finds nothing but the load.
    banner->ShowAd();
    EXPECT_THAT(provider->calls, ElementsAre("load strip home"));
    // Covers the 1 second of the load and leaves time for the remembered show to be served.
    RunSeconds(2.5);
    AdUnavailableReason reason;
    EXPECT_TRUE(banner->IsAdAvailable(reason)) << EnumName(reason);
    EXPECT_THAT(provider->calls, ElementsAre("load strip home", "show strip"));
    EXPECT_EQ(banner->GetAdRect(), (AdRect{1, 2, 3, 4}));

    // A change to the style of a shown banner is passed on at once, without another show.
    banner->AdStyle().SetPosition(BannerPosition::Top);
    EXPECT_EQ(provider->calls.back(), "style strip Top");
    // The request to show outlives the show itself. The first call takes back the request, and
    // only the second reaches the provider.
    banner->HideAd();
    EXPECT_EQ(provider->calls.back(), "style strip Top") << "the first only withdraws the request";
    banner->HideAd();
    EXPECT_EQ(provider->calls.back(), "hide strip");
    banner->DestroyAd();
    EXPECT_EQ(provider->calls.back(), "destroy strip");
    EXPECT_EQ(banner->GetAdRect(), AdRect{});
    EXPECT_THAT(TakeWarnings(), IsEmpty());
}

TEST_F(BannerAdsTest, HidingAPendingShowOnlyCancelsIt) {
    Await(banner->InitializeAsync());
    // Nothing has been loaded or even requested yet, so the show can only wait.
    banner->ShowAd();
    banner->HideAd();
    // With no banner loaded this does not reach the provider, so there is no "destroy" among the
    // calls.
    banner->DestroyAd();
    banner->LoadAd("home");
    // Long enough for the load to end. A show that was still pending would appear after it.
    RunSeconds(2.5);
    EXPECT_THAT(provider->calls, ElementsAre("load strip home"));
}

} // namespace
} // namespace pitfold
