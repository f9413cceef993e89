/*
 * Runs the game's reporting against a fake network and a recorder of tracked events, and checks
 * what leaves the game, from init steps and frame rates to forwarded errors, purchases and launch
 * links. A test sets config and player state, lets simulated time pass with RunSeconds, RunFrames
 * or Skip, then takes what was sent and compares fields or dumped JSON. Taking empties the record,
 * so a later take sees just what came since. Much of what is driven here is static, such as config
 * values, the clock and event hooks, so set-up comes before the calls that read it.
 */
#include <gmock/gmock.h>

#include <thread>

#include "core/Environment.h"
#include "core/time/Clock.h"
#include "engine/scene/FrameLoop.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/DVR.h"
#include "game/gameflow/SegmentationManager.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/meta/shared/LiveOpsHelpers.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/startup/steps/MetricsInitStep.h"
#include "game/telemetry/AnalyticsManager.h"
#include "game/telemetry/DeepLinkManager.h"
#include "game/telemetry/InitializationTelemetry.h"
#include "game/telemetry/PerformanceMonitor.h"
#include "game/telemetry/ProgressionAnalytics.h"
#include "game/telemetry/handlers/BoosterAnalyticsHandler.h"
#include "game/telemetry/handlers/LossScreenAnalyticsHandler.h"
#include "game/telemetry/handlers/ResourcesFlowAnalyticsHandler.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/telemetry/metrics/MetricsService.h"
#include "game/telemetry/monitoring/CoralogixHelper.h"
#include "game/telemetry/monitoring/CoralogixService.h"
#include "platform/services/Attribution.h"
#include "platform/store/StoreEvents.h"
#include "sdk/Nimbra.h"
#include "sdk/metrics/IMetricRecorder.h"
#include "sdk/remote/Config.h"
#include "support/FakeNetwork.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

class TelemetryTest : public SavedGameTest {
protected:
    /// In long frames, for hours.
    static void Skip(int seconds) {
        // Two half-second frames make a second, so an hour costs 7200 steps.
        for (int i = 0; i < seconds * 2; ++i)
            FrameLoop::Step(0.5);
    }

    // Takes all metric posts and keeps the newest. At least one must have been made since the last
    // take, as back() on an empty list is undefined. Posts tried while the network is down are
    // recorded too.
    Json LastScopes() { return network.Take("/v1/metrics").back().Body()["resource_metrics"][0]["scope_metrics"]; }

    // A request's body is an array of records. Joining the arrays in order of sending lets tests
    // count records without depending on how they were split into batches.
    std::vector<Json> ForwardedLogs() {
        std::vector<Json> records;
        for (const auto& request : network.Take("/logs/v1/singles")) {
            const Json batch = request.Body();
            records.insert(records.end(), batch.Items().begin(), batch.Items().end());
        }
        return records;
    }

    FakeNetwork network;
    TrackedEvents events;
};

TEST_F(TelemetryTest, OnlyTheFirstStartIsTheFirstSessionAndBackgroundTimeIsLeftOut) {
    // The second pass repeats the same start in the same process, and must report itself as
    // neither the first session nor the first load.
    for (bool isFirst : {true, false}) {
        InitializationTelemetry::InitStarted();
        RunSeconds(1);
        FrameLoop::SetPaused(true);
        RunSeconds(5);
        FrameLoop::SetPaused(false);
        InitializationTelemetry::TrackStepFailure("Login");
        InitializationTelemetry::InitFinished();

        const std::vector<Json> steps = events.Take("init_step");
        ASSERT_THAT(steps, SizeIs(3));
        // Both must be absent: a status on the opening step, and an error on a failure that was
        // given only a name.
        EXPECT_FALSE(steps[0].Contains("status") || steps[1].Contains("error"));
        // In milliseconds: one second ran before the failure, and the five paused seconds don't
        // count. With them it would be near 6000.
        EXPECT_NEAR(steps[1]["step_time"].AsDouble(), 1000, 40);
        // The index starts again at 0 with InitStarted, or the second pass would not end on 2 as
        // well.
        EXPECT_EQ(steps[2]["index"], 2);
        EXPECT_EQ(steps[2]["first_session"], isFirst);
        EXPECT_EQ(steps[2]["first_load"], isFirst);
    }
}

TEST_F(TelemetryTest, TheHomeScreensFrameRateReachesTheRelay) {
    Config::COHORTEX_ID.SetValue(R"(["660"])");
    MetricsInitStep().ExecuteAsync();
    PerformanceMonitor::Create();
    PerformanceMonitor::SetMenu();
    // One report's window fits into this run and ten seconds remain, hence a single post below.
    RunSeconds(40);

    const auto posts = network.Take("/v1/metrics");
    ASSERT_THAT(posts, SizeIs(1));
    EXPECT_THAT(posts[0].Headers.Find("Authorization").value(), testing::StartsWith("Basic "));
    const Json metric = posts[0].Body()["resource_metrics"][0]["scope_metrics"][0]["metrics"][0];
    EXPECT_EQ(metric["name"], "pfd.perf.fps.avg");
    // The dumped text is compared, so the average has to print as a whole number; 59.98 would
    // fail.
    EXPECT_EQ(metric["gauge"]["data_points"][0]["as_double"].Dump(), "60");
    EXPECT_THAT(metric.Dump(), HasSubstr(R"({"key":"state","value":{"string_value":"menu"}})"));
    EXPECT_THAT(metric.Dump(), HasSubstr(R"({"key":"exp","value":{"string_value":"660"}})"));

    // The ten seconds that are left of the menu are too few to report; twenty of a level are enough.
    events.Take("performance");
    // A change of state closes the running window, whatever its length. The menu's remainder is
    // dropped here, and the level's twenty seconds are reported when SetMenu ends them.
    PerformanceMonitor::SetGameplay();
    RunSeconds(20);
    PerformanceMonitor::SetMenu();
    RunFrames();
    const std::vector<Json> windows = events.Take("performance");
    ASSERT_THAT(windows, SizeIs(1));
    EXPECT_EQ(windows[0]["state"], "game");
}

TEST_F(TelemetryTest, MetricsWaitForTheNetworkWithinABoundButARefusalDropsThem) {
    DVR::MetricsConfig().SetValue(R"({"pollInterval": 0, "allowedMetrics": ["m"]})");
    MetricsInitStep().ExecuteAsync();
    // The gauge has a country label of its own, and Record passes another with the same key. The
    // recorded one must replace it, leaving one country, DE, in the point.
    const auto gauge = IMetricRecorderFactory::Default()->CreateGauge("m", {}, {MakeLabel("country", "FR")});
    network.IsDown = true;
    for (int second = 0; second < 200; ++second) {
        gauge->Record(12.3456, {MakeLabel("country", "DE")});
        // Not a number can't be written as a JSON number. Recording it must not disturb the valid
        // point before it, which is read back below rounded to two decimals: 12.3456 becomes
        // 12.35.
        gauge->Record(NAN);
        Skip(1);
    }
    const Json scopes = LastScopes();
    // A scope is kept when its post fails, so the request grows with the outage, but just up to
    // this size. The 200 seconds have to be long enough to reach the bound.
    EXPECT_EQ(scopes.Size(), MetricsService::MaxPendingScopes + 1);
    const Json points = scopes[0]["metrics"][0]["gauge"]["data_points"];
    EXPECT_EQ(points[0]["as_double"], 12.35);
    EXPECT_EQ(points[0]["attributes"].Dump(), R"([{"key":"country","value":{"string_value":"DE"}}])");
    EXPECT_THAT(points.Dump(), testing::Not(HasSubstr("FR")));

    network.IsDown = false;
    // An answer of 400 is a refusal, unlike no answer: the batch is given up. Ten seconds of
    // frames therefore bring one post and no repeats.
    network.Status = 400;
    Skip(10);
    EXPECT_THAT(network.Take("/v1/metrics"), SizeIs(1));
}

TEST_F(TelemetryTest, ErrorsAreForwardedAsErrorsWithinTheirLimitFromAnyThread) {
    Player().SetLevel(7);
    Config::SegmentationIdentifiers.PlayerSegmentsId = "BQ";
    CoralogixService::Start();
    Log::Warning("not forwarded");
    for (int i = 0; i < 5; ++i) {
        // Logging happens on another thread, which is joined before the frames run, so a round's
        // errors are all queued by then. Five rounds log fifteen errors, of which ten are
        // forwarded.
        std::thread([] {
            Log::Error(std::string(700, 'e'));
            // Most errors are logged while an exception is being handled; they stay errors.
            try {
                throw std::runtime_error("failed");
            } catch (const std::exception&) {
                Log::Error(std::string(700, 'e'));
                Log::Exception(std::current_exception());
            }
        }).join();
        RunFrames(3);
    }
    // An info line with this tag is forwarded although the errors have met their limit, which
    // makes it the eleventh record. The plain warning above is not among them.
    Log::Info("[AccountTransfer] whatever the limits");
    RunFrames(3);

    const std::vector<Json> records = ForwardedLogs();
    ASSERT_THAT(records, SizeIs(11));
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(records[i]["severity"], 5) << i;
    // The message was 700 characters long and is cut to 600.
    EXPECT_EQ(records[0]["text"]["message"].AsString().size(), 600u);
    EXPECT_EQ(records[0]["text"]["level"], 7);
    EXPECT_EQ(records[0]["text"]["segments"], "0,2");
    TakeErrors();
}

TEST_F(TelemetryTest, AnUnreadableSegmentListIsReportedOnceAndTheLastReadableOneStays) {
    Config::SegmentationIdentifiers.PlayerSegmentsId = "BQ";
    EXPECT_EQ(CoralogixHelper::CaptureDetails()["segments"], "0,2");

    // This text can't be read as a list. The details go on giving the last list that could be,
    // while "sba" carries the raw text as it is now.
    Config::SegmentationIdentifiers.PlayerSegmentsId = "B";
    for (int capture = 0; capture < 3; ++capture) {
        const Json details = CoralogixHelper::CaptureDetails();
        EXPECT_EQ(details["segments"], "0,2");
        EXPECT_EQ(details["sba"], "B");
    }
    // Three captures meet the same bad text, yet one error is logged, so a bad value can't flood
    // the log.
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Exception parsing segments/variants. Segments: B Variants: ")));

    // A readable text replaces the remembered list at once, even after a failure.
    Config::SegmentationIdentifiers.PlayerSegmentsId = "Ag";
    EXPECT_EQ(CoralogixHelper::CaptureDetails()["segments"], "1");
}

TEST_F(TelemetryTest, AnHourOfflineNeitherSpinsNorLosesTheLogs) {
    CoralogixService::Start();
    network.IsDown = true;
    for (int i = 0; i < 8; ++i)
        Log::Error("offline");
    Skip(3600);
    // At most one request in five seconds on average, 720 in the hour, over all addresses. Taking
    // them also clears the failed attempts, so the count below covers just what is sent once the
    // network is back.
    EXPECT_LE(network.Take().size(), 3600u / 5);
    network.IsDown = false;
    Skip(20);
    // Exactly eight: a lost record and one sent twice would both fail.
    EXPECT_THAT(ForwardedLogs(), SizeIs(8));
    TakeErrors();
}

TEST_F(TelemetryTest, LossScreensRecordRevivesAndOnlyThePurchasesMadeOnThem) {
    Node::Create("Analytics")->Add<AnalyticsManager>();
    const auto handler = AnalyticsManager::GetHandler<LossScreenAnalyticsHandler>();
    handler->AddLossScreenAnalyticsData("time");
    // This purchase comes before the state turns to Lost, so it must not be booked on the loss
    // screen that is already recorded.
    StoreEvents::PurchaseSucceeded.Raise({"while playing", 1});
    handler->IncreaseExtraTimeCount();
    // The second call changes nothing: the screen's revive_timer is still 1.
    handler->IncreaseExtraTimeCount();
    GameplayProxy::StateChanged.Raise(GameState::Lost);
    handler->AddLossScreenAnalyticsData("bomb");
    StoreEvents::PurchaseSucceeded.Raise({"coins", 1.5f});

    const Json screens = handler->GetLossScreenAnalytics();
    EXPECT_EQ(screens[0]["revive_timer"], 1);
    // Without a purchase the product is an empty string, while with one it is a list, as the
    // second screen shows. Readers of the report must take both forms.
    EXPECT_EQ(screens[0]["purchase_info"].Dump(),
              R"({"purchase_count":0,"purchased_product":"","price_usd":0,"placement":""})");
    EXPECT_EQ(screens[1]["loss_screen_id"], 2);
    EXPECT_EQ(screens[1]["purchase_info"]["purchased_product"].Dump(), R"(["coins"])");
}

TEST_F(TelemetryTest, BoosterUsesAndResourceFlowsAreReported) {
    BoosterAnalyticsHandler boosters;
    // With unlimited Chrono running, its use counts as an infinite activation and leaves the
    // inventory count at 0. Lightning has no such timer and counts as taken from the inventory.
    Player().UnlimitedBonusChronoTimer = Clock::UtcNow().AddHours(1);
    for (const char* id : {"Chrono", "Lightning"})
        boosters.TryAddInventoryBoosterUsed(id);
    boosters.AddAnalyticsBoosterUsed("TimeFreeze");
    const Json report = boosters.GetBoosterAnalytics();
    EXPECT_EQ(report["booster_chrono"]["booster_chrono_inventory_used"], 0);
    EXPECT_EQ(report["booster_chrono"]["booster_chrono_infinite_activated"], 1);
    EXPECT_EQ(report["booster_lightning"]["booster_lightning_inventory_used"], 1);
    EXPECT_EQ(report["booster_time_freeze"]["booster_time_freeze_inventory_used"], 1);

    // Only what the running game has unlocked reports its balance.
    Player().SetInventoryCount("Magnet", 4);
    Player().SetInventoryCount("Compass", 3);
    EXPECT_TRUE(BoosterAnalyticsHandler::BoosterUnlocked()) << "the level's play tells the analytics what is unlocked";
    // The hook is static and outlives this test, so the one that the game installed is kept and
    // put back right after the report is built.
    const auto filled = BoosterAnalyticsHandler::BoosterUnlocked();
    BoosterAnalyticsHandler::BoosterUnlocked() = [](const std::string& id) { return id == "Magnet"; };
    const Json balances = boosters.GetBoosterAnalytics();
    BoosterAnalyticsHandler::BoosterUnlocked() = filled;
    EXPECT_EQ(balances["booster_magnet"]["booster_magnet_balance_end"], 4);
    // Three are owned, but the hook says that Compass is locked, so its balance is reported as 0.
    EXPECT_EQ(balances["booster_compass"]["booster_compass_balance_end"], 0);

    ResourcesFlowAnalyticsHandler flows;
    Player().Stars = 40;
    // The final amount is the balance with the reward on top: 40 + 3 = 43.
    flows.TrackSourceEvent({RewardType::Star, 3}, "LevelEnd", ResourceFlowReason::Progression);
    flows.AddTivvysBagUsage(RewardType::Bonus_Lightning);
    // The coin brings no event of its own: with the star's source event there are two in all, and
    // the bag's one is the lightning sink.
    flows.AddTivvysBagUsage(RewardType::Coin);
    flows.TrackTivvysBagUsage();
    const std::vector<Json> sent = events.Take("resource_flow");
    ASSERT_THAT(sent, SizeIs(2));
    EXPECT_EQ(sent[0]["final_amount"], 43);
    EXPECT_EQ(std::pair(sent[1]["flow_type"].AsString(), sent[1]["item_id"].AsString()),
              std::pair(std::string("Sink"), std::string("lightning")));
}

TEST_F(TelemetryTest, ALiveOpsRecordKeepsItsKeyOrderUnderCustomParameters) {
    EventStartAnalyticsData start;
    start.EventName = "race";
    // "stage" is already a key of the record, so its value is replaced in place. "Extra" is new:
    // it goes to the end, with its first letter lowered.
    start.CustomParameters = Json::Object({{"Extra", 1}, {"stage", 4}});
    start.Track();
    EXPECT_EQ(events.Take("live_ops_event_started").at(0).Dump(),
              R"({"event_name":"race","event_id":null,"is_auto_start":false,"levels_completed":0,"team_id":null,)"
              R"("difficulty":0,"stage":4,"event_count":0,"hours_gap":null,"extra":1})");

    using enum RewardType;
    // Amounts add up by kind. The coins stay at 100, not 95, because the negative entry is left
    // out, and the star belongs to none of the three sums.
    const MenuClosedAnalyticsExtendedGrantedReward sums(
        {{Coin, 100}, {Coin, -5}, {Bonus_Magnet, 2}, {FreeLife, 1}, {Star, 3}});
    EXPECT_EQ(std::tuple(sums.CoinsGranted, sums.BoosterGranted, sums.HeartsGranted), std::tuple(100u, 2u, 1u));
    // The place at index 1 is blanked, so 850 becomes 0, and the list is filled up with zeros to
    // six.
    EXPECT_THAT(BotAnalyticsHelper::GetBotsPoints(1, {900, 850, 700}), ElementsAre(900, 0, 700, 0, 0, 0));
    Clock::Set(DateTime::Utc(2027, 1, 3, 10));
    // The clock stands on a Sunday at 10:00. The last Monday at 8:00 was six days and two hours
    // ago: 6 * 24 + 2 = 146.
    EXPECT_EQ(HoursGapHelper::GetHoursGap(1, 8), 146);
}

TEST_F(TelemetryTest, MilestonesAreSentOnceAndDayOneOnesOnlyAtFirst) {
    Await(Nimbra::Initialization().PreInitializeAsync());
    Spawn(R"({"DayManager": {}})");
    // Level 12 passes the mark at 10, and its repeat sends nothing. Level 22 passes 15 and 20
    // together, and both are sent. Two days later, level 31 adds none.
    for (int level : {12, 12, 22})
        D1ProgressionAnalytics::UpdateD1Progress(level);
    Clock::Advance(TimeSpan::FromDays(2));
    D1ProgressionAnalytics::UpdateD1Progress(31);
    for (int level : {850, 1250})
        LevelEventsAnalytics::TrySendLevelEvent(level);

    std::vector<std::string> names;
    for (const EventJournal::Entry& event : Attribution::Events.Entries())
        names.push_back(event.Name);
    EXPECT_THAT(names, ElementsAre("D1_Level10", "D1_Level15", "D1_Level20",
                                   LevelEventsAnalytics::GetLevelEventTokens().at(1250)));
}

TEST_F(TelemetryTest, SegmentationCountsPlayTimeAndPurchasesOnceHoweverOftenItIsSetUp) {
    Player().SetProgressionData({{"garden", 3}});
    // Repeated set-up must not subscribe again: with three subscriptions the two purchases below
    // would be counted six times.
    for (int i = 0; i < 3; ++i)
        SegmentationManager::Initialize();
    for (float price : {1.0f, 2.0f}) {
        StoreEvents::PurchaseSucceeded.Raise({"coins", price});
        RunSeconds(2.3);
    }
    // Pausing moves the session's time into the total, leaving the session at 0. The 4.6 seconds
    // played are stored as 4 whole ones.
    SegmentationManager::OnApplicationPause(true);

    const SegmentationState& state = PfdSaveGame::Get<SegmentationState>();
    EXPECT_EQ(std::pair(state.TotalTimePlayedInSeconds, state.CurrentSessionPlayTimeInSeconds), std::pair(4, 0));
    const ProductAccumulatedEntry coins = PfdSaveGame::Get<StoreState>().IapHistory.Items().at("coins");
    EXPECT_EQ(std::pair(coins.Count, coins.LastPrice), std::pair(2, 2.0f));
    EXPECT_EQ(Analytics::GetUserProperties().at("progression_pack_id"), "garden");
}

TEST_F(TelemetryTest, ALaunchLinkGivesItsCampaignAndAMalformedOneIsIgnored) {
    Environment::Current().LaunchLink = "not a link";
    DeepLinkManager::Initialize();
    // A malformed link still completes initialization; the missing settings are what tells that
    // there was no campaign, so callers must check them.
    EXPECT_TRUE(DeepLinkManager::IsInitialized && !DeepLinkManager::Settings);

    // Escapes are decoded, the later of two equal keys wins, the empty part between the ampersands
    // is skipped, and a key without a value gets an empty string. The campaign is not repeated
    // among the additional parameters.
    DeepLinkManager::ParseDeepLink("pitfold://open?adj_campaign=spring%20sale&utm_source=w&utm_source=x&&flag");
    EXPECT_EQ(DeepLinkManager::Settings->Campaign, "spring sale");
    EXPECT_EQ(ToJson(DeepLinkManager::Settings->AdditionalParameters).Dump(), R"({"utm_source":"x","flag":""})");
}

} // namespace
} // namespace pitfold
