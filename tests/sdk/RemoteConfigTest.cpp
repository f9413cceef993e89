/*
 * Takes a served config or a scripted patch from the network or a patch source to where the game
 * reads it, and runs analytics events the other way, out to recorded requests. A test puts JSON in
 * place, awaits an initialization or an update, lets frames run where timers matter, and then
 * reads variables, handles, requests or logged messages. Config, Analytics and MobileAnalytics are
 * reached through static members, so several tests first drain the recorded requests or note a
 * count. Errors that a test provokes are collected with TakeErrors.
 */
#include <gmock/gmock.h>

#include <thread>

#include "core/io/Files.h"
#include "engine/scene/FrameLoop.h"
#include "game/config/tunables/ABTestManager.h"
#include "platform/services/MobileAnalytics.h"
#include "sdk/Nimbra.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/config/CohortexPatchSource.h"
#include "sdk/config/ConfigService.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/logging/LoggerConfig.h"
#include "sdk/remote/CohortexService.h"
#include "sdk/remote/Config.h"
#include "support/FakeNetwork.h"
#include "support/RunningServices.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::SizeIs;

constexpr const char* ConfigPath = "/api/v2/config";
constexpr const char* EventsPath = "/analytics/v1/events";

class RemoteConfigTest : public EngineTest {
protected:
    // The hash is put in quotes, but parameters and segmentation are pasted in as they are, so
    // both have to be valid JSON text. Doubled braces are literal braces to fmt: Serve("a", "{}")
    // gives {"config": {"config_hash": "a", "conf": {}, "segmentation": null}}.
    void Serve(std::string_view hash, std::string_view parameters, std::string_view segmentation = "null") {
        network.Body = fmt::format(R"({{"config": {{"config_hash": "{}", "conf": {}, "segmentation": {}}}}})", hash,
                                   parameters, segmentation);
    }

    FakeNetwork network;
};

using ServedConfigTest = EngineTest;

TEST_F(ServedConfigTest, AValueReachesTheGameAndIsStillThereWithTheServicesDown) {
    RunningServices services;
    services.Server().SetRemoteValue("I_refill_lives_price", 500);
    Await(Config::Initialize());
    ABTestManager::Create();
    EXPECT_EQ(ABTestManager::Instance->RefillLivesPrice(), 500);

    // Empties the request record, so that at(0) below is a request of the second service and not
    // one from the first start.
    services.TakeRequests();
    // From here each request throws, so the 500 read below can only have been kept from the
    // earlier fetch.
    services.Intercept = [](const HttpRequestMessage&) -> std::optional<HttpResponseMessage> {
        throw HttpTransportError("Connection refused.");
    };
    // A new instance shares no members with the one behind Config, so it has to pick up the stored
    // answer itself, as a new run of the game would.
    CohortexService restarted;
    Await(restarted.Initialize("token"));
    Await(restarted.FetchConfig("user"));
    EXPECT_EQ(restarted.Config().Parameters["I_refill_lives_price"], 500);
    // A request that fails is still recorded. Its "ch" field holds the hash of the last config
    // received, which shows that the hash was kept along with the values.
    EXPECT_EQ(RunningServices::BodyOf(services.TakeRequests(ConfigPath).at(0))["ch"], Config::LastConfigHash());
}

TEST_F(RemoteConfigTest, RubbishFromTheCacheOrTheServiceChangesNothing) {
    // The text breaks off inside a key. It has to be on disk before Initialize, which reads the
    // cache and logs the error expected below.
    Files::Write(TargetDirectory::Persistent.ToPath(CohortexResponseCache::CacheFilePath), "{\"Config");
    Serve("good", R"({"coins": 7})");
    Await(Config::Initialize());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Failed to deserialize CohortexConfig cache.")));

    // The bodies go from no JSON at all to the right outline with one member of the wrong type.
    // The last two carry the hash "x", so an answer that was taken over in part would show up as
    // "x" in place of "good".
    for (const char* body :
         {"<html>", "[]", "null", R"({"config": 3})", R"({"config": {"config_hash": "x", "conf": [1]}})",
          R"({"config": {"config_hash": "x", "variant_ids": {}}})"}) {
        network.Body = body;
        Await(Config::UpdateConfiguration());
        EXPECT_EQ(Config::LastConfigHash(), "good") << body;
    }
    TakeErrors();
    // An empty "conf" under a new hash does not remove what is there: coins keeps its 7.
    Serve("same values", "{}");
    Await(Config::UpdateConfiguration());
    EXPECT_EQ(Config::Instance().Config().Parameters["coins"], 7);
}

TEST_F(RemoteConfigTest, AValueReachesOnlyTheVariableOfItsKindAndABadOneStopsNoOther) {
    DvrDatabase database;
    // Names are matched without regard to case and without the kind prefix: the variable made as
    // "I_COINS" receives the value sent as "coins".
    const auto coins = database.Ints.GetOrCreate("I_COINS", 5);
    const auto speed = database.Doubles.GetOrCreate("speed", 0.5);
    int changes = 0;
    // With false the callback is not run at once for the current value, so the count holds later
    // changes alone.
    coins->Subscribe(Forever, [&](int) { ++changes; }, false);
    // 99999999999 is above 2147483647, the largest 32-bit int, and is the one value that gets an
    // error. "F_speed" carries the prefix of another kind, so the Doubles variable "speed" stays
    // at 0.5.
    const Json parameters = Json::Parse(R"({"big": 99999999999, "none": null, "coins": 9, "F_speed": 1, "list": [1]})");
    database.Update(parameters);
    // The same values a second time must not raise a second change, hence the count of 1 below.
    database.Update(parameters);

    EXPECT_EQ(std::tuple(coins->Value(), changes, speed->Value()), std::tuple(9, 1, 0.5));
    // A list is readable as its JSON text in a string variable. It is parsed again before
    // comparing, so spacing in that text does not matter.
    EXPECT_EQ(Json::Parse(database.Strings.GetOrCreate("LIST", "")->Value()), parameters["list"]);
    // A null leaves no entry at all, not even a raw one.
    EXPECT_FALSE(database.Raw.TryGet("none"));
    EXPECT_THAT(TakeErrors(), testing::Each(HasSubstr("big")));
}

TEST_F(RemoteConfigTest, ValuesWaitForTheEndOfALevelButSegmentsDoNot) {
    const auto coins = Config::DvrDatabase.Ints.GetOrCreate("coins", 1);
    Await(Config::Initialize());
    // With this off, a fetched config stays pending until ApplyPendingConfigUpdates, so a level in
    // play does not see its numbers change.
    Config::AutomaticallyApplyConfigUpdates = false;
    Serve("next", R"({"coins": 2})", R"({"segment_bit_array": "BQ"})");
    Await(Config::UpdateConfiguration());
    EXPECT_EQ(coins->Value(), 1);
    // Segments skip the wait: they are in place while coins still reads 1.
    EXPECT_EQ(Config::SegmentationIdentifiers.PlayerSegmentsId, "BQ");
    Config::ApplyPendingConfigUpdates();
    EXPECT_EQ(coins->Value(), 2);
}

TEST_F(RemoteConfigTest, ABurstOfSegmentEventsLeadsToOneFetch) {
    // The first name matches CustomEvent("Purchase") although the case differs. The second belongs
    // to no event raised here.
    Serve("a", "{}", R"({"segmentation_event_names": ["custom_event:purchase", "a:b:c"]})");
    Await(Config::Initialize());
    // Drops the fetch made by Initialize, which would otherwise count towards the single one
    // expected.
    network.Take();
    double lastEventAt = 0;
    for (int i = 0; i < 3; ++i) {
        // Events come at about 0, 2 and 4 seconds, and each one restarts a 5 second wait. The
        // fetch is therefore due at about 9 seconds; a wait that ran from the first event would
        // end at 5.
        lastEventAt = Time::Real();
        Analytics::CustomEvent("Purchase");
        RunSeconds(2);
    }
    // The same name in another category does not match. If it did, the wait would restart 2
    // seconds after the last custom event, and the fetch would come 7 seconds after that event and
    // not 5.
    Analytics::DesignEvent("purchase");
    RunSeconds(10);
    const auto fetches = network.Take(ConfigPath);
    ASSERT_THAT(fetches, SizeIs(1));
    EXPECT_NEAR(fetches[0].SentAt - lastEventAt, 5, 0.05);
}

TEST_F(RemoteConfigTest, AttributesAreMergedAndSentAtMostOnceAMinute) {
    // Set before the config starts, so it has to be held back and go out with the first config
    // request.
    Nimbra::Analytics().SetUserAttribute("level", 1);
    RunSeconds(1);
    Await(Config::Initialize());
    EXPECT_EQ(network.Take(ConfigPath).at(0).Body()["attrs"].Dump(), R"({"level":1})");

    Nimbra::Analytics().SetUserAttributes(Json::Object({{"level", 2}, {"coins", 5}}));
    // The later value wins but the key keeps its place, and Dump is compared as text: level 2
    // becomes 3 and still stands before coins.
    Nimbra::Analytics().SetUserAttribute("level", 3);
    // 55 seconds are still too early, and 5 more complete the minute since the first fetch.
    RunSeconds(55);
    EXPECT_THAT(network.Take(ConfigPath), SizeIs(0));
    RunSeconds(5);
    EXPECT_EQ(network.Take(ConfigPath).at(0).Body()["attrs"].Dump(), R"({"level":3,"coins":5})");
}

struct FixedCatalog : ICatalogProvider {
    std::string GetCatalog() override {
        // "broken" is a number and not an object, so a patch to a property inside it has to fail.
        // The 8 under "A" is read as LogLevels::Error.
        return R"({"sdk-logger": {"PrefixLogMessageWithItsCategory": [], "LogFilter": {"CategorySpecificFilters": {"A": 8}}},
                   "broken": 3})";
    }
};

struct ScriptedSource : IPatchSource {
    int DefaultPatchPriority() const override { return priority; }
    Guid PatchGuid() const override { return patch.Guid; }
    void Initialize() override {}
    Task<Patch> ReadPatchAsync() override { return Task<Patch>::Completed(patch); }
    void Deinitialize() override {}

    void Set(const char* configId, const char* path, Json value) {
        // Operations pile up over several calls, and each call gives the patch a new Guid. A
        // source that is left alone keeps its Guid.
        patch.Guid = Guid::NewGuid();
        // The parsed path is dereferenced directly, so a test may pass only paths that
        // PropertyPath accepts.
        patch.Operations.push_back(
            std::make_shared<MergePatchOperation>(configId, *PropertyPath::TryParse(path), value));
    }

    int priority = 0;
    Patch patch;
};

using TypedConfigTest = EngineTest;

TEST_F(TypedConfigTest, PatchesApplyByPriorityAndAHandleChangesOnlyWhenAsked) {
    const auto strong = std::make_shared<ScriptedSource>();
    const auto weak = std::make_shared<ScriptedSource>();
    // The strong source is listed first on purpose. Applied in list order, the weak patch would
    // come last and leave 2; by priority the strong one comes last and leaves 4.
    strong->priority = 1;
    const auto service = std::make_shared<ConfigService>(std::make_shared<FixedCatalog>(),
                                                         std::vector<std::shared_ptr<IPatchSource>>{strong, weak});
    Await(service->Initialize());
    const auto handle = service->GetHandle<LoggerConfig>();
    EXPECT_THAT(handle->Config().LogFilter.CategorySpecificFilters, ElementsAre(std::pair("A", LogLevels::Error)));

    weak->Set("broken", "x", 1);
    // The path itself parses, but a merge cannot address a list element, so the operation is
    // logged and skipped.
    weak->Set("sdk-logger", "Outputs[0]", 1);
    weak->Set("sdk-logger", "LogFilter.DefaultAllowedLogLevels", 2);
    // The bracketed form names the same property as the dotted one above.
    strong->Set("sdk-logger", "LogFilter[\"DefaultAllowedLogLevels\"]", 4);
    service->RequestCatalogUpdate();
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Config Id: broken"), HasSubstr("Path contains index")));
    // The catalog is already patched here, yet the handle shows its old values until UpdateConfig
    // is called.
    EXPECT_EQ(handle->Config().LogFilter.DefaultAllowedLogLevels, LogLevels::Everything);
    handle->UpdateConfig();
    EXPECT_EQ(handle->Config().LogFilter.DefaultAllowedLogLevels, LogLevels::Warning);

    // Neither source has changed, so this update must not make the handle outdated.
    service->RequestCatalogUpdate();
    EXPECT_TRUE(handle->IsUpToDate());
}

TEST_F(RemoteConfigTest, ASubscriberThatThrowsIsLoggedUnderItsEventsOwnLineAndStopsNothing) {
    const auto service =
        std::make_shared<ConfigService>(std::make_shared<FixedCatalog>(), std::vector<std::shared_ptr<IPatchSource>>{});
    const auto fail = [] { throw std::runtime_error("thrown"); };
    service->Initialized.Subscribe(Forever, fail);
    service->CatalogUpdated.Subscribe(Forever, fail);
    Await(service->Initialize());
    EXPECT_TRUE(service->IsInitialized());

    Serve("a", R"({"coins": 3})");
    CohortexService cohortex;
    Await(cohortex.Initialize("token"));
    cohortex.Client.LiveOps.RequestCompleted.Subscribe(Forever, fail);
    Await(cohortex.FetchConfig("user"));
    EXPECT_EQ(cohortex.Config().Parameters["coins"], 3);
    // The order of the lines is part of the check: CatalogUpdated is raised before Initialized.
    // Each event also has its own wording, and the second one puts the exception text on a new
    // line.
    EXPECT_THAT(TakeErrors(),
                ElementsAre("Error invoking CatalogUpdated event: thrown", "Error invoking Initialized event.\nthrown",
                            "Error while invoking RequestCompleted: thrown"));
}

TEST_F(TypedConfigTest, TheMoreSpecificBindingComesLastAndARepeatedOneIsIgnored) {
    // Two of the four are left. "again" repeats the path of "whole", and "a..b" has an empty part.
    // "whole" is then sorted before "deep", so the value for a.b is applied after the one for the
    // whole of a and is not overwritten by it.
    const BindingsRegistry registry(
        {{"deep", "c", "a.b"}, {"whole", "c", "a"}, {"again", "c", "a"}, {"bad", "c", "a..b"}});
    ASSERT_THAT(registry.SortedBindings(), SizeIs(2));
    EXPECT_EQ(registry.SortedBindings()[1].Binding.CohortexVariableName, "deep");
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("'again' will be ignored"), HasSubstr("overlapping")));
}

using AnalyticsTest = RemoteConfigTest;

TEST_F(AnalyticsTest, ARemoteVariableCanSampleEventsOut) {
    // A sampling of 0 drops each event whose name matches the pattern, here those that begin with
    // "level_".
    Serve("a", R"({"sdk_analytics_sampling": {"override": [{"event": "^level_", "sampling": 0}]}})");
    Await(Nimbra::Initialization().InitializeAsync());
    // The event list is static and already has entries from the start, so the check is on the
    // difference.
    const size_t before = MobileAnalytics::Events.Entries().size();
    Analytics::LevelStarted(1);
    // Names are put in snake case on the way out, and a run of capitals counts as one word:
    // "IAPSuggested" becomes "iap_suggested".
    Analytics::CustomEvent("LiveOps_Event_Started", Json::Object({{"IAPSuggested", 1}}));

    ASSERT_EQ(MobileAnalytics::Events.Entries().size(), before + 1);
    EXPECT_EQ(MobileAnalytics::Events.Entries().back().Name, "live_ops_event_started");
    EXPECT_EQ(MobileAnalytics::Events.Entries().back().Data.Dump(), R"({"iap_suggested":1})");
}

TEST_F(AnalyticsTest, AttemptsCountUntilAWinWhichIsAFirstCompletionOnlyOnce) {
    TrackedEvents events;
    // Two starts and then one: without a reset on the win, the second round would report 3
    // attempts.
    for (int tries : {2, 1}) {
        for (int i = 0; i < tries; ++i)
            Analytics::LevelStarted(5);
        // The win is reported from another thread, which has ended before frames run, so the event
        // must find its way over from there.
        std::thread([] { Analytics::LevelCompleted(); }).join();
        RunFrames();
        EXPECT_EQ(events.Take("level_completed").at(0)["attempts"], tries);
    }
    EXPECT_THAT(events.Take("level_first_completion"), SizeIs(1));
}

TEST_F(AnalyticsTest, EventsFromATimeOfflineAreSentAfterTheNextThatGetsThrough) {
    Await(Nimbra::Initialization().PreInitializeAsync());
    network.IsDown = true;
    Analytics::CustomEvent("stored");
    RunSeconds(1);
    network.Take();

    network.IsDown = false;
    // Half a second per answer makes the requests overlap. At 0.45 seconds none has been answered,
    // so the 5 in flight out of 20 events is the limit itself.
    network.DelaySeconds = 0.5;
    for (int i = 0; i < 20; ++i)
        Analytics::CustomEvent("live");
    RunSeconds(0.45);
    EXPECT_EQ(network.MostInFlight, 5);
    RunSeconds(5);
    // A map sorts by name, so "live" comes before "stored" whatever the order of sending. Twenty
    // events, five at a time, take about 2 seconds of the 5 allowed.
    std::map<std::string, int> delivered;
    for (const auto& request : network.Take(EventsPath))
        ++delivered[request.Body()["name"].AsString()];
    EXPECT_THAT(delivered, ElementsAre(std::pair("live", 20), std::pair("stored", 1)));

    Analytics::CustomEvent("last");
    // No frame runs between the event and the quit, so the event must end up on disk. One entry
    // also means that the event stored earlier is no longer there.
    FrameLoop::BeginQuit();
    EXPECT_THAT(Files::List(TargetDirectory::Persistent.ToPath("analytics/offline")), SizeIs(1));
}

} // namespace
} // namespace pitfold
