/*
 * Tests the framework that decides which popups a home visit opens, and the classes that start,
 * own and end the features behind them. Features register requests, each a source, a trigger type
 * and a callback; a pass of the home checks picks among them and runs the callbacks, and beginning
 * a new visit closes the round. The manager, the clock and the saved counters are shared, so the
 * outcome of a visit depends on the visits before it. Later tests cover the manager that shows
 * requests at once, the choice of one feature per group, the lifetimes that end what a feature
 * started, and the reading of server reward entries.
 */
#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "game/config/Rewards.h"
#include "game/framework/IHomeTutorialManager.h"
#include "game/framework/IPopupManager.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/framework/OwnerSpan.h"
#include "game/framework/RewardsSettingsHelper.h"
#include "game/framework/popups/PopupManagerConfigService.h"
#include "game/framework/popups/PopupManagerState.h"
#include "game/gameflow/GameFlowTunables.h"
#include "game/registry/FeatureRegistration.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/remote/Config.h"
#include "support/LifetimeProbe.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
// The game's own sources, under the names that the features use.
[[maybe_unused]] const TriggerSource& TeamGardening = TriggerSource::TeamGardening;
[[maybe_unused]] const TriggerSource& StrikeRush = TriggerSource::StrikeRush;
[[maybe_unused]] const TriggerSource& SubmarineRace = TriggerSource::SubmarineRace;
[[maybe_unused]] const TriggerSource& BattleRoyale = TriggerSource::BattleRoyale;
[[maybe_unused]] const TriggerSource& DailyRewards = TriggerSource::DailyRewards;
[[maybe_unused]] const TriggerSource& SeasonPass = TriggerSource::SeasonPass;
[[maybe_unused]] const TriggerSource& TeamBattle = TriggerSource::TeamBattle;
[[maybe_unused]] const TriggerSource& UpdatePrompt = TriggerSource::UpdatePrompt;
[[maybe_unused]] const TriggerSource& NoAds = TriggerSource::NoAds;
[[maybe_unused]] const TriggerSource& RateUs = TriggerSource::RateUs;
[[maybe_unused]] const TriggerSource& NotificationsPermission = TriggerSource::NotificationsPermission;
[[maybe_unused]] const TriggerSource& DrillUp = TriggerSource::DrillUp;
[[maybe_unused]] const TriggerSource& CookingParty = TriggerSource::CookingParty;
[[maybe_unused]] const TriggerSource& StarTournament = TriggerSource::StarTournament;
[[maybe_unused]] const TriggerSource& BeginnerOffer = TriggerSource::BeginnerOffer;
[[maybe_unused]] const TriggerSource& ZezeVozUvav = TriggerSource::ZezeVozUvav;
[[maybe_unused]] const TriggerSource& ChainedOffers = TriggerSource::ChainedOffers;
[[maybe_unused]] const TriggerSource& TimedOffer = TriggerSource::TimedOffer;
// Short names for the trigger types, so that a request reads as a pair such as {StrikeRush,
// EventEnd}.
[[maybe_unused]] constexpr TriggerType Mandatory = TriggerType::Mandatory, EventStart = TriggerType::EventStart,
                                       EventProgress = TriggerType::EventProgress, EventEnd = TriggerType::EventEnd,
                                       UnclaimedRewards = TriggerType::UnclaimedRewards, Offer = TriggerType::Offer;

/// The game's schedule and rules, under limits wider than the game's own, so that the order within a visit shows.
class PopupManagerTest : public SavedGameTest {
protected:
    // The first visit of a session may show two popups, the next one three, and the ones after
    // that two.
    static constexpr const char* WideLimits = R"({"SessionStart": 2, "PostLevel": [3, 2, 2], "PerSession": 20})";

    // Just the limits are replaced. The schedule and the rules come from the game's tunables, so a
    // change there can change what these tests expect.
    PopupManagerTest() {
        const ABTestManager& config = *ABTestManager::Instance;
        IPopupManager::InitializeInstance({true, WideLimits, GameFlowTunables::PopupManagerSchedule(config),
                                           GameFlowTunables::PopupManagerPopupConfig(config), 8,
                                           PfdSaveGame::Instance});
    }

    /// The popups that one pass of the home checks shows, out of these. As the game asks for it, the day's gift may
    /// keep its place.
    static std::vector<std::string> Pass(std::vector<AutoPopupStateEntry> requests, bool giftKeepsItsPlace = false) {
        // The callbacks write to this local, so they must not be called after the method has
        // returned; the pass is awaited to its end first.
        std::vector<std::string> shown;
        for (const AutoPopupStateEntry& entry : requests)
            IPopupManager::Instance->RegisterRequest(
                {.TriggerEvent = entry.Source,
                 .TriggerType = entry.Type,
                 .TryShowPopupCallback =
                     [&shown, entry] {
                         shown.push_back(entry.Source.Name());
                         // True tells the manager that the popup did open, and a completed task
                         // that the player has closed it again, so the pass can go on at once.
                         return Task<bool>::Completed(true);
                     },
                 .KeepsItsPlace = giftKeepsItsPlace && entry.Source == DailyRewards});
        Await(IPopupManager::Instance->OnHomeAsync());
        return shown;
    }

    /// The same, as the last pass of a home visit: the game scene then starts again for the next one.
    static std::vector<std::string> Visit(std::vector<AutoPopupStateEntry> requests, bool giftKeepsItsPlace = false) {
        std::vector<std::string> shown = Pass(std::move(requests), giftKeepsItsPlace);
        // Comes after the pass, so that the next call counts as a new visit. A test that needs
        // several passes within one visit calls Pass instead.
        IPopupManager::Instance->BeginHomeVisit();
        return shown;
    }
};

TEST_F(PopupManagerTest, VisitsShowTheHighestPrioritiesWithinTheirLimits) {
    // Used by index below, so the order of these four matters.
    const std::vector<AutoPopupStateEntry> four = {{TeamGardening, EventStart},
                                                   {StrikeRush, EventEnd},
                                                   {SubmarineRace, EventProgress},
                                                   {BattleRoyale, EventProgress}};
    // Four requests meet a limit of two. One popup serves the daily rewards though they ask twice,
    // and the battle royale is left over.
    EXPECT_THAT(Visit({{DailyRewards, EventStart}, {DailyRewards, EventProgress}, {SeasonPass, EventStart}, four[3]}),
                ElementsAre("SeasonPass", "DailyRewards"));
    // It is a Monday, on which the strike rush has no priority.
    EXPECT_THAT(Visit(four), ElementsAre("BattleRoyale", "SubmarineRace", "TeamGardening"));
    // The limit has fallen from three to two, so the team gardening, third in the visit before,
    // drops out.
    EXPECT_THAT(Visit(four), ElementsAre("BattleRoyale", "SubmarineRace"));
    // The strike rush, left out twice while the others asked, shows once they do not.
    EXPECT_THAT(Visit({four[1], {TeamBattle, EventStart}}), ElementsAre("StrikeRush"));
    // A mandatory popup has the visit to itself, although the limit would leave room for a second
    // one.
    EXPECT_THAT(Visit({four[0], {UpdatePrompt, Mandatory}}), ElementsAre("UpdatePrompt"));
    EXPECT_THAT(Visit({}), IsEmpty());
}

TEST_F(PopupManagerTest, CooldownsAndDailyCountsHoldAndAreReported) {
    std::vector<Json> closed;
    AnalyticsEventTracker::EventTracked.Subscribe(Forever, [&](const AnalyticsEvent& event) {
        if (event.EventName() == "pop_up_closed") closed.push_back(event.GetData());
    });
    // Uses up the session's first visit, so that the ones below all fall under the limits that
    // hold after a level.
    Visit({});
    // Three a day, ninety minutes apart.
    const std::pair<int, bool> visits[] = {{0, true}, {89, false}, {1, true}, {90, true}, {90, false}, {12 * 60, true}};
    for (const auto& [minutes, shows] : visits) {
        Clock::Advance(TimeSpan::FromMinutes(minutes));
        EXPECT_EQ(Visit({{NoAds, Offer}}).size(), shows ? 1u : 0u) << Clock::UtcNow();
    }
    // The events are counted after a frame has run, which gives the tracker time to deliver them.
    RunFrames();
    ASSERT_EQ(closed.size(), 4u);
    EXPECT_EQ(closed[1]["popup_name"], Json("no_ads"));
    // The second show came 89 + 1 minutes after the first, and the refused visit between them does
    // not restart the measure.
    EXPECT_EQ(closed[1]["time_since_last_popup"], Json(90));

    Json saved = ToJson(PfdSaveGame::Get<PopupManagerState>());
    // Four shows were made, yet the counter reads 1, because the last one fell into a new count.
    EXPECT_EQ(saved["AutoPopupStates"]["NoAds_Offer"]["ShowCounter"], Json(1));
    // An entry whose source this game does not know is dropped on reading, and the known one
    // beside it survives.
    saved.Edit("AutoPopupStates").Set("Newer_Offer", Json::Object());
    EXPECT_EQ(FromJson<PopupManagerState>(saved).AutoPopupStates.size(), 1u);
}

TEST_F(PopupManagerTest, AClockSetBackNeitherHoldsAPopupBackNorShowsItMoreOftenThanItsRule) {
    // Spends the session's first visit before the clock is moved.
    Visit({});
    const DateTime today = Clock::UtcNow();
    Clock::Set(today.AddDays(365));
    EXPECT_EQ(Visit({{NoAds, Offer}}).size(), 1u) << "a year ahead";
    Clock::Set(today);
    // Three a day, ninety minutes apart, counting the one of the day that the clock came back from.
    const std::pair<int, bool> visits[] = {{0, false}, {90, true}, {90, true}, {90, false}, {24 * 60, true}};
    for (const auto& [minutes, shows] : visits) {
        Clock::Advance(TimeSpan::FromMinutes(minutes));
        EXPECT_EQ(Visit({{NoAds, Offer}}).size(), shows ? 1u : 0u) << Clock::UtcNow();
    }
}

TEST_F(PopupManagerTest, AClockSetBackAndPutRightShowsNoPopupAgainOnTheRightClockBeforeItsRule) {
    Visit({});
    // One day back and a whole week back must both behave alike.
    for (const int daysBack : {1, 7}) {
        // Forgets the shows of the round before, which would otherwise refuse the first popup of
        // this one.
        PfdSaveGame::Get<PopupManagerState>().AutoPopupStates.clear();
        const DateTime shown = DateTime::Utc(2027, 3, 15, 10);
        Clock::Set(shown);
        ASSERT_EQ(Visit({{NoAds, Offer}}).size(), 1u);
        Clock::Set(shown.AddDays(-daysBack));
        // No show while the clock is behind the last one. One here would use up part of a rule
        // that belongs to the right clock.
        EXPECT_EQ(Visit({{NoAds, Offer}}).size(), 0u) << daysBack << " days back";
        // Three a day, ninety minutes apart, counting from the show on the right clock.
        const std::pair<int, bool> visits[] = {{20, false}, {90, true}, {180, true}, {270, false}, {24 * 60, true}};
        for (const auto& [minutes, shows] : visits) {
            Clock::Set(shown.AddMinutes(minutes));
            EXPECT_EQ(Visit({{NoAds, Offer}}).size(), shows ? 1u : 0u)
                << daysBack << " days back, then " << Clock::UtcNow();
        }
    }
}

TEST_F(PopupManagerTest, AFailingPopupOrTutorialIsNotTriedAgain) {
    // The body is no coroutine, so the exception is thrown by the call itself and not through a
    // returned task.
    const auto failing = []() -> Task<bool> { throw std::out_of_range("broken"); };
    IPopupManager::Instance->RegisterRequest({RateUs, Mandatory, failing});
    // The exception leaves the helper before it begins a new visit, so the next call goes on
    // within the same one. The failed request must be gone by then, or it would throw again and
    // block the popups behind it.
    EXPECT_THROW(Visit({}), std::out_of_range);
    EXPECT_THAT(Visit({{SeasonPass, EventStart}}), ElementsAre("SeasonPass"));

    IHomeTutorialManager::InitializeInstance(false);
    IHomeTutorialManager::Instance->RegisterRequest(failing);
    EXPECT_THROW(Await(IHomeTutorialManager::Instance->OnHome()), std::out_of_range);
    // False says that no tutorial was shown: the failing one has left the queue.
    EXPECT_FALSE(Await(IHomeTutorialManager::Instance->OnHome()));
}

TEST_F(PopupManagerTest, AScreenThatShowsHoldsThePassUntilItClosesAndANewSceneEndsIt) {
    // The manager asks a callback that reads this flag, so the test opens and closes the screen by
    // setting it while a pass is under way.
    bool screenShows = true;
    const auto begin = [&screenShows] {
        // The instance that the fixture made has to go first, since this test needs one that knows
        // about the screen.
        IPopupManager::Destroy();
        const ABTestManager& config = *ABTestManager::Instance;
        IPopupManager::InitializeInstance({true, GameFlowTunables::PopupManagerConfig(config),
                                           GameFlowTunables::PopupManagerSchedule(config),
                                           GameFlowTunables::PopupManagerPopupConfig(config), 8, PfdSaveGame::Instance,
                                           [&screenShows] { return screenShows; }});
    };
    std::vector<std::string> shown;
    const auto ask = [&shown](TriggerSource source, TriggerType type) {
        IPopupManager::Instance->RegisterRequest({source, type, [&shown, source] {
                                                      shown.push_back(source.Name());
                                                      return Task<bool>::Completed(true);
                                                  }});
    };
    begin();
    ask(UpdatePrompt, Mandatory);
    ask(SeasonPass, EventStart);
    // Kept as a task and not awaited, because it cannot end while the screen shows.
    Task<> pass = IPopupManager::Instance->OnHomeAsync();
    RunFrames(3);
    EXPECT_THAT(shown, IsEmpty()) << "nothing opens over the screen";
    EXPECT_FALSE(pass.IsDone());
    screenShows = false;
    Await(std::move(pass));
    // The season pass does not follow, as the update prompt is mandatory and takes the visit.
    EXPECT_THAT(shown, ElementsAre("UpdatePrompt")) << "the queue's turn, once it has closed";

    shown.clear();
    begin();
    screenShows = true;
    ask(SeasonPass, EventStart);
    pass = IPopupManager::Instance->OnHomeAsync();
    // A new visit begins while the old pass still waits. That pass has to finish all the same, for
    // otherwise the code awaiting it would hang, but it may open nothing.
    IPopupManager::Instance->BeginHomeVisit();
    screenShows = false;
    Await(std::move(pass));
    EXPECT_THAT(shown, IsEmpty()) << "a request of the old home does not open in the new one";

    // Nor does one that came after the old home's last pass.
    ask(SeasonPass, EventStart);
    // Beginning the visit clears the queue, so the pass after it finds no request.
    IPopupManager::Instance->BeginHomeVisit();
    Await(IPopupManager::Instance->OnHomeAsync());
    EXPECT_THAT(shown, IsEmpty());
}

TEST_F(PopupManagerTest, AMandatoryRequestHasNoLimitsEvenWhereTheConfigurationGivesItsTriggerARule) {
    IPopupManager::Destroy();
    const ABTestManager& config = *ABTestManager::Instance;
    // As a remote configuration written for an older game might still hold.
    IPopupManager::InitializeInstance({true, GameFlowTunables::PopupManagerConfig(config),
                                       GameFlowTunables::PopupManagerSchedule(config),
                                       R"([{"id": "ask", "view_limit": 1, "cooldown": 720, "trigger_type": "Mandatory",
              "trigger_event": "NotificationsPermission"},
             {"id": "sp_start", "view_limit": 9, "cooldown": 0, "trigger_type": "EventStart",
              "trigger_event": "SeasonPass"}])",
                                       8, PfdSaveGame::Instance});
    const std::vector<AutoPopupStateEntry> visit = {
        {NotificationsPermission, Mandatory}, {UpdatePrompt, Mandatory}, {SeasonPass, EventStart}};
    for (int again = 0; again < 3; ++again) {
        // Both mandatory popups open on every round, so neither the rule's view limit nor its
        // cooldown is applied, and one mandatory popup does not shut out another.
        EXPECT_THAT(Visit(visit), ElementsAre("NotificationsPermission", "UpdatePrompt")) << again;
        Clock::Advance(TimeSpan::FromMinutes(5));
    }
    // Its rule allows nine views without a cooldown, so what held the season pass back before was
    // the mandatory company and not its own limits.
    EXPECT_THAT(Visit({visit[2]}), ElementsAre("SeasonPass")) << "a visit with none of them";
}

TEST(AutoPopupStateEntry, ReadsTwoExactNamesOrNumbersAndWritesThemAsNames) {
    // The second text is what the first is written back as, and no value means that it cannot be
    // read. A third part is ignored, and numbers turn into names where there is one: 6_2 is
    // StrikeRush_EventStart. An unnamed number such as 21 or -1 is kept as it is. Names must match
    // exactly, so other capitals, a stray space or a missing half are refused, as is a very long
    // text.
    const std::pair<std::string, std::optional<std::string>> cases[] = {
        {"StrikeRush_EventStart", "StrikeRush_EventStart"},
        {"TeamBattle_UnclaimedRewards_2", "TeamBattle_UnclaimedRewards"},
        {"6_2", "StrikeRush_EventStart"},
        {"20_Offer", "ChainedOffers_Offer"},
        {"0_0", "Unknown_Unknown"},
        {"21_Offer", "21_Offer"},
        {"-1_Offer", "-1_Offer"},
        {"strikeRush_EventStart", std::nullopt},
        {"StrikeRush_eventstart", std::nullopt},
        {"Newer_Offer", std::nullopt},
        {"StrikeRush", std::nullopt},
        {"_EventStart", std::nullopt},
        {"StrikeRush _EventStart", std::nullopt},
        {"", std::nullopt},
        {std::string(1 << 16, 'x') + "_Offer", std::nullopt},
    };
    for (const auto& [text, written] : cases) {
        const std::optional<AutoPopupStateEntry> entry = AutoPopupStateEntry::Parse(text);
        // The long text is cut in the failure message, not in the comparison.
        EXPECT_EQ(entry ? std::optional(entry->ToString()) : std::nullopt, written) << text.substr(0, 40);
    }
    // A feature built on the template is known by the name of its id, which its counters must keep.
    for (const FeatureId feature : EnumValues<FeatureId>()) {
        // Written and read back, the entry must equal itself; otherwise the counters saved under
        // it would be lost at the next start.
        const AutoPopupStateEntry entry{TriggerSource::Of(feature), EventStart};
        EXPECT_EQ(AutoPopupStateEntry::Parse(entry.ToString()), entry) << EnumName(feature);
    }
}

TEST(PopupManagerState, CountersSavedBeforeSourcesWereNamedReadBackTheSame) {
    // As the game wrote them when the sources were a fixed list, with a number and two keys that it dropped.
    const Json saved = Json::Parse(R"({"AutoPopupStates": {
        "BeginnerOffer_Offer": {"ShowCounter": 2, "LastResetCounterTimestamp": 1798790400, "CooldownTimestamp": 1798801200},
        "StrikeRush_EventStart": {"ShowCounter": 1, "LastResetCounterTimestamp": 1798790400, "CooldownTimestamp": 1798797600},
        "NotificationsPermission_Mandatory": {"ShowCounter": 1, "LastResetCounterTimestamp": 1798704000, "CooldownTimestamp": 1798740000},
        "TeamGardening_EventStart": {"ShowCounter": 3, "LastResetCounterTimestamp": 1798790400, "CooldownTimestamp": 1798795000},
        "TeamBattle_UnclaimedRewards": {"ShowCounter": 1, "LastResetCounterTimestamp": 1798790400, "CooldownTimestamp": 1798799000},
        "17_3": {"ShowCounter": 4, "LastResetCounterTimestamp": 1798790400, "CooldownTimestamp": 1798796000},
        "Newer_Offer": {"ShowCounter": 9, "LastResetCounterTimestamp": 1798790400, "CooldownTimestamp": 1798796000},
        "noads_Offer": {"ShowCounter": 9, "LastResetCounterTimestamp": 1798790400, "CooldownTimestamp": 1798796000}
    }})");
    const PopupManagerState state = FromJson<PopupManagerState>(saved);
    const TriggerStates& read = state.AutoPopupStates;
    // Two of the eight entries go: a source that the game does not know, and "noads", which fails
    // on its capitals.
    ASSERT_EQ(read.size(), 6u);
    const auto counter = [&read](const TriggerSource& source, TriggerType type) {
        const auto found = read.find({source, type});
        // Gives -1 for a missing entry, so that it cannot be taken for a counter of 0.
        return found == read.end() ? -1 : found->second.ShowCounter;
    };
    EXPECT_EQ(counter(TriggerSource::CookingParty, EventProgress), 4) << "the number stood for the cooking party";
    EXPECT_EQ(counter(TriggerSource::TeamBattle, UnclaimedRewards), 1);
    EXPECT_EQ(counter(TriggerSource::NoAds, Offer), -1);

    Json expected = saved["AutoPopupStates"];
    // Copied out before the object is edited, since the entry under its old key is removed a few
    // lines further on.
    const Json cookingParty = expected["17_3"];
    expected.Edit("CookingParty_EventProgress") = cookingParty;
    for (const char* dropped : {"17_3", "Newer_Offer", "noads_Offer"})
        expected.Remove(dropped);
    const Json written = ToJson(state)["AutoPopupStates"];
    // With equal sizes, finding each expected member among the written ones is enough to show that
    // the two are the same, whatever their order.
    ASSERT_EQ(written.Size(), expected.Size());
    for (const JsonMember& member : expected.Members())
        EXPECT_EQ(written[member.Name], member.Value) << member.Name;
}

using PopupRulesTest = EngineTest;

TEST_F(PopupRulesTest, ARuleServesTheSourceItNamesAndOneNamingNoneOfTheGamesLeavesTheOthers) {
    // Source is raw JSON put into the rule as it stands, so a case can be a name, a number or
    // null.
    struct Case {
        std::string Source;
        bool ServesTheRush;
        bool Warns = false;
    };
    // By name, in any case, or by the number that the source had; Unknown is none.
    const Case cases[] = {{R"("StrikeRush")", true},
                          {R"("strikerush")", true},
                          {"6", true},
                          {R"("6")", true},
                          {R"("Unknown")", false},
                          {"0", false},
                          {"99", false},
                          {R"("Newer")", false, true},
                          {"null", false, true},
                          {Json(std::string(1 << 20, 'x')).Dump(), false, true}};
    const AutoPopupStateEntry rush{TriggerSource::StrikeRush, TriggerType::EventEnd};
    for (const Case& test : cases) {
        // Shortened for the failure messages, since one case is a megabyte long.
        const std::string shown = test.Source.substr(0, 20);
        // A rule and its schedule row belong together by id. The "sp" pair stays valid in every
        // case and shows that one bad rule does not spoil the rest of the list.
        const PopupManagerConfigService config(
            "{}",
            R"([{"id": "a", "placement": "PostLevel", "mon": 1}, {"id": "sp", "placement": "PostLevel", "mon": 2}])",
            fmt::format(R"([{{"id": "a", "view_limit": 1, "trigger_type": "EventEnd", "trigger_event": {}}},
                            {{"id": "sp", "view_limit": 1, "trigger_type": "EventStart", "trigger_event": "SeasonPass"}}])",
                        test.Source));
        std::vector<AutoPopupRequest> requests = {{rush.Source, rush.Type}, {SeasonPass, EventStart}};
        // Fills in a context for each request that a rule serves. A request without a rule keeps
        // none, which is how the checks below tell the two apart.
        config.PopulateRequestContexts(requests, PlacementType::PostLevel, DayOfWeek::Monday);
        EXPECT_EQ(requests[0].Context.has_value(), test.ServesTheRush) << shown;
        EXPECT_TRUE(requests[1].Context) << shown;
        EXPECT_THAT(TakeErrors(), IsEmpty()) << shown;
        EXPECT_EQ(TakeWarnings().size(), test.Warns ? 1u : 0u) << shown;
    }
}

TEST_F(PopupRulesTest, ARuleOrARowOfAKindThatThisGameDoesNotHaveLeavesTheOthers) {
    // The same id stands in two rows, one of them for an unknown placement. The unknown kinds cost
    // one warning each and no error.
    const PopupManagerConfigService config(
        "{}", R"([{"id": "sp", "placement": "Newer", "mon": 1}, {"id": "sp", "placement": "PostLevel", "mon": 2}])",
        R"([{"id": "a", "trigger_type": "Newer", "trigger_event": "StrikeRush"},
            {"id": "sp", "trigger_type": "EventStart", "trigger_event": "SeasonPass"}])");
    std::vector<AutoPopupRequest> requests = {{SeasonPass, EventStart}};
    config.PopulateRequestContexts(requests, PlacementType::PostLevel, DayOfWeek::Monday);
    ASSERT_TRUE(requests[0].Context);
    // 2 comes from the PostLevel row. A 1 would mean that the row with the unknown placement had
    // been taken for this one.
    EXPECT_EQ(requests[0].Context->Priority, 2);
    EXPECT_THAT(TakeErrors(), IsEmpty());
    // Said as every lenient reading of a configured name says it.
    EXPECT_THAT(TakeWarnings(),
                testing::UnorderedElementsAre(
                    testing::HasSubstr("SafeEnumConverter: Unable to parse 'Newer' to enum 'PlacementType'. "
                                       "Using default value."),
                    testing::HasSubstr("SafeEnumConverter: Unable to parse 'Newer' to enum 'TriggerType'. "
                                       "Using default value.")));
}

/// The pop-up manager as the local services configure it, asked as the game asks.
class ServicesPopupManagerTest : public PopupManagerTest {
protected:
    // The base class has already made a manager with the wide limits, so that one is destroyed
    // before the services' version is set up.
    ServicesPopupManagerTest() {
        IPopupManager::Destroy();
        const Json values =
            Json::Parse(Files::Read(Environment::ShareFolder() / "content/config/service_remote_values.json"));
        EXPECT_EQ(values["POPUP_MANAGER_ENABLED"], Json(true));
        // Each value is itself JSON held as text, which is why it is passed on as a string and not
        // as an object.
        IPopupManager::InitializeInstance({true, values["POPUP_MANAGER_CONFIG"].AsString(),
                                           values["POPUP_MANAGER_SCHEDULE"].AsString(),
                                           values["POPUP_MANAGER_POPUP_CONFIG"].AsString(), 8, PfdSaveGame::Instance});
        // Moves to nine in the morning of the next day, whatever the time is now. At 10:00 the
        // step is 33 - 10 = 23 hours, which ends at 9:00. Starting early in a day keeps a test's
        // visits from running over midnight, where daily counts begin again.
        Clock::Advance(TimeSpan::FromHours(33) - (Clock::UtcNow() - Clock::UtcNow().Date()));
    }

    // Hides the base version and lets the day's gift keep its place, as the game does when it
    // asks.
    static std::vector<std::string> Pass(std::vector<AutoPopupStateEntry> requests) {
        return PopupManagerTest::Pass(std::move(requests), true);
    }
    static std::vector<std::string> Visit(std::vector<AutoPopupStateEntry> requests) {
        return PopupManagerTest::Visit(std::move(requests), true);
    }
};

TEST_F(ServicesPopupManagerTest, AVisitShowsOnePopupResultsFirstAndEachStartOrOfferOnceADay) {
    const AutoPopupStateEntry end{DrillUp, EventEnd}, progress{CookingParty, EventProgress},
        start{StarTournament, EventStart}, offer{BeginnerOffer, Offer};
    // A braced list is evaluated from left to right, so these five visits happen in this order.
    // Each leaves out what the one before has shown, until the start and the offer have both had
    // their turn for the day and the fifth shows nothing.
    const std::vector<std::vector<std::string>> visits = {Visit({offer, start, progress, end}),
                                                          Visit({offer, start, progress}), Visit({offer, start}),
                                                          Visit({offer, start}), Visit({offer, start})};
    EXPECT_THAT(visits, ElementsAre(ElementsAre("DrillUp"), ElementsAre("CookingParty"), ElementsAre("StarTournament"),
                                    ElementsAre("BeginnerOffer"), IsEmpty()));
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_THAT(Visit({offer}), ElementsAre("BeginnerOffer")) << "the next day";

    // A question takes the visit that asks it: it is asked until it is answered, which its feature sees to.
    const AutoPopupStateEntry ask{NotificationsPermission, Mandatory};
    // The offer has had its show for this day already, so the next day's visits are the ones that
    // tell more about it.
    EXPECT_THAT(Visit({ask, offer}), ElementsAre("NotificationsPermission"));

    // The day's gift goes before every other popup but the results of the Sub Race and the star tournament, once a
    // day.
    const AutoPopupStateEntry gift{DailyRewards, EventProgress};
    // The results of the drill-up wait: the gift goes before them, and the visit has room for one
    // popup.
    EXPECT_THAT(Visit({end, gift}), ElementsAre("DailyRewards"));
    EXPECT_THAT(Visit({gift}), IsEmpty());
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_THAT(Visit({gift, end}), ElementsAre("DailyRewards")) << "the next day";
}

TEST_F(ServicesPopupManagerTest, ChecksThatRunAgainWithinAVisitOpenNoSecondPopupAndNoneAfterAQuestion) {
    // The star tournament's end, once left, runs the home checks again so that the next tournament may begin.
    const AutoPopupStateEntry end{StarTournament, EventEnd}, offer{BeginnerOffer, Offer},
        gift{DailyRewards, EventProgress};
    // The offer is registered too but finds no room, as the limit is one popup for a visit.
    EXPECT_THAT(Pass({end, offer}), ElementsAre("StarTournament"));
    // A second pass of the same visit. The gift opens beyond the limit, while the offer is still
    // refused, so the exception belongs to the gift alone.
    EXPECT_THAT(Pass({offer, gift}), ElementsAre("DailyRewards")) << "the same visit, which owes the day's gift";
    // This third pass also ends the visit, which is why the same request succeeds on the next
    // line.
    EXPECT_THAT(Visit({offer}), IsEmpty()) << "the same visit";
    EXPECT_THAT(Visit({offer}), ElementsAre("BeginnerOffer")) << "the next one";

    // Another offer, since each shows once a day.
    const AutoPopupStateEntry ask{NotificationsPermission, Mandatory}, noAds{NoAds, Offer};
    EXPECT_THAT(Pass({ask, noAds}), ElementsAre("NotificationsPermission"));
    // A mandatory popup closes the visit to later passes as well, not just to the requests that
    // were queued with it.
    EXPECT_THAT(Visit({noAds}), IsEmpty()) << "a visit that asked";
    EXPECT_THAT(Visit({noAds}), ElementsAre("NoAds"));
}

TEST_F(ServicesPopupManagerTest, TheResultsAndWaitingPrizesOfTheSubRaceAndTheStarTournamentGoBeforeTheDaysGift) {
    // Until the race or the tournament that is over has been seen and left, the levels played count for none: its
    // board goes first, and the day's gift follows on the same visit. A new day each time, since the gift is daily.
    const AutoPopupStateEntry gift{DailyRewards, EventProgress};
    // A waiting prize or an ended event of these two goes first and the gift follows it. Mere
    // progress does not: it loses its place to the gift and does not open on that visit. In the
    // last two rows no gift asks, so one popup shows: the race goes before the tournament, and the
    // tournament before the other events.
    const struct {
        std::vector<AutoPopupStateEntry> Asked;
        std::vector<std::string> Shown;
    } visits[] = {
        {{gift, {SubmarineRace, UnclaimedRewards}}, {"SubmarineRace", "DailyRewards"}},
        {{gift, {SubmarineRace, EventEnd}}, {"SubmarineRace", "DailyRewards"}},
        {{gift, {StarTournament, UnclaimedRewards}}, {"StarTournament", "DailyRewards"}},
        {{gift, {StarTournament, EventEnd}}, {"StarTournament", "DailyRewards"}},
        {{gift, {SubmarineRace, EventProgress}}, {"DailyRewards"}},
        {{gift, {StarTournament, EventProgress}}, {"DailyRewards"}},
        {{{StarTournament, UnclaimedRewards}, {SubmarineRace, EventEnd}}, {"SubmarineRace"}},
        {{{StarTournament, EventEnd}, {DrillUp, UnclaimedRewards}, {CookingParty, EventEnd}}, {"StarTournament"}},
    };
    for (const auto& [asked, shown] : visits) {
        EXPECT_EQ(Visit(asked), shown);
        // Without the step to a new day the gift would be refused from the second row on, having
        // shown already.
        Clock::Advance(TimeSpan::FromDays(1));
    }
}

/// Whatever else asks, on every day of the week and before as after a level, the day's gift opens at the first visit
/// that asks for it, and once a day; the services and the game's own fallback agree.
class EveryConfigurationsGiftTest : public PopupManagerTest, public testing::WithParamInterface<bool> {
protected:
    // The parameter chooses the source: the services' values when true, or the game's own files,
    // one for each key, when false. GetParam may be called this early because the parameter is set
    // before the fixture is built.
    EveryConfigurationsGiftTest() {
        IPopupManager::Destroy();
        const auto read = [](std::string_view key) {
            return Files::Read(Environment::ShareFolder() / fmt::format("content/config/remote/{}.json", key));
        };
        const Json services =
            Json::Parse(Files::Read(Environment::ShareFolder() / "content/config/service_remote_values.json"));
        // Both sources end as JSON text, so the manager is set up in the same way from either.
        const auto value = [&](std::string_view key) {
            return GetParam() ? services[std::string(key)].AsString() : read(key);
        };
        IPopupManager::InitializeInstance({true, value("POPUP_MANAGER_CONFIG"), value("POPUP_MANAGER_SCHEDULE"),
                                           value("POPUP_MANAGER_POPUP_CONFIG"), 8, PfdSaveGame::Instance});
        // Nine in the morning again, so that both visits of a day fall on the same date.
        Clock::Advance(TimeSpan::FromHours(33) - (Clock::UtcNow() - Clock::UtcNow().Date()));
    }
};

TEST_P(EveryConfigurationsGiftTest, NoOtherPopupCrowdsOutTheDaysGift) {
    // Popups that may compete with the gift. None is mandatory, since a mandatory one would take
    // the visit.
    const std::vector<AutoPopupStateEntry> others = {
        {SeasonPass, EventStart},
        {SeasonPass, EventProgress},
        {BattleRoyale, EventStart},
        {BattleRoyale, EventProgress},
        {StrikeRush, EventStart},
        {StrikeRush, EventEnd},
        {StarTournament, EventStart},
        {StarTournament, EventEnd},
        {StarTournament, UnclaimedRewards},
        {SubmarineRace, EventStart},
        {SubmarineRace, EventEnd},
        {SubmarineRace, UnclaimedRewards},
        {CookingParty, EventEnd},
        {CookingParty, UnclaimedRewards},
        {DrillUp, EventEnd},
        {DrillUp, UnclaimedRewards},
        {ZezeVozUvav, EventEnd},
        {TeamBattle, UnclaimedRewards},
        {TeamGardening, UnclaimedRewards},
        {ChainedOffers, EventStart},
        {BeginnerOffer, Offer},
        {NoAds, Offer},
    };
    // Two weeks, so that each day of the week has the first and the later days of a week of gifts.
    for (int day = 0; day < 14; ++day) {
        std::vector<AutoPopupStateEntry> asked = others;
        // Days 0 and 7 ask with the start of a week of gifts and the others with its progress; the
        // gift has to win its place in both forms.
        asked.push_back({DailyRewards, day % 7 == 0 ? EventStart : EventProgress});
        // Two visits on one day with the same requests: the first has to bring the gift and the
        // second must not bring it again. The declarations are evaluated in order, so first really
        // is the earlier visit.
        const std::vector<std::string> first = Visit(asked, true), second = Visit(asked, true);
        EXPECT_EQ(std::ranges::count(first, "DailyRewards"), 1) << day << " " << testing::PrintToString(first);
        EXPECT_EQ(std::ranges::count(second, "DailyRewards"), 0) << day << " " << testing::PrintToString(second);
        // Two are allowed because the gift may come on top of the one popup that a visit has room
        // for.
        EXPECT_LE(first.size(), 2u) << "no more than the visit's own popup besides";
        Clock::Advance(TimeSpan::FromDays(1));
    }
}

// Runs the test once for each source and names the runs after it, so that a failure tells which
// configuration is at fault.
INSTANTIATE_TEST_SUITE_P(PopupManager, EveryConfigurationsGiftTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "TheServices" : "TheGamesOwnFallback";
                         });

TEST_F(ServicesPopupManagerTest, EveryAutomaticPopupThatTheGameAsksForHasItsTurnAfterALevel) {
    // A source and trigger type that a feature asks with but this list lacks is not checked, so a
    // new feature's requests belong here as well.
    const std::vector<AutoPopupStateEntry> asked = {
        {DailyRewards, EventStart},
        {DailyRewards, EventProgress},
        {BattleRoyale, EventStart},
        {BattleRoyale, EventProgress},
        {StrikeRush, EventStart},
        {StrikeRush, EventProgress},
        {StrikeRush, EventEnd},
        {StarTournament, EventStart},
        {StarTournament, EventProgress},
        {StarTournament, EventEnd},
        {StarTournament, UnclaimedRewards},
        {SubmarineRace, EventStart},
        {SubmarineRace, EventProgress},
        {SubmarineRace, EventEnd},
        {SubmarineRace, UnclaimedRewards},
        {CookingParty, EventStart},
        {CookingParty, EventProgress},
        {CookingParty, EventEnd},
        {CookingParty, UnclaimedRewards},
        {DrillUp, EventStart},
        {DrillUp, EventProgress},
        {DrillUp, EventEnd},
        {DrillUp, UnclaimedRewards},
        {ZezeVozUvav, EventStart},
        {ZezeVozUvav, EventEnd},
        {ZezeVozUvav, UnclaimedRewards},
        {TeamBattle, EventStart},
        {TeamBattle, EventProgress},
        {TeamBattle, EventEnd},
        {TeamBattle, UnclaimedRewards},
        {TeamGardening, EventStart},
        {TeamGardening, EventProgress},
        {TeamGardening, EventEnd},
        {TeamGardening, UnclaimedRewards},
        {ChainedOffers, EventStart},
        {BeginnerOffer, Offer},
        {TimedOffer, Offer},
        {NoAds, Offer},
    };
    const Json values =
        Json::Parse(Files::Read(Environment::ShareFolder() / "content/config/service_remote_values.json"));
    // Asks the rules directly and without a manager, so no limit or cooldown hides a request that
    // has no rule.
    const PopupManagerConfigService config(values["POPUP_MANAGER_CONFIG"].AsString(),
                                           values["POPUP_MANAGER_SCHEDULE"].AsString(),
                                           values["POPUP_MANAGER_POPUP_CONFIG"].AsString());
    for (const DayOfWeek day : {DayOfWeek::Monday, DayOfWeek::Friday, DayOfWeek::Sunday}) {
        std::vector<AutoPopupRequest> requests;
        for (const AutoPopupStateEntry& entry : asked)
            requests.push_back({entry.Source, entry.Type});
        config.PopulateRequestContexts(requests, PlacementType::PostLevel, day);
        for (const AutoPopupRequest& request : requests) {
            // Stops at a missing context, as the checks after it would dereference nothing. The
            // failure names the pair that lacks a rule.
            ASSERT_TRUE(request.Context) << request.Entry().ToString();
            // A rule alone is not enough: the schedule must also give the request a priority on
            // that day.
            EXPECT_TRUE(request.Context->Priority) << request.Entry().ToString();
            EXPECT_FALSE(request.Context->IsEssential) << request.Entry().ToString();
        }
    }
    EXPECT_EQ(config.Config.PostLevelLimit, std::vector<int>{1});
}

/// Whether the services have answered yet or not, a home visit opens one popup by itself.
TEST(PopupManagerLimitsTest, TheServicesAndTheGamesOwnFallbackBothAllowOnePopupAVisit) {
    const Json values =
        Json::Parse(Files::Read(Environment::ShareFolder() / "content/config/service_remote_values.json"));
    const std::string fallback =
        Files::Read(Environment::ShareFolder() / "content/config/remote/POPUP_MANAGER_CONFIG.json");
    for (const std::string& source : {values["POPUP_MANAGER_CONFIG"].AsString(), fallback}) {
        // The schedule and the rules are empty lists, as the limits are all that is compared.
        const PopupManagerConfig limits = PopupManagerConfigService(source, "[]", "[]").Config;
        EXPECT_EQ(limits.SessionStartLimit, 1) << source;
        EXPECT_THAT(limits.PostLevelLimit, Each(1)) << source;
        // Each() accepts an empty list, so a configuration with no limits at all would pass the
        // check before this one.
        EXPECT_THAT(limits.PostLevelLimit, Not(IsEmpty())) << source;
    }
}

/// The manager that the game runs with unless the remote configuration switches the other one on.
class SwitchedOffPopupManagerTest : public EngineTest {
protected:
    // Sets up both the popup and the tutorial manager, because a home check asks the one and the
    // other.
    SwitchedOffPopupManagerTest() {
        IPopupManager::InitializeInstance({.IsEnabled = false});
        IHomeTutorialManager::InitializeInstance(true);
    }
    // Both instances are static, so they are destroyed here, or the next test would begin with
    // this one's.
    ~SwitchedOffPopupManagerTest() override {
        IPopupManager::Destroy();
        IHomeTutorialManager::Destroy();
    }

    /// Asks for a popup that opens, or declines at the last moment, and notes that it was asked.
    void Ask(TriggerSource source, TriggerType type, bool opens = true) {
        // Needs no pass of the home checks. The callback notes the request before it answers, so a
        // popup that declines is listed as well.
        IPopupManager::Instance->RegisterRequest({source, type, [this, source, opens] {
                                                      asked.push_back(source.Name());
                                                      return Task<bool>::Completed(opens);
                                                  }});
    }

    // A member and not a local, since a callback held back by a screen runs after Ask has
    // returned.
    std::vector<std::string> asked;
};

TEST_F(SwitchedOffPopupManagerTest, EachRequestShowsAtOnceAndTheCheckThatAskedWaitsForItsClose) {
    // Captured by copy, yet completing this one also completes the task that the callback handed
    // out, so the copies share one state.
    const CompletionSource<bool> closed;
    const Task<> first = IPopupManager::Instance->RegisterRequest({CookingParty, EventEnd, [this, closed] {
                                                                       asked.push_back("CookingParty");
                                                                       return closed.GetTask();
                                                                   }});
    // Checked before any pass of the home checks: registering alone has opened the popup.
    EXPECT_THAT(asked, ElementsAre("CookingParty"));
    EXPECT_FALSE(first.IsDone()) << "it shows until the player closes it";
    closed.SetResult(true);
    EXPECT_TRUE(first.IsDone());

    // However many ask on one visit, whatever they are, and after a tutorial too: none is turned down.
    int tutorials = 0;
    IHomeTutorialManager::Instance->RegisterRequest([&tutorials] {
        ++tutorials;
        return Task<bool>::Completed(true);
    });
    // This one declines to open, and the requests after it are asked regardless.
    Ask(StarTournament, EventStart, false);
    Ask(DrillUp, EventProgress);
    Ask(NotificationsPermission, Mandatory);
    Ask(BeginnerOffer, Offer);
    // The popups have been asked by now, so the pass has the tutorial left to run. The exact list
    // below also shows that nobody is asked twice.
    Await(IPopupManager::Instance->OnHomeAsync());
    EXPECT_EQ(tutorials, 1);
    EXPECT_THAT(asked,
                ElementsAre("CookingParty", "StarTournament", "DrillUp", "NotificationsPermission", "BeginnerOffer"));

    // Registering does not throw, although the callback does. The exception travels in the
    // returned task and surfaces where that task is awaited.
    const Task<> failing = IPopupManager::Instance->RegisterRequest(
        {RateUs, Mandatory, []() -> Task<bool> { throw std::out_of_range("broken"); }});
    EXPECT_THROW(Await(failing), std::out_of_range) << "a failure reaches the check that asked";
}

TEST_F(SwitchedOffPopupManagerTest, ARequestWaitsForAScreenThatShowsAndIsLetGoWhenTheSceneStartsAgain) {
    IPopupManager::Destroy();
    bool screenShows = true;
    // The same manager as in the fixture, now with a screen for it to look at.
    IPopupManager::InitializeInstance({.IsEnabled = false, .IsScreenShowing = [&screenShows] { return screenShows; }});
    Ask(ZezeVozUvav, EventEnd);
    Ask(BeginnerOffer, Offer);
    RunFrames(3);
    EXPECT_THAT(asked, IsEmpty()) << "nothing opens over the screen";
    screenShows = false;
    // One frame is enough for both waiting requests, so they do not have to wait for a pass.
    RunFrames();
    EXPECT_THAT(asked, ElementsAre("ZezeVozUvav", "BeginnerOffer")) << "both, once it has closed";

    asked.clear();
    screenShows = true;
    Ask(ChainedOffers, EventStart);
    // The request is still waiting for the screen when the scene starts again. It must be dropped,
    // or it would open once the flag clears.
    IPopupManager::Instance->BeginHomeVisit();
    screenShows = false;
    RunFrames(2);
    // A new request with no screen showing opens at once, which proves that the manager still
    // works and has just let the old one go.
    Ask(RateUs, Mandatory);
    EXPECT_THAT(asked, ElementsAre("RateUs")) << "the old home's request does not open in the new one";
}

// Keeps its name in a list owned by the test from initialisation to disposal, so the list shows
// which features run and in what order they started.
struct SampleFeature : IManagedFeature {
    // What the choice between the features of a group depends on: the start date, any waiting
    // rewards, and whether the feature is willing to start.
    struct Traits {
        LegacyFeatureId id;
        int group;
        int startDay;
        bool pendingRewards = false;
        bool willing = true;
    };

    // Keeps a reference to the test's list, which therefore has to outlive the feature.
    SampleFeature(Traits traits, std::vector<std::string>& started) : traits(traits), started(started) {}
    std::variant<FeatureId, LegacyFeatureId> Id() const override { return traits.id; }
    int FeatureGroupId() const override { return traits.group; }
    DateTime StartDate() const override { return DateTime::Utc(2027, 1, traits.startDay); }
    bool HasPendingRewards() const override { return traits.pendingRewards; }
    // Takes a frame, so the manager must wait for the preparation and cannot count on it being
    // done at once.
    Task<> PreInitializeAsync() override { return NextFrame(); }
    bool ShouldBeInitialized() const override { return traits.willing; }
    void Dispose() override { std::erase(started, Name()); }
    Task<> InitializeAsync() override {
        started.push_back(Name());
        return {};
    }

    Traits traits;
    std::vector<std::string>& started;
};

using MetaFeatureManagerTest = SavedGameTest;

TEST_F(MetaFeatureManagerTest, OneFeatureOfEachGroupRunsAndPendingRewardsWin) {
    using Id = LegacyFeatureId;
    std::vector<std::string> started;
    // In group 1 the team event wins through its pending rewards, though the banner starts
    // earlier. In group 2 the solo event has rewards and the earliest date but is unwilling, so
    // the race of day 2 beats the bag of day 3. NoAds is the sole one in group 0.
    const SampleFeature::Traits features[] = {
        {Id::IAPPlacementBanner, 1, 1}, {Id::TeamEvent, 1, 5, true}, {Id::BonusBag, 2, 3},
        {Id::RaceSolo, 2, 2},           {Id::NoAds, 0, 1},           {Id::SoloEvent, 2, 1, true, false}};
    // The sample stands in for the game's own team event.
    FeatureRegistry::Global().Remove("TeamEvent");
    // The factories refer to the array and the list instead of copying them, so both must last as
    // long as features can be made.
    for (const auto& traits : features)
        FeatureRegistry::Global().Add({.Name = std::string(EnumName(traits.id)),
                                       .Factory = [&] { return std::make_shared<SampleFeature>(traits, started); }});
    // Opening the save made a manager, before there were any features.
    MetaFeatureManager::Instance->Dispose();

    // Set beforehand, so that the wait tested below can be for the backend's data alone.
    Config::Initialized = true;
    const Task<> initializing = MetaFeatureManager::GetOrCreate().Initialize();
    RunSeconds(1);
    EXPECT_THAT(started, IsEmpty()) << "it must wait for the backend's snapshots";
    MetaFeatureManager::RestoreBackendData({});
    Await(initializing);
    EXPECT_THAT(started, ElementsAre("NoAds", "RaceSolo", "TeamEvent")) << "in name order";

    MetaFeatureManager::Instance->Dispose();
    // Disposing the manager disposes its features, each of which takes its own name off the list.
    EXPECT_THAT(started, IsEmpty());
    // A new manager has no features until it is initialised, and nothing carries over from the
    // disposed one.
    EXPECT_FALSE(MetaFeatureManager::GetOrCreate().GetFeature<SampleFeature>());
}

/// Listens, ticks and steps under its lifetime from its initialisation on.
struct ProbedFeature : IManagedFeature {
    std::variant<FeatureId, LegacyFeatureId> Id() const override { return LegacyFeatureId::BonusBag; }
    int FeatureGroupId() const override { return 0; }
    DateTime StartDate() const override { return {}; }
    bool HasPendingRewards() const override { return false; }
    Task<> PreInitializeAsync() override { return {}; }
    bool ShouldBeInitialized() const override { return true; }
    // Starts the probe under both the lifetime and its scope, so the test can see that each kind
    // of work ends with them.
    Task<> InitializeAsync() override {
        Probe.Start(Lifetime(), LifetimeScope());
        return {};
    }
    // Notes whether the lifetime still held during the feature's own disposal, which cannot be
    // told afterwards.
    void Dispose() override { DisposedWhileLive = !IsLifetimeOver(); }

    LifetimeProbe Probe;
    bool DisposedWhileLive = false;
};

TEST_F(MetaFeatureManagerTest, WhatAFeatureStartsUnderItsLifetimeEndsAtDisposeThoughTheFeatureIsStillHeld) {
    FeatureRegistry::Global().Add({.Name = "BonusBag", .Factory = [] { return std::make_shared<ProbedFeature>(); }});
    MetaFeatureManager::Instance->Dispose();
    Config::Initialized = true;
    // Given before the initialisation this time, so that awaiting it does not stop to wait for the
    // backend.
    MetaFeatureManager::RestoreBackendData({});
    Await(MetaFeatureManager::GetOrCreate().Initialize());
    // This pointer keeps the object alive after its manager is gone. Whatever stops then stops
    // because the lifetime ended and not because the object was destroyed.
    const auto feature = MetaFeatureManager::Instance->GetFeature<ProbedFeature>();
    ASSERT_TRUE(feature);
    // Two and a half seconds give two ticks and two steps; ending between two of them keeps the
    // count clear of a boundary.
    RunSeconds(2.5);
    const std::array<int, 3> live = feature->Probe.Counts();
    EXPECT_EQ(live, (std::array{1, 2, 2})) << "heard, ticks, steps";

    MetaFeatureManager::Instance->Dispose();
    EXPECT_TRUE(feature->DisposedWhileLive) << "its lifetime ends after its own Dispose, which may still use it";
    EXPECT_TRUE(feature->IsLifetimeOver());
    // Long enough for more ticks and steps to have come, had anything been left running.
    RunSeconds(3);
    EXPECT_EQ(feature->Probe.Counts(), live) << "nothing of it runs once it is disposed";
}

TEST(OwnerSpan, WhatASpanOwnsEndsWhenTheNextBeginsWhenItEndsAndWhenItGoes) {
    Event<> rung;
    int first = 0;
    int second = 0;
    // Held by a pointer, so that the test can destroy the span while the event lives on.
    auto span = std::make_unique<OwnerSpan>();
    rung.Subscribe(span->Begin(), [&] { ++first; });
    rung.Raise();
    // Beginning again ends the span before, so the next ring reaches the second handler and leaves
    // first at 1.
    rung.Subscribe(span->Begin(), [&] { ++second; });
    rung.Raise();
    EXPECT_EQ(first, 1) << "a new span ends the one before";
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(span->Current().IsAlive());

    // Two handlers now belong to one span, so a single ring takes second from 1 to 3.
    rung.Subscribe(span->Continue(), [&] { ++second; });
    rung.Raise();
    EXPECT_EQ(second, 3) << "a span that goes on keeps what it had";

    span->End();
    rung.Raise();
    EXPECT_EQ(second, 3);
    EXPECT_FALSE(span->Current().IsAlive()) << "between spans the owner has ended";

    rung.Subscribe(span->Continue(), [&] { ++second; });
    // Destroying the holder ends what it owned without a call to End.
    span = nullptr;
    rung.Raise();
    EXPECT_EQ(second, 3) << "and all ends with the span's holder";
}

TEST(OwnerSpan, ASpanBegunWithinAnOwnerEndsWithItAndLeavesNothingBehindOnceOver) {
    Event<> rung;
    int heard = 0;
    OwnerSpan span;
    auto enclosing = std::make_unique<Object>();
    // Begun within another object, so this span has two possible ends: its own, and that of the
    // object around it.
    rung.Subscribe(span.Begin(enclosing.get()), [&] { ++heard; });
    rung.Raise();
    enclosing = nullptr;
    rung.Raise();
    EXPECT_EQ(heard, 1) << "the span ends with the owner that it was begun within";
    // The end reaches the span itself, not just its subscribers, so its state can be trusted after
    // the enclosing object is gone.
    EXPECT_FALSE(span.IsUnderWay());

    // The enclosing pointer is null by now. The owner made from it counts as ended, so the
    // subscription never hears anything and heard stays at 1.
    rung.Subscribe(span.Begin(Owner(enclosing.get())), [&] { ++heard; });
    rung.Raise();
    EXPECT_EQ(heard, 1) << "a span begun within an owner that has ended has ended already";

    // A span that goes before its enclosing owner leaves it nothing to call.
    enclosing = std::make_unique<Object>();
    {
        // Two ways to go first: this one is destroyed while still under way, and the next is ended
        // and then destroyed.
        OwnerSpan shorter;
        shorter.Begin(enclosing.get());
        OwnerSpan ended;
        ended.Begin(enclosing.get());
        ended.End();
    }
    // Nothing is left to compare here. The enclosing object ends after both spans are gone, and a
    // callback left behind in it would reach into destroyed objects.
    enclosing = nullptr;
}

TEST(RewardsSettingsHelper, ConvertsTheServersEntries) {
    // The 3 passed below is the quantity unless the key carries a number of its own, which is
    // multiplied by sixty: 24 gives 1440 and 01 gives 60, with the rest of the key ignored. An
    // unlimited item without a number and an unknown name both give no reward, so the caller has
    // to expect an empty result.
    const std::pair<const char*, std::optional<RewardSettings>> cases[] = {
        {"GC", RewardSettings{RewardType::Coin, 3}},
        {"Chrono", RewardSettings{RewardType::Bonus_Chrono, 3}},
        {"UnlimitedBonusLightning_24", RewardSettings{RewardType::UnlimitedBonusLightning, 1440}},
        {"UnlimitedBonus_01_x", RewardSettings{RewardType::UnlimitedBonus, 60}},
        {"UnlimitedLives", std::nullopt},
        {"magnet", std::nullopt},
    };
    for (const auto& [key, reward] : cases)
        EXPECT_EQ(RewardsSettingsHelper::CreateRewardSettingsFromItemEntry(key, 3), reward) << key;
}

} // namespace
} // namespace pitfold
