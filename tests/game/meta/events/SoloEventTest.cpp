#include <map>
#include <set>

#include <gmock/gmock.h>

#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "game/backend/ConnectivityManager.h"
#include "game/config/ChestType.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/DVR.h"
#include "game/gameflow/GameManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/events/soloevent/SoloEventEndOfLevel.h"
#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/meta/events/soloevent/SoloEventTunables.h"
#include "game/meta/events/soloevent/UISoloEventDebugTools.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

const DateTime MondayMorning = DateTime::Utc(2026, 3, 2, 9, 0);

class SoloEventTest : public SavedGameTest {
protected:
    SoloEventTest() {
        Clock::Set(MondayMorning);
        Player().SetLevel(39);
        Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
        ConnectivityManager::Instance()->StopConnectionCheck();
        ConnectivityManager::Instance()->ToggleConnectivity(true, "test");
        Prefab<>(std::string("prefabs/SoloEventManager")).Instantiate();
        TakeWarnings();
    }

    static SoloEventManager& Manager() { return *SoloEventManager::Instance(); }
    static SoloEventState& Saved() { return PfdSaveGame::Get<SoloEventState>(); }

    /// As the end of the backend's loading would.
    static void Start() {
        Manager().OnPlayFabLoaded();
        RunFrames();
    }
    static void Join() {
        Start();
        ASSERT_TRUE(Manager().IsEventAvailable());
        Manager().Join();
        ASSERT_TRUE(Manager().IsParticipating());
    }
    /// A level that ends with this many event items swallowed, as the level side counts them.
    static void Win(int items) {
        Manager().ItemsCollectedDuringLevel = items;
        GameEventsProxy::OnLevelCompleted.Raise({.Stars = 3});
    }
    static void Lose(int items) {
        Manager().ItemsCollectedDuringLevel = items;
        GameManager::OnGameLost.Raise();
    }
    /// The end record that the writes so far let go, when there is exactly one.
    static std::optional<Json> TheOneEndRecord(TrackedEvents& events) {
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        EXPECT_EQ(ended.size(), 1u);
        if (ended.size() != 1) return std::nullopt;
        return ended[0];
    }
    /// Quits the game, or kills it so that what it had not written is lost, and starts it again, from the files, with
    /// the clock at `now`.
    static void Relaunch(DateTime now, bool killed = false) {
        if (!killed) Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        Manager().GetNode()->Destroy();
        RunFrames();
        Clock::Set(now);
        OpenSave();
        Prefab<>(std::string("prefabs/SoloEventManager")).Instantiate();
        Start();
    }
    /// Each entry's end, by the window it names: the ids that it went under, which the collector counts once each.
    static std::map<std::string, std::set<EventId>> EndsByWindow(TrackedEvents& events) {
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        const std::vector<EventId>& ids = events.Ids("live_ops_event_ended");
        std::map<std::string, std::set<EventId>> ends;
        for (size_t i = 0; i < ended.size() && i < ids.size(); ++i)
            ends[ended[i]["event_id"].AsString()].insert(ids[i]);
        return ends;
    }

    static std::string IdOfTheWindow(DateTime start) {
        return fmt::format("cooking_party_{}_stage_1", start.ToString("yyyy-MM-dd"));
    }
    /// A new player at level 39, with no saved event, and the manager made anew with the clock at `now`, not yet
    /// started.
    static void NewPlayerAt(DateTime now) {
        Manager().GetNode()->Destroy();
        RunFrames();
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
        Player().SetLevel(39);
        Clock::Set(now);
        Prefab<>(std::string("prefabs/SoloEventManager")).Instantiate();
    }
};

TEST_F(SoloEventTest, TheDefaultTablesHoldFiveDifficultiesOfThreeMilestones) {
    const auto tables = SoloEventConfigParameters::ParseConfigurations(
        SoloEventTunables::Remote::ProgressionRewardConfigurations().Value());
    ASSERT_EQ(tables.size(), 5u);
    const int firstPoints[] = {20, 30, 40, 50, 50};
    for (size_t i = 0; i < tables.size(); ++i) {
        EXPECT_EQ(tables[i].MilestonePointsRequired,
                  (std::vector<int>{firstPoints[i], 2 * firstPoints[i], 4 * firstPoints[i]}));
        ASSERT_EQ(tables[i].MilestoneRewards.size(), 3u);
    }
    EXPECT_THAT(tables[0].MilestoneRewards[0],
                ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 100},
                            RewardSettings{.Type = RewardType::UnlimitedBonusLightning, .Quantity = 15}));
    EXPECT_THAT(tables[0].MilestoneRewards[2],
                ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 500},
                            RewardSettings{.Type = RewardType::Bonus_Compass, .Quantity = 1},
                            RewardSettings{.Type = RewardType::Bonus_TimeFreeze, .Quantity = 1}));
}

TEST_F(SoloEventTest, AMilestoneTableDropsUnknownRewardsAndUnreadableTextGivesNoTable) {
    const auto tables = SoloEventConfigParameters::ParseConfigurations(
        R"({"Configurations": [{"Checkpoints": [{"PointsRequired": 4, "Rewards": [{"id": "Teapot", "qty": 2},
                                                                                 {"id": "GC", "qty": 7}]}]}]})");
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_THAT(tables[0].MilestoneRewards[0], ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 7}));
    TakeErrors();
    for (const char* broken :
         {"not json", R"({"configurations": []})", R"({"Configurations": [{"Checkpoints": 3}]})"}) {
        EXPECT_THAT(SoloEventConfigParameters::ParseConfigurations(broken), IsEmpty()) << broken;
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("[Solo Event] "))) << broken;
    }
}

TEST_F(SoloEventTest, TheEventOpensMondayAndWednesdayMorningsForTwoDaysFromLevelForty) {
    Start();
    struct Case {
        DateTime Now;
        int Level;
        bool Available;
    };
    const Case cases[] = {
        {MondayMorning, 38, false},
        {MondayMorning, 39, true},
        {DateTime::Utc(2026, 3, 2, 7, 59), 39, false},
        {DateTime::Utc(2026, 3, 4, 7, 59), 39, true},
        {DateTime::Utc(2026, 3, 4, 8, 0), 39, true},
        {DateTime::Utc(2026, 3, 6, 8, 0), 39, false},
    };
    for (const auto& [now, level, available] : cases) {
        Clock::Set(now);
        Player().SetLevel(level);
        Manager().CacheAvailability();
        EXPECT_EQ(Manager().IsEventAvailableWithoutConsideringConnectivity(), available) << now.ToIso() << " " << level;
    }

    Clock::Set(MondayMorning);
    ConnectivityManager::Instance()->ToggleConnectivity(false, "test");
    Manager().CacheAvailability();
    EXPECT_TRUE(Manager().IsEventAvailableWithoutConsideringConnectivity());
    EXPECT_FALSE(Manager().IsEventAvailable()) << "offline it shows, but cannot be joined";
}

TEST_F(SoloEventTest, TheWindowEnteredLastIsToldFromTheSameWeeksWindowAYearEarlier) {
    Start();
    Saved().LastEnteredEventWeek = MondayMorning.IsoWeek();
    Saved().LastEnteredEventIndex = Manager().GetEventIndex(MondayMorning);
    Saved().EventsPlayedCount = 1;
    Saved().LastEventEndedTime = MondayMorning;
    Manager().CacheAvailability();
    EXPECT_FALSE(Manager().IsEventAvailableWithoutConsideringConnectivity()) << "this window's own entry ended";

    Saved().LastEventEndedTime = MondayMorning.AddDays(-364);
    Join();
    EXPECT_EQ(Saved().EventsPlayedCount, 2) << "an event of its own";
    EXPECT_EQ(Manager().CurrentEntryIndex(), 0);
}

TEST_F(SoloEventTest, AWeekSwitchedOffOrNoMilestoneTableKeepsTheEventOff) {
    std::vector<std::string> weeks(53, "1");
    weeks[size_t(MondayMorning.IsoWeek())] = "0";
    SoloEventTunables::Remote::WeekAppearance().SetValue(Text::Join("_", weeks));
    Start();
    EXPECT_FALSE(Manager().IsEventAvailableWithoutConsideringConnectivity());

    SoloEventTunables::Remote::WeekAppearance().SetValue(DVR::WeekFlags(53, 1));
    SoloEventTunables::Remote::ProgressionRewardConfigurations().SetValue(std::string("{]"));
    Manager().OnSceneLoaded();
    EXPECT_FALSE(Manager().IsEventAvailableWithoutConsideringConnectivity()) << "nothing to play for";
    TakeErrors();
}

TEST_F(SoloEventTest, JoiningStartsTheWindowsEntryAtTheFirstDifficulty) {
    TrackedEvents events;
    Join();
    EXPECT_EQ(Manager().CurrentDifficultyIndex(), 0);
    EXPECT_EQ(Manager().CurrentStartTimeUtc(), DateTime::Utc(2026, 3, 2, 8, 0));
    EXPECT_EQ(Manager().CurrentEndTimeUtc(), DateTime::Utc(2026, 3, 4, 8, 0));
    EXPECT_EQ(Manager().CurrentWeekIndex(), 10);
    EXPECT_EQ(Saved().EventsPlayedCount, 1);
    EXPECT_EQ(Saved().State, Manager().State()) << "the saved entry is the manager's";
    EXPECT_EQ(Manager().EventId(), "cooking_party_2026-03-02_stage_1");
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> started = events.Take("live_ops_event_started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0]["event_id"].AsString(), "cooking_party_2026-03-02_stage_1");
    EXPECT_TRUE(started[0]["hours_gap"].IsNull()) << "no entry ended before";
}

/// A second join while the player is in the window's entry, running or with every dish reached, is refused: the entry
/// keeps its score and its claimed dishes, and none of them pays again.
TEST_F(SoloEventTest, AJoinWhileInTheWindowsEntryIsRefusedAndLosesNothing) {
    Join();
    // Running with its first dish claimed, then with every dish reached and claimed.
    for (const int points : {25, 55}) {
        SCOPED_TRACE(points);
        Win(points);
        while (Manager().CurrentIsRewardAvailable())
            ASSERT_TRUE(Manager().ClaimRewards(Manager().CurrentMilestoneRewardsClaimed()));
        const int score = Manager().CurrentLocalPlayerScore();
        const int claimed = Manager().CurrentMilestoneRewardsClaimed();
        ASSERT_EQ(Manager().CurrentIsEventFinished(), points == 55);
        bool refused = false;
        Manager().Join(nullptr, [&refused] { refused = true; });
        EXPECT_TRUE(refused);
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("already in an entry")));
        EXPECT_EQ(Manager().CurrentEntryIndex(), 0);
        EXPECT_EQ(Manager().CurrentLocalPlayerScore(), score);
        EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), claimed);
        EXPECT_FALSE(Manager().CurrentIsRewardAvailable()) << "no dish claimed waits to be paid again";
        EXPECT_EQ(Saved().EventsPlayedCount, 1);
    }
    EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), 3);
}

TEST_F(SoloEventTest, WonLevelsAddTheirItemsAndLostOrQuitLevelsAddNone) {
    TrackedEvents events;
    Join();
    Win(3);
    Lose(3);
    Manager().ItemsCollectedDuringLevel = 3;
    GameManager::OnGameQuit.Raise();
    EXPECT_EQ(Manager().ItemsCollectedDuringLevel, 0);
    Win(0);
    EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 3);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> progress = events.Take("live_ops_event_progress");
    ASSERT_EQ(progress.size(), 2u) << "a win without items reports nothing";
    EXPECT_EQ(progress[0]["points_earned"].AsInt(), 3);
    EXPECT_EQ(progress[0]["level_status"].AsString(), "completed");
    EXPECT_EQ(progress[1]["points_earned"].AsInt(), 0);
    EXPECT_EQ(progress[1]["level_status"].AsString(), "failed");

    ConnectivityManager::Instance()->ToggleConnectivity(false, "test");
    Win(3);
    EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 3) << "offline the level's items are lost";
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("because player is not connected")));
}

TEST_F(SoloEventTest, TwentyPointsPayAHundredCoinsAndAQuarterHourOfLightningOnceAndInOrder) {
    Join();
    Win(19);
    EXPECT_FALSE(Manager().CurrentIsRewardAvailable());
    Win(1);
    ASSERT_TRUE(Manager().CurrentIsRewardAvailable());
    EXPECT_EQ(Manager().CurrentGamesPlayedSinceRewardBecameAvailable(), 0);
    EXPECT_FALSE(Manager().ClaimRewards(1)) << "in milestone order";

    const int coins = Player().Coins();
    const DateTime lightning = std::max(Player().UnlimitedBonusLightningTimer, Clock::UtcNow());
    EXPECT_TRUE(Manager().ClaimRewards(0));
    EXPECT_EQ(Player().Coins(), coins + 100);
    EXPECT_EQ(Player().UnlimitedBonusLightningTimer, lightning + TimeSpan::FromMinutes(15));
    EXPECT_FALSE(Manager().ClaimRewards(0)) << "once";
    EXPECT_FALSE(Manager().ClaimRewards(1)) << "not reached yet";
    EXPECT_EQ(Player().Coins(), coins + 100);
    EXPECT_FALSE(Manager().CurrentIsRewardAvailable());
}

TEST_F(SoloEventTest, TheScoreSetsThePositionTheMilestonesAndTheChests) {
    Join();
    struct Case {
        int Score;
        int Position;
        int Reached;
    };
    const Case cases[] = {{19, 3, -1}, {20, 2, 0}, {79, 1, 1}};
    for (const auto& [score, position, reached] : cases) {
        Manager().SetCurrentLocalPlayerScore(score);
        EXPECT_EQ(Manager().CurrentLocalPlayerPosition(), position) << score;
        EXPECT_EQ(Manager().GetLastMilestoneReachedIndex(0, score), reached) << score;
        EXPECT_FALSE(Manager().CurrentIsEventFinished()) << score;
    }
    const std::pair<int, int> ranges[] = {
        Manager().GetMinMaxPointsForMilestone(0, 0), Manager().GetMinMaxPointsForMilestone(0, 2),
        Manager().GetMinMaxPointsForMilestone(0, 3), Manager().GetMinMaxPointsForMilestone(0, 4),
        Manager().GetMinMaxPointsForMilestone(9, 0)};
    EXPECT_THAT(ranges, ElementsAre(std::pair(0, 20), std::pair(40, 80), std::pair(40, 80), std::pair(-1, -1),
                                    std::pair(-1, -1)));
    EXPECT_THAT((std::vector{SoloEventManager::GetChestType(0, 3), SoloEventManager::GetChestType(1, 3),
                             SoloEventManager::GetChestType(2, 3), SoloEventManager::GetChestType(0, 5)}),
                ElementsAre(ChestType::SOLO_EVENT_TIER_1, ChestType::SOLO_EVENT_TIER_2, ChestType::SOLO_EVENT_TIER_3,
                            ChestType::NONE));
}

TEST_F(SoloEventTest, TheLastMilestoneWinsTheEntryAndLaterLevelsOnlyCount) {
    TrackedEvents events;
    Join();
    Win(80);
    EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::Won);
    EXPECT_EQ(Manager().GetAllPendingClaimableRewards().size(), 3u);
    EXPECT_EQ(Saved().LastFinishedEventFinalPosition, 0);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "completed");
    Win(5);
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "the entry's end was reported already";
    EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 80);
    EXPECT_EQ(Manager().CurrentGamesPlayedSinceEventEnded(), 1);
    EXPECT_EQ(Manager().CurrentGamesPlayedSinceRewardBecameAvailable(), 1);
    EXPECT_EQ(Manager().GetNextDifficultyVariationIndex(), 1) << "first place raises the next entry";
}

TEST_F(SoloEventTest, TheLastResultMovesTheNextDifficultyWithinTheTables) {
    Start();
    struct Case {
        int Difficulty;
        int Position;
        int Next;
    };
    const Case cases[] = {{2, 0, 3}, {2, 1, 2}, {2, 2, 1}, {2, 3, 1}, {4, 0, 4}, {0, 3, 0}};
    for (const auto& [difficulty, position, next] : cases) {
        Saved().LastEnteredEventDifficulty = difficulty;
        Saved().LastFinishedEventFinalPosition = position;
        EXPECT_EQ(Manager().GetNextDifficultyVariationIndex(), next) << difficulty << " " << position;
    }
}

TEST_F(SoloEventTest, AWindowThatClosedWhileAwayTimesTheEntryOutAndItsRewardsStayUntilClaimed) {
    TrackedEvents events;
    Join();
    Win(25);
    Clock::Set(DateTime::Utc(2026, 3, 4, 9, 0));
    Manager().OnSceneLoaded();
    EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    EXPECT_EQ(Saved().LastFinishedEventFinalPosition, 2);
    EXPECT_TRUE(Manager().IsParticipating()) << "a reward keeps the entry";
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "a clock put right could still take it back";

    ASSERT_TRUE(Manager().ClaimRewards(0));
    Lose(0);
    Manager().UpdateButtonAndLeaveEventIfAppropriate({});
    EXPECT_FALSE(Manager().IsParticipating()) << "settled, and a level played since";
    EXPECT_EQ(Manager().State()->_disabledUntilUtc.Value(), DateTime::Utc(2026, 3, 4, 8, 0));
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "reported as the entry is left";
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "expired");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 25);
    EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), 1) << "the milestone claimed after the window closed";
    Manager().CacheAvailability();
    EXPECT_TRUE(Manager().IsEventAvailable()) << "Wednesday's window is a new one";
    EXPECT_EQ(Manager().GetNextDifficultyVariationIndex(), 0) << "third place lowers it, but not below the first";
}

TEST_F(SoloEventTest, AnEntryLeftAtTheNextStartAfterItTimedOutReportsItsEndOnceWithItsScore) {
    TrackedEvents events;
    Join();
    Win(5);
    Clock::Set(DateTime::Utc(2026, 3, 4, 9, 0));
    Manager().OnSceneLoaded();
    EXPECT_TRUE(Manager().IsParticipating()) << "timed out, and left only at the next start";
    Manager().OnSceneLoaded();
    EXPECT_FALSE(Manager().IsParticipating()) << "nothing to claim and no time left";
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "expired");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 5);
}

/// The names of the live-ops records in the order in which they went.
class RecordOrder : public Object {
public:
    RecordOrder() {
        AnalyticsEventTracker::EventTracked.Subscribe(this, [this](const AnalyticsEvent& event) {
            if (event.EventName().starts_with("live_ops_event_")) Names.push_back(event.EventName());
        });
    }
    std::vector<std::string> Names;
};

// The levels played while the entry's start waits for its write are reported after it, once a write holds them all,
// in order.
TEST_F(SoloEventTest, ProgressMadeWhileTheStartWaitsForItsWriteGoesAfterIt) {
    const RecordOrder order;
    Join();
    Win(3);
    Lose(1);
    EXPECT_THAT(order.Names, IsEmpty()) << "nothing before the join's write";
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(order.Names,
                ElementsAre("live_ops_event_started", "live_ops_event_progress", "live_ops_event_progress"));
    Win(2);
    EXPECT_EQ(order.Names.size(), 4u) << "once the start is written, progress goes at once";
}

/// Whichever way the last entry's end was left waiting, for a time-out found as the game ran or for an entry left
/// after a launch found its time-out, the join of the next window sends it ahead of the new entry's start, and each
/// once.
class SoloEventJoinAfterAnEndTest : public SoloEventTest, public testing::WithParamInterface<bool> {};

TEST_P(SoloEventJoinAfterAnEndTest, AJoinSendsTheLastEntrysEndAheadOfTheNewEntrysStart) {
    const bool foundByALaunch = GetParam();
    const DateTime wednesday = DateTime::Utc(2026, 3, 4, 9, 0);
    Join();
    if (foundByALaunch) {
        Win(25);
        Relaunch(wednesday);
        ASSERT_TRUE(Manager().ClaimRewards(0));
        Lose(0);
        Manager().OnSceneLoaded();
        ASSERT_FALSE(Manager().IsParticipating());
    } else {
        Win(5);
        Clock::Set(wednesday);
        Manager().OnSceneLoaded();
        ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    }
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const RecordOrder order;
    Manager().CacheAvailability();
    Manager().Join();
    TakeWarnings();
    ASSERT_EQ(Manager().EventId(), "cooking_party_2026-03-04_stage_1");
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(order.Names, ElementsAre("live_ops_event_ended", "live_ops_event_started"));
    Relaunch(wednesday.AddHours(1));
    EXPECT_THAT(order.Names, ElementsAre("live_ops_event_ended", "live_ops_event_started")) << "and no more";
}

INSTANTIATE_TEST_SUITE_P(SoloEventTest, SoloEventJoinAfterAnEndTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "LeftAfterALaunchFoundItsTimeOut"
                                                           : "TimedOutAsTheGameRan");
                         });

// A join that follows an entry's end, killed after each of its writes: whatever the disk holds of the join, the next
// launch has the old entry's end and the new entry's start gone, each once, and none for a join that the disk lost.
TEST_F(SoloEventTest, AJoinKilledAfterAnyWriteKeepsTheOldEntrysEndAndTheNewEntrysStart) {
    const DateTime wednesday = DateTime::Utc(2026, 3, 4, 9, 0);
    const std::string monday = "cooking_party_2026-03-02_stage_1";
    const std::string joined = "cooking_party_2026-03-04_stage_1";
    std::optional<TrackedEvents> events;
    const auto ids = [&](const std::string& name) {
        std::multiset<std::string> found;
        for (const Json& record : events->Take(name))
            found.insert(record["event_id"].AsString());
        return found;
    };
    const auto freshManager = [] {
        if (SoloEventManager::Instance()) Manager().GetNode()->Destroy();
        RunFrames();
        Prefab<>(std::string("prefabs/SoloEventManager")).Instantiate();
        Start();
    };
    const int writes = CutEachWrite(
        [&] {
            events.emplace();
            Clock::Set(MondayMorning);
            Player().SetLevel(39);
            freshManager();
            Manager().Join();
            Win(5);
            Clock::Set(wednesday);
            Manager().OnSceneLoaded();
            ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
            Manager().CacheAvailability();
        },
        [&] {
            Manager().Join();
            TakeWarnings();
            RunSeconds(1);
        },
        [&](int cut) {
            std::multiset<std::string> started = ids("live_ops_event_started");
            std::multiset<std::string> ended = ids("live_ops_event_ended");
            freshManager();
            RunSeconds(1);
            TakeWarnings();
            const bool diskHoldsTheJoin = Manager().IsParticipating() && Manager().EventId() == joined;
            started.merge(ids("live_ops_event_started"));
            ended.merge(ids("live_ops_event_ended"));
            EXPECT_EQ(started.count(joined) >= 1, diskHoldsTheJoin) << "cut " << cut;
            if (diskHoldsTheJoin) EXPECT_GE(ended.count(monday), 1u) << "cut " << cut;
            events.reset();
        });
    EXPECT_GE(writes, 1);
}

// A start with the clock a year ahead times out the entry; put right inside the entry's window, the clock finds it
// running as it was, with the milestone claimed meanwhile still claimed. Outside the window the time-out stands.
TEST_F(SoloEventTest, ATimeOutOfAClockThatRanAheadIsTakenBackInsideTheEntrysWindow) {
    Join();
    Win(25);
    const int position = Saved().LastFinishedEventFinalPosition;
    const int coins = Player().Coins();

    Clock::Set(MondayMorning.AddDays(364));
    Manager().OnSceneLoaded();
    ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    ASSERT_NE(Saved().LastFinishedEventFinalPosition, position);
    ASSERT_TRUE(Manager().ClaimRewards(0));
    const int paid = Player().Coins() - coins;
    ASSERT_GT(paid, 0);

    Clock::Set(MondayMorning.AddHours(1));
    Manager().OnSceneLoaded();
    EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::None);
    EXPECT_EQ(Saved().LastFinishedEventFinalPosition, position);
    EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), 1);
    EXPECT_FALSE(Manager().ClaimRewards(0)) << "a milestone paid on the wrong clock stays paid";
    Win(5);
    EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 30) << "the entry counts again";
    EXPECT_EQ(Player().Coins() - coins, paid);

    Clock::Set(DateTime::Utc(2026, 3, 4, 9, 0));
    Manager().OnSceneLoaded();
    EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut) << "the window is over";
    Clock::Set(MondayMorning.AddHours(2));
    Manager().OnSceneLoaded();
    EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut)
        << "an end found on the right clock, an hour past the window, stands";
    Manager().Leave();
    EXPECT_FALSE(Saved().TimeOut) << "nothing is kept of an entry left";
}

// However often the clock goes ahead and back, the entry sends one end record, at its real end, and it lists what
// the entry reached and paid by then, the milestone claimed on the wrong clock included.
TEST_F(SoloEventTest, AnEntryWhoseTimeOutWasTakenBackSendsOneEndRecordThatListsWhatItPaid) {
    TrackedEvents events;
    Join();
    Win(25);
    for (const int days : {364, 730}) {
        Clock::Set(MondayMorning.AddDays(days));
        Manager().OnSceneLoaded();
        ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
        if (days == 364) ASSERT_TRUE(Manager().ClaimRewards(0));
        Clock::Set(MondayMorning.AddHours(1));
        Manager().OnSceneLoaded();
        ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::None);
    }
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
    Win(30);

    // Its real end, on the right clock, and the next window's join leave it.
    Clock::Set(DateTime::Utc(2026, 3, 4, 9, 0));
    Manager().OnSceneLoaded();
    ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    Manager().Join();
    TakeWarnings();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), "cooking_party_2026-03-02_stage_1");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 55);
    EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), 1);
    EXPECT_EQ(ended[0]["rewards_granted"].Items().size(), 2u) << "both milestones reached";
    Manager().Leave();
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "the new entry has not ended";
}

/// How a level played on a clock a year ahead, after the start there timed the entry out, comes to leave the entry.
struct LeftAhead {
    enum class By { TheNextScene, TheHomeButton, TheHomeCheck };
    const char* Name;
    /// The party's screen pays a reached dish by itself; without it the dish is let go once a level is played.
    bool AutomaticReward;
    By Road;
};

class SoloEventLeftAheadTest : public SoloEventTest, public testing::WithParamInterface<LeftAhead> {
protected:
    static void LeaveBy(LeftAhead::By road) {
        switch (road) {
        case LeftAhead::By::TheNextScene: return Manager().OnSceneLoaded();
        case LeftAhead::By::TheHomeButton: return Manager().UpdateButtonAndLeaveEventIfAppropriate({});
        case LeftAhead::By::TheHomeCheck: return Manager().PlaySoloEventAnimations({});
        }
    }
};

TEST_P(SoloEventLeftAheadTest, TheRightClockBringsTheEntryBackWithWhatWasPaidThereAndItsLaterDishes) {
    SoloEventTunables::Remote::AutomaticReward().SetValue(GetParam().AutomaticReward);
    SoloEventTunables::Remote::NoAutomaticRewardIconDisappears().SetValue(1);
    TrackedEvents events;
    Join();
    Win(25);
    const int position = Saved().LastFinishedEventFinalPosition;
    const int coins = Player().Coins();

    Relaunch(MondayMorning.AddDays(364));
    ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    const int claimed = GetParam().AutomaticReward ? 1 : 0;
    if (claimed == 1) ASSERT_TRUE(Manager().ClaimRewards(0));
    const int paid = Player().Coins() - coins;
    Lose(0);
    LeaveBy(GetParam().Road);
    ASSERT_FALSE(Manager().IsParticipating()) << "that clock is past the window, and a level was played there";
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "the right clock may still bring it back";

    Relaunch(MondayMorning.AddHours(1));
    ASSERT_TRUE(Manager().IsParticipating());
    EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::None);
    EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 25);
    EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), claimed);
    EXPECT_EQ(Saved().LastFinishedEventFinalPosition, position);
    EXPECT_EQ(Player().Coins() - coins, paid) << "coming back pays nothing";
    if (claimed == 1)
        EXPECT_FALSE(Manager().ClaimRewards(0)) << "the dish paid a year ahead stays paid";
    else
        EXPECT_TRUE(Manager().ClaimRewards(0)) << "the dish that clock let go is the right window's";
    Win(20);
    EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 45) << "the entry counts again";
    EXPECT_TRUE(Manager().ClaimRewards(1)) << "and pays its later dish";
    EXPECT_FALSE(Manager().ClaimRewards(1));

    // Its real end, and the join of Wednesday's window, send its one end record, with both dishes paid.
    Relaunch(DateTime::Utc(2026, 3, 4, 9, 0));
    ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    Manager().Join();
    TakeWarnings();
    const std::optional<Json> ended = TheOneEndRecord(events);
    ASSERT_TRUE(ended);
    EXPECT_EQ((*ended)["event_id"].AsString(), "cooking_party_2026-03-02_stage_1");
    EXPECT_EQ((*ended)["players_score"].AsInt(), 45);
    EXPECT_EQ((*ended)["rewards_collected"].AsInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(SoloEventTest, SoloEventLeftAheadTest,
                         testing::Values(LeftAhead{"ItsDishPaidThenTheNextScene", true, LeftAhead::By::TheNextScene},
                                         LeftAhead{"ItsDishPaidThenTheHomeButton", true, LeftAhead::By::TheHomeButton},
                                         LeftAhead{"ItsDishPaidThenTheHomeCheck", true, LeftAhead::By::TheHomeCheck},
                                         LeftAhead{"ItsDishLetGoAtTheNextScene", false, LeftAhead::By::TheNextScene},
                                         LeftAhead{"ItsDishLetGoAtTheHomeCheck", false, LeftAhead::By::TheHomeCheck}),
                         [](const testing::TestParamInfo<LeftAhead>& info) { return std::string(info.param.Name); });

/// What makes the end of an entry left on a clock a year ahead stand for good: a launch past its window, straight
/// away or after a join of a window there.
struct EndStands {
    const char* Name;
    bool AfterAJoin;
};

class SoloEventEndStandsTest : public SoloEventTest, public testing::WithParamInterface<EndStands> {};

TEST_P(SoloEventEndStandsTest, AnEntryLeftAheadEndsForGoodAtALaunchPastItsWindow) {
    TrackedEvents events;
    Join();
    Win(25);
    Relaunch(MondayMorning.AddDays(364));
    ASSERT_TRUE(Manager().ClaimRewards(0));
    Lose(0);
    Manager().OnSceneLoaded();
    ASSERT_FALSE(Manager().IsParticipating());

    if (GetParam().AfterAJoin) {
        // Wednesday's window a year ahead, reached without a launch.
        Clock::Set(MondayMorning.AddDays(366));
        Manager().OnSceneLoaded();
        Manager().Join();
        ASSERT_TRUE(Manager().IsParticipating());
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "the join may be that clock's alone";
        Relaunch(MondayMorning.AddDays(366).AddHours(1));
        EXPECT_TRUE(Manager().IsParticipating()) << "the entry joined there runs on";
    } else {
        Relaunch(MondayMorning.AddDays(365));
        EXPECT_FALSE(Manager().IsParticipating());
    }
    const std::optional<Json> ended = TheOneEndRecord(events);
    ASSERT_TRUE(ended);
    EXPECT_EQ((*ended)["event_id"].AsString(), "cooking_party_2026-03-02_stage_1");
    EXPECT_EQ((*ended)["end_reason"].AsString(), "expired");
    EXPECT_EQ((*ended)["players_score"].AsInt(), 25);
    EXPECT_EQ((*ended)["rewards_collected"].AsInt(), 1);
    EXPECT_FALSE(Saved().TimeOut);

    Relaunch(MondayMorning.AddHours(1));
    EXPECT_FALSE(Manager().IsParticipating() && Manager().CurrentStartTimeUtc() == DateTime::Utc(2026, 3, 2, 8, 0))
        << "the entry whose end stands does not come back";
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    for (const Json& record : events.Take("live_ops_event_ended"))
        EXPECT_NE(record["event_id"].AsString(), "cooking_party_2026-03-02_stage_1") << "its end went once";
}

INSTANTIATE_TEST_SUITE_P(SoloEventTest, SoloEventEndStandsTest,
                         testing::Values(EndStands{"ALaunchPastItsWindowAgain", false},
                                         EndStands{"AJoinThereThenALaunchPastItsWindow", true}),
                         [](const testing::TestParamInfo<EndStands>& info) { return std::string(info.param.Name); });

/// A later launch after an entry's time-out that the right clock found soon after its window: how far from that
/// time-out its clock stands, and whether the launch before it was killed before it wrote anything.
struct LaunchAfterARightEnd {
    TimeSpan From;
    bool AfterAKill;
};

/// An entry of 25 points, timed out by a launch on the right clock some time past its window, its first dish claimed
/// there and the entry left after a level; then the launches that follow.
struct LaunchesAfterARightEnd {
    const char* Name;
    /// From the window's end.
    TimeSpan FoundAt;
    std::vector<LaunchAfterARightEnd> Launches;
};

class SoloEventRightEndTest : public SoloEventTest, public testing::WithParamInterface<LaunchesAfterARightEnd> {};

// A clock set back into the window after the entry's real end does not take its time-out back, to count more points
// and pay a dish reached after that end; nor does the window open again. The entry ends once, with what it had.
TEST_P(SoloEventRightEndTest, ATimeOutFoundSoonAfterTheWindowStandsThroughAClockSetBackIntoIt) {
    TrackedEvents events;
    Join();
    Win(25);
    const DateTime windowStart = Manager().CurrentStartTimeUtc();
    const DateTime windowEnd = Manager().CurrentEndTimeUtc();

    const DateTime found = windowEnd + GetParam().FoundAt;
    Relaunch(found);
    ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    ASSERT_TRUE(Manager().ClaimRewards(0));
    Lose(0);
    Manager().UpdateButtonAndLeaveEventIfAppropriate({});
    ASSERT_FALSE(Manager().IsParticipating());
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const int coins = Player().Coins();
    const int played = Saved().EventsPlayedCount;

    for (const auto& [from, afterAKill] : GetParam().Launches) {
        const DateTime now = found + from;
        SCOPED_TRACE(now.ToString() + (afterAKill ? " after a kill" : ""));
        Relaunch(now, afterAKill);
        EXPECT_FALSE(Manager().IsParticipating() && Manager().CurrentStartTimeUtc() == windowStart)
            << "the entry does not come back";
        if (now >= windowStart && now < windowEnd) {
            EXPECT_FALSE(Manager().IsEventAvailable()) << "nor is its window joined again";
        }
        Win(25);
        EXPECT_FALSE(Manager().ClaimRewards(1)) << "nor is a dish reached after its end paid";
        EXPECT_EQ(Player().Coins(), coins);
        EXPECT_EQ(Saved().EventsPlayedCount, played);
        TakeWarnings();
    }
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_EQ(events.DistinctIds("live_ops_event_ended").size(), 1u) << "its end, once";
    for (const Json& ended : events.Take("live_ops_event_ended")) {
        EXPECT_EQ(ended["event_id"].AsString(), "cooking_party_2026-03-02_stage_1");
        EXPECT_EQ(ended["players_score"].AsInt(), 25);
        EXPECT_EQ(ended["rewards_collected"].AsInt(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    SoloEventTest, SoloEventRightEndTest,
    testing::Values(
        LaunchesAfterARightEnd{
            "BackADayThenForward",
            TimeSpan::FromHours(1),
            {{TimeSpan::FromDays(-1), true}, {TimeSpan::FromDays(-1), false}, {TimeSpan::FromHours(1), false}}},
        // The Tuesday of the next week, back to the Tuesday of this one.
        LaunchesAfterARightEnd{
            "BackAWeekThenForward",
            TimeSpan::FromDays(6) + TimeSpan::FromHours(1),
            {{TimeSpan::FromDays(-7), false}, {TimeSpan::FromHours(1), true}, {TimeSpan::FromDays(-7), false}}},
        LaunchesAfterARightEnd{
            "AYearAheadThenBack",
            TimeSpan::FromHours(1),
            {{TimeSpan::FromDays(365), false}, {TimeSpan::FromDays(-1), true}, {TimeSpan::FromHours(1), false}}}),
    [](const testing::TestParamInfo<LaunchesAfterARightEnd>& info) { return std::string(info.param.Name); });

/// How the player comes to join a window on a clock a year ahead, after the launch there timed the entry out.
struct JoinedAhead {
    const char* Name;
    /// A level played there leaves the timed-out entry before the join.
    bool LevelPlayedFirst;
    /// The join there pays a dish of the entry it joined.
    bool DishPaidThere;
};

class SoloEventJoinedAheadTest : public SoloEventTest, public testing::WithParamInterface<JoinedAhead> {};

TEST_P(SoloEventJoinedAheadTest, BackOnTheRightClockTheEntryJoinedAheadGoesUnlessPaidAndTheRightWindowsEntryComesBack) {
    SoloEventTunables::Remote::AutomaticReward().SetValue(false);
    SoloEventTunables::Remote::NoAutomaticRewardIconDisappears().SetValue(1);
    TrackedEvents events;
    Join();
    Win(25);
    const int played = Saved().EventsPlayedCount;
    const int coins = Player().Coins();

    Relaunch(MondayMorning.AddDays(364));
    ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    if (GetParam().LevelPlayedFirst) {
        Lose(0);
        Manager().OnSceneLoaded();
        ASSERT_FALSE(Manager().IsParticipating());
    }
    Start();
    ASSERT_TRUE(Manager().IsEventAvailable());
    Manager().Join();
    TakeWarnings();
    ASSERT_EQ(Manager().CurrentStartTimeUtc(), DateTime::Utc(2027, 3, 1, 8, 0));
    Win(GetParam().DishPaidThere ? 25 : 5);
    if (GetParam().DishPaidThere) ASSERT_TRUE(Manager().ClaimRewards(0));
    const int paidThere = Player().Coins() - coins;
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "that clock may be put right";

    Relaunch(MondayMorning.AddHours(1));
    if (GetParam().DishPaidThere) {
        // The entry joined there with a dish paid is set aside for the real clock to come to next year, and the right
        // window's entry is back under it.
        ASSERT_TRUE(Manager().IsParticipating());
        EXPECT_EQ(Manager().CurrentStartTimeUtc(), DateTime::Utc(2026, 3, 2, 8, 0));
        EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 25);
        EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::None);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
        const int beforeTheRightDish = Player().Coins();
        EXPECT_TRUE(Manager().ClaimRewards(0)) << "the right window's own dish";
        const int paidRight = Player().Coins() - beforeTheRightDish;
        Relaunch(DateTime::Utc(2026, 3, 4, 9, 0));
        Manager().Leave();
        const std::optional<Json> ended = TheOneEndRecord(events);
        ASSERT_TRUE(ended);
        EXPECT_EQ((*ended)["event_id"].AsString(), "cooking_party_2026-03-02_stage_1");
        EXPECT_EQ((*ended)["players_score"].AsInt(), 25);
        // Next year the entry set aside is back with its dish paid, which pays no second time.
        Relaunch(DateTime::Utc(2027, 3, 1, 10, 0));
        ASSERT_TRUE(Manager().IsParticipating());
        EXPECT_EQ(Manager().CurrentStartTimeUtc(), DateTime::Utc(2027, 3, 1, 8, 0));
        EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), 1);
        EXPECT_FALSE(Manager().ClaimRewards(0));
        EXPECT_EQ(Player().Coins() - coins, paidThere + paidRight) << "each dish once";
        return;
    }
    ASSERT_TRUE(Manager().IsParticipating());
    EXPECT_EQ(Manager().CurrentStartTimeUtc(), DateTime::Utc(2026, 3, 2, 8, 0)) << "the right window's entry is back";
    EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::None);
    EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 25);
    EXPECT_EQ(Saved().EventsPlayedCount, played) << "the entry let go counts for nothing";
    // The entry let go sent its start, and sends its one end.
    const std::optional<Json> letGo = TheOneEndRecord(events);
    ASSERT_TRUE(letGo);
    EXPECT_EQ((*letGo)["event_id"].AsString(), "cooking_party_2027-03-01_stage_1");
    EXPECT_EQ((*letGo)["players_score"].AsInt(), 5);
    EXPECT_TRUE(Manager().ClaimRewards(0));
    EXPECT_FALSE(Manager().ClaimRewards(0));

    // Its real end sends its one record; the window seen through is not joined again.
    Relaunch(DateTime::Utc(2026, 3, 4, 9, 0));
    ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    Manager().Leave();
    const std::optional<Json> ended = TheOneEndRecord(events);
    ASSERT_TRUE(ended);
    EXPECT_EQ((*ended)["event_id"].AsString(), "cooking_party_2026-03-02_stage_1");
    EXPECT_EQ((*ended)["rewards_collected"].AsInt(), 1);
    Relaunch(MondayMorning.AddHours(3));
    EXPECT_FALSE(Manager().IsParticipating());
    EXPECT_FALSE(Manager().IsEventAvailable());
}

INSTANTIATE_TEST_SUITE_P(SoloEventTest, SoloEventJoinedAheadTest,
                         testing::Values(JoinedAhead{"StraightAway", false, false},
                                         JoinedAhead{"AfterALevelThere", true, false},
                                         JoinedAhead{"WithADishPaidThere", false, true}),
                         [](const testing::TestParamInfo<JoinedAhead>& info) { return std::string(info.param.Name); });

// With nothing held over its join, an entry whose window lies more than a month from the clock's stays: it may be the
// right clock's entry seen on a clock set back, and back on the right clock it goes on inside its window with its
// score and its dish. An entry joined a year ahead stays too, and runs on the right clock until its window.
TEST_F(SoloEventTest, AnEntryFarFromTheClockWithNothingHeldStays) {
    const struct {
        const char* Name;
        TimeSpan JoinedAt, SeenAt;
    } rows[] = {{"set back 60 days", {}, TimeSpan::FromDays(-60)},
                {"set back 35 days", {}, TimeSpan::FromDays(-35)},
                {"joined a year ahead", TimeSpan::FromDays(364), {}}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TrackedEvents events;
        NewPlayerAt(MondayMorning + row.JoinedAt);
        Join();
        TakeWarnings();
        const DateTime joined = Manager().CurrentStartTimeUtc();
        Win(25);
        EXPECT_TRUE(Manager().ClaimRewards(0));
        Win(5);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        events.Take("live_ops_event_ended");

        Relaunch(MondayMorning + row.SeenAt);
        Relaunch(MondayMorning + row.JoinedAt + TimeSpan::FromHours(2));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        // Every row is checked, whichever fails first.
        EXPECT_TRUE(Manager().IsParticipating());
        EXPECT_EQ(Manager().CurrentStartTimeUtc(), joined);
        EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::None);
        EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 30);
        EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), 1);
        EXPECT_TRUE(events.Take("live_ops_event_ended").empty()) << "no end was sent for it";
        TakeWarnings();
    }
}

// An entry joined a year ahead pays dishes there and is set aside on the right clock. When the clock comes to its
// window, it pays none of the dishes paid there again, and still pays the next.
TEST_F(SoloEventTest, AWindowJoinedAheadPaysNoDishTwiceWhenTheClockComesToItAgain) {
    const auto coinsOf = [](const std::vector<RewardSettings>& rewards) {
        int coins = 0;
        for (const RewardSettings& reward : rewards)
            if (reward.Type == RewardType::Coin) coins += reward.Quantity;
        return coins;
    };
    for (const int paidAhead : {1, 3}) {
        SCOPED_TRACE(paidAhead);
        const DateTime ahead = MondayMorning.AddDays(364);
        NewPlayerAt(ahead);
        Join();
        Win(paidAhead == 1 ? 25 : 85);
        for (int dish = 0; dish < paidAhead; ++dish)
            ASSERT_TRUE(Manager().ClaimRewards(dish));
        const DateTime joinedAhead = Manager().CurrentStartTimeUtc();

        Relaunch(MondayMorning.AddHours(1));
        ASSERT_FALSE(Manager().IsParticipating()) << "it is set aside on the right clock";
        EXPECT_THAT(Saved().EntriesSetAside, testing::SizeIs(1));

        Relaunch(ahead.AddHours(1));
        const int coins = Player().Coins();
        ASSERT_TRUE(Manager().IsParticipating());
        EXPECT_EQ(Manager().DishesPaidIn(joinedAhead), paidAhead);
        if (paidAhead == 3) {
            for (int dish = 0; dish < 3; ++dish)
                EXPECT_FALSE(Manager().ClaimRewards(dish));
            EXPECT_EQ(Player().Coins(), coins) << "nothing is left to pay there";
            TakeErrors();
            TakeWarnings();
            continue;
        }
        ASSERT_EQ(Manager().CurrentStartTimeUtc(), joinedAhead);
        EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), 1) << "the dish paid ahead stands claimed";
        Win(45);
        EXPECT_FALSE(Manager().ClaimRewards(0));
        ASSERT_TRUE(Manager().ClaimRewards(1)) << "the next dish pays";
        const SoloEventConfiguration* table = Manager().TableAt(Manager().CurrentDifficultyIndex());
        ASSERT_TRUE(table);
        EXPECT_EQ(Player().Coins() - coins, coinsOf(table->MilestoneRewards[1])) << "and only it";
        TakeWarnings();
    }
}

// The phone plays the party's entry; the tablet, its clock behind, starts on the phone's copy and sends its own back,
// which the phone takes in an ordinary exchange. A clock minutes, a day or a week behind the entry's window keeps the
// entry in play on the tablet, so the phone goes on with its score and sends no second start; only one more than a
// month behind sets it aside there.
TEST_F(SoloEventTest, AnEntryTakenUpOnADeviceWhoseClockIsBehindStaysInPlayUnlessFarBehind) {
    const auto copy = [] { return Saved().CreateServerSnapshot()->Dump(); };
    struct Row {
        const char* Name;
        TimeSpan Behind;
        bool SetAside;
    };
    for (const auto& [name, behind, setAside] : {Row{"90 minutes behind", TimeSpan::FromMinutes(-90), false},
                                                 Row{"a day behind", TimeSpan::FromDays(-1), false},
                                                 Row{"a week behind", TimeSpan::FromDays(-7), false},
                                                 Row{"two months behind", TimeSpan::FromDays(-63), true}}) {
        SCOPED_TRACE(name);
        NewPlayerAt(MondayMorning);
        TrackedEvents events;
        Join();
        Win(5);
        ASSERT_FALSE(Manager().CurrentIsRewardAvailable());
        const int score = Manager().CurrentLocalPlayerScore();
        const DateTime window = Manager().CurrentStartTimeUtc();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::string phone = copy();

        NewPlayerAt(MondayMorning + behind);
        Saved().ProcessServerSnapshot(phone);
        Start();
        EXPECT_EQ(Manager().IsParticipating(), !setAside);
        EXPECT_THAT(Saved().EntriesSetAside, testing::SizeIs(setAside ? 1 : 0));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::string tablet = copy();
        if (setAside) continue;

        NewPlayerAt(MondayMorning.AddMinutes(30));
        Saved().ProcessServerSnapshot(phone);
        Start();
        Saved().ProcessServerSnapshot(tablet);
        Relaunch(MondayMorning.AddMinutes(40));
        ASSERT_TRUE(Manager().IsParticipating()) << "the phone's entry is not lost";
        EXPECT_EQ(Manager().CurrentStartTimeUtc(), window);
        EXPECT_EQ(Manager().CurrentLocalPlayerScore(), score);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_THAT(events.Take("live_ops_event_started"), testing::SizeIs(1)) << "one start for the entry";
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
        TakeErrors();
        TakeWarnings();
    }
}

// A running entry whose window the clock stands before is set aside as it stands, and the clock's own window is joined
// and played meanwhile. Once the clock comes to the entry's window again, it is back with its score and its dish
// claimed, and pays only the next one; each entry ends once.
TEST_F(SoloEventTest, AnEntryWhoseWindowTheClockStandsBeforeIsSetAsideAndComesBackAsItStood) {
    struct Row {
        const char* Name;
        /// Where the entry is joined, and where the clock stands meanwhile, from the Monday morning.
        TimeSpan JoinedAt, MeanwhileAt;
    };
    for (const auto& [name, joinedAt, meanwhileAt] :
         {Row{"a year ahead, the right clock, a year ahead again", TimeSpan::FromDays(364), {}},
          Row{"the right clock, set back two months, the right clock again", {}, TimeSpan::FromDays(-63)}}) {
        SCOPED_TRACE(name);
        NewPlayerAt(MondayMorning + joinedAt);
        TrackedEvents events;
        Join();
        Win(25);
        ASSERT_TRUE(Manager().ClaimRewards(0));
        const DateTime window = Manager().CurrentStartTimeUtc();
        const DateTime windowEnd = Manager().CurrentEndTimeUtc();
        const int coins = Player().Coins();

        Relaunch(MondayMorning + meanwhileAt + TimeSpan::FromHours(1));
        EXPECT_FALSE(Manager().IsParticipating()) << "set aside";
        ASSERT_THAT(Saved().EntriesSetAside, testing::SizeIs(1));
        ASSERT_TRUE(Manager().IsEventAvailable()) << "this clock's window is to be played";
        Manager().Join();
        const DateTime meanwhile = Manager().CurrentStartTimeUtc();
        EXPECT_NE(meanwhile, window);
        EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), 0);
        Win(25);
        ASSERT_TRUE(Manager().ClaimRewards(0)) << "this window's own dish";
        const int paidMeanwhile = Player().Coins() - coins;

        Relaunch(MondayMorning + joinedAt + TimeSpan::FromHours(2));
        ASSERT_TRUE(Manager().IsParticipating());
        EXPECT_EQ(Manager().CurrentStartTimeUtc(), window) << "the entry set aside is back";
        EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::None);
        EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 25);
        EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), 1);
        EXPECT_FALSE(Manager().ClaimRewards(0)) << "its dish pays once";
        EXPECT_THAT(Saved().EntriesSetAside, IsEmpty());
        Win(45);
        const int beforeTheNext = Player().Coins();
        EXPECT_TRUE(Manager().ClaimRewards(1)) << "the next dish pays";
        EXPECT_EQ(beforeTheNext - coins, paidMeanwhile);

        Relaunch(windowEnd.AddHours(1));
        ASSERT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
        Manager().Leave();
        Relaunch(windowEnd.AddHours(2));
        EXPECT_THAT(EndsByWindow(events),
                    testing::UnorderedElementsAre(testing::Pair(IdOfTheWindow(window), testing::SizeIs(1)),
                                                  testing::Pair(IdOfTheWindow(meanwhile), testing::SizeIs(1))))
            << "each entry ends once";
        TakeWarnings();
        TakeErrors();
    }
}

// An entry set aside comes back at a join tapped once the clock, moved while the game runs, has come to its window.
// Past the most entries kept aside, the earliest window's goes with its one end, and the others stay to come back.
TEST_F(SoloEventTest, AnEntrySetAsideComesBackAtAJoinInItsWindowAndPastTheMostKeptTheEarliestEnds) {
    const DateTime ahead = MondayMorning.AddDays(364);
    NewPlayerAt(ahead);
    Join();
    Win(25);
    ASSERT_TRUE(Manager().ClaimRewards(0));
    Relaunch(MondayMorning.AddDays(-1));
    ASSERT_FALSE(Manager().IsParticipating());
    Clock::Set(ahead.AddHours(1));
    RunFrames();
    ASSERT_TRUE(Manager().IsEventAvailable());
    Manager().Join();
    ASSERT_TRUE(Manager().IsParticipating());
    EXPECT_EQ(Manager().CurrentStartTimeUtc(), DateTime::Utc(2027, 3, 1, 8, 0));
    EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 25) << "the entry set aside, not a new one";
    EXPECT_THAT(Saved().EntriesSetAside, IsEmpty());

    NewPlayerAt(MondayMorning);
    TrackedEvents events;
    std::vector<DateTime> windows;
    // Latest first: a clock past a window brings its entry back.
    for (int week = 5; week >= 1; --week) {
        Relaunch(ahead.AddDays(7 * week));
        Join();
        windows.push_back(Manager().CurrentStartTimeUtc());
        Relaunch(MondayMorning.AddHours(1));
        ASSERT_FALSE(Manager().IsParticipating());
    }
    ASSERT_THAT(Saved().EntriesSetAside, testing::SizeIs(4));
    EXPECT_EQ(Saved().EntriesSetAside.front().Entry->_startTimeUtc.Value(), windows[3]);
    EXPECT_THAT(EndsByWindow(events),
                testing::ElementsAre(testing::Pair(IdOfTheWindow(windows[4]), testing::SizeIs(1))));
    TakeWarnings();
    TakeErrors();
}

// A copy that comes down while an entry is set aside settles it once. The services' copy of that entry itself, from
// before it was set aside, brings back no second entry of its window; another device's entry of the window, played
// through, lets it go with its end; and the other device's progress kept at a conflict lets it go with its end, its
// dishes to be had again there.
TEST_F(SoloEventTest, ACopyThatComesDownWhileAnEntryIsSetAsideSettlesItOnce) {
    const DateTime ahead = MondayMorning.AddDays(364);
    const auto copy = [] { return Saved().CreateServerSnapshot()->Dump(); };
    // Another device's entry of the window joined ahead, an hour after this one's, with its first dish claimed and
    // played through.
    NewPlayerAt(ahead.AddHours(1));
    Join();
    Win(25);
    ASSERT_TRUE(Manager().ClaimRewards(0));
    Relaunch(ahead.AddDays(3));
    Manager().Leave();
    const std::string anotherEntryOfTheWindow = copy();
    NewPlayerAt(MondayMorning);
    Start();
    const std::string nothing = copy();

    enum class Road { ItsOwnCopy, ItsOwnCopyInItsWindow, AnotherEntryOfTheWindow, TheOtherDeviceKept };
    struct Row {
        const char* Name;
        Road Way;
        bool ComesBack;
        /// What a join of the window holds claimed afterwards, where one can be made.
        std::optional<int> JoinedAfterwardsClaims;
    };
    for (const auto& [name, road, comesBack, joinedAfterwards] :
         {Row{"its own copy", Road::ItsOwnCopy, true, std::nullopt},
          // The clock has come to its window meanwhile, while the game runs.
          Row{"its own copy in its window", Road::ItsOwnCopyInItsWindow, true, std::nullopt},
          Row{"another entry of the window", Road::AnotherEntryOfTheWindow, false, std::nullopt},
          Row{"the other device's progress kept", Road::TheOtherDeviceKept, false, 0}}) {
        SCOPED_TRACE(name);
        NewPlayerAt(ahead);
        Join();
        Win(25);
        ASSERT_TRUE(Manager().ClaimRewards(0));
        const DateTime window = Manager().CurrentStartTimeUtc();
        const std::string itsOwnCopy = copy();
        TrackedEvents events;

        Relaunch(MondayMorning.AddHours(1));
        ASSERT_FALSE(Manager().IsParticipating());
        if (road == Road::ItsOwnCopy) Saved().ProcessServerSnapshot(itsOwnCopy);
        if (road == Road::AnotherEntryOfTheWindow) Saved().ProcessServerSnapshot(anotherEntryOfTheWindow);
        if (road == Road::TheOtherDeviceKept) Saved().TakeServerSnapshotWhole(nothing);
        if (road == Road::ItsOwnCopyInItsWindow) {
            Clock::Set(ahead.AddHours(1));
            Saved().ProcessServerSnapshot(itsOwnCopy);
        } else {
            Relaunch(MondayMorning.AddHours(2));
            EXPECT_FALSE(Manager().IsParticipating());
            EXPECT_THAT(Saved().EntriesSetAside, testing::SizeIs(road == Road::TheOtherDeviceKept ? 0 : 1));
        }

        Relaunch(ahead.AddHours(2));
        EXPECT_EQ(Manager().IsParticipating(), comesBack);
        if (comesBack) {
            EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 25);
            EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), 1);
        }
        EXPECT_EQ(!comesBack && Manager().IsEventAvailable(), joinedAfterwards.has_value());
        if (joinedAfterwards) {
            Manager().Join();
            EXPECT_EQ(Manager().CurrentMilestoneRewardsClaimed(), *joinedAfterwards);
        } else if (!comesBack) {
            EXPECT_EQ(Manager().DishesPaidIn(window), 1) << "the dish paid on either device stands paid";
        }
        EXPECT_THAT(Saved().EntriesSetAside, IsEmpty());
        Relaunch(ahead.AddDays(3));
        if (Manager().IsParticipating()) Manager().Leave();
        Relaunch(ahead.AddDays(3).AddHours(1));
        const std::map<std::string, std::set<EventId>> ends = EndsByWindow(events);
        ASSERT_TRUE(ends.contains(IdOfTheWindow(window)));
        EXPECT_EQ(ends.at(IdOfTheWindow(window)).size(), joinedAfterwards ? 2u : 1u)
            << "the entry set aside ends once, beside the one joined afterwards";
        TakeWarnings();
        TakeErrors();
    }
}

// A copy from another device may bring a running entry of a window that has an entry set aside here already. A launch
// before that window keeps the one set aside and ends the other with its record.
TEST_F(SoloEventTest, ASecondEntryOfAWindowWithOneSetAsideEndsWithItsRecord) {
    const DateTime ahead = MondayMorning.AddDays(364);
    NewPlayerAt(ahead.AddHours(1));
    Join();
    Win(5);
    const int otherScore = Manager().CurrentLocalPlayerScore();
    ASSERT_FALSE(Manager().CurrentIsRewardAvailable());
    const std::string anotherRunningEntry = Saved().CreateServerSnapshot()->Dump();
    NewPlayerAt(ahead);
    Join();
    Win(25);
    ASSERT_TRUE(Manager().ClaimRewards(0));
    const DateTime window = Manager().CurrentStartTimeUtc();
    TrackedEvents events;
    Relaunch(MondayMorning.AddHours(1));
    ASSERT_THAT(Saved().EntriesSetAside, testing::SizeIs(1));

    Saved().ProcessServerSnapshot(anotherRunningEntry);
    Relaunch(MondayMorning.AddHours(2));
    EXPECT_FALSE(Manager().IsParticipating());
    ASSERT_THAT(Saved().EntriesSetAside, testing::SizeIs(1));
    EXPECT_EQ(Saved().EntriesSetAside[0].Entry->_localPlayerScore, 25) << "the entry set aside stays";
    const std::optional<Json> ended = TheOneEndRecord(events);
    ASSERT_TRUE(ended);
    EXPECT_EQ((*ended)["event_id"].AsString(), IdOfTheWindow(window));
    EXPECT_EQ((*ended)["players_score"].AsInt(), otherScore) << "the other entry ends";
    TakeWarnings();
    TakeErrors();
}

TEST_F(SoloEventTest, EachSetUpReadsTheSavedEntryAgainSoThatADownloadIsNotOverwritten) {
    Join();
    Win(5);
    // As a state download would: the saved entry is another object now.
    auto downloaded = std::make_shared<SoloEventLocalState>(*Manager().State());
    downloaded->_localPlayerScore = 30;
    Saved().State = downloaded;

    Manager().OnSceneLoaded();
    Win(2);
    EXPECT_EQ(Saved().State->_localPlayerScore, 32);
    EXPECT_EQ(Manager().State(), downloaded);
}

// The party's state waits for the services' copy of its lost file: the first dish is paid once in all, whether it was
// paid before the loss (the copy holds it claimed, and the state made in its place takes no join of the window until
// the copy has come), reached only after the loss (the copy's entry reaches it again), or paid on a state that was read
// with a number put back within its bounds, which waits for the copy too but keeps its entry (the copy's entry, short
// of that claim, has it claimed).
TEST_F(SoloEventTest, AnEntryLostFromItsFilePaysEachDishOnceWhenTheServicesCopyComes) {
    enum class Road { PaidBeforeTheLoss, ReachedAfterTheLoss, PaidOnAKeptState };
    const std::pair<Road, const char*> roads[] = {{Road::PaidBeforeTheLoss, "paid before the loss"},
                                                  {Road::ReachedAfterTheLoss, "reached after the loss"},
                                                  {Road::PaidOnAKeptState, "paid on a state kept while it waits"}};
    for (const auto& [road, name] : roads) {
        SCOPED_TRACE(name);
        NewPlayerAt(MondayMorning);
        int paid = 0;
        const auto claimFirst = [&paid] {
            if (Manager().IsParticipating() && Manager().CurrentIsRewardAvailable() && Manager().ClaimRewards(0))
                ++paid;
        };
        Join();
        if (road == Road::PaidBeforeTheLoss) {
            Win(20);
            claimFirst();
            ASSERT_EQ(paid, 1);
        }
        const std::string theirs = Saved().CreateServerSnapshot()->Dump();
        if (road == Road::PaidOnAKeptState) {
            Player().AwaitServicesCopy("Solo", Clock::UtcNow());
        } else {
            Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
            Manager().GetNode()->Destroy();
            RunFrames();
            PfdSaveGame::Close();
            Files::Write(SaveFolder() / "SoloEventState.save", R"({"State)");
            OpenSave();
            ASSERT_TRUE(Player().AwaitsServicesCopySince("Solo"));
            Prefab<>(std::string("prefabs/SoloEventManager")).Instantiate();
            Start();
            EXPECT_FALSE(Manager().IsEventAvailable()) << "while it waits";
            Manager().Join();
        }
        Win(20);
        claimFirst();

        // The exchange takes the copy, and lets the mark go.
        Saved().ProcessServerSnapshot(theirs);
        Player().StopAwaitingServicesCopy("Solo");
        Manager().OnSceneLoaded();
        RunFrames();
        ASSERT_TRUE(Manager().IsParticipating());
        Win(20);
        claimFirst();
        EXPECT_EQ(paid, 1);
    }
    TakeErrors();
    TakeWarnings();
}

TEST_F(SoloEventTest, AnEntryWhoseTableIsGoneHasNoMilestonesAndIsLeftWhenItsWindowCloses) {
    Join();
    Manager().SetCurrentDifficultyIndex(7);
    Win(500);
    EXPECT_EQ(Manager().CurrentLocalPlayerScore(), 500);
    EXPECT_FALSE(Manager().CurrentIsRewardAvailable());
    EXPECT_FALSE(Manager().CurrentIsEventFinished()) << "only the window can end it";
    EXPECT_THAT(Manager().GetAllPendingClaimableRewards(), IsEmpty());
    EXPECT_FALSE(Manager().ClaimRewards(0));
    EXPECT_EQ(Manager().GetMilestonesCount(7), 0);
    EXPECT_EQ(Manager().CurrentLocalPlayerPosition(), -1);
}

TEST_F(SoloEventTest, TheHomeCheckEndsAtOnceWhenTheEventSetUpSwitchedOff) {
    SoloEventTunables::Remote::Enabled().SetValue(false);
    Start();
    EXPECT_FALSE(Manager().IsInitialized());
    SoloEventTunables::Remote::Enabled().SetValue(true);
    Await(SoloEventManager::CheckCookingParty(), 5);
}

TEST_F(SoloEventTest, TheLossRowShowsTheItemsOfTheLevelOnlyWhenThereAreSome) {
    Start();
    const Ref<UISoloEventLossWarningInfoItem> row =
        Spawn(R"({ "use": "screens/soloevent/loss_row" })")->Get<UISoloEventLossWarningInfoItem>();
    row->BindViewModel(std::make_shared<SoloEventEndOfLevelViewModel>());
    EXPECT_EQ(row->GetOrderIndex(), 60);
    EXPECT_FALSE(row->ShouldShowLossInfo());
    EXPECT_FALSE(row->ShouldShowLossInfoInQuitScreen());
    EXPECT_EQ(row->GetLossInfoString(), "");
    Manager().ItemsCollectedDuringLevel = 3;
    EXPECT_TRUE(row->ShouldShowLossInfoInQuitScreen());
    EXPECT_EQ(row->GetLossInfoString(), "3");
}

TEST_F(SoloEventTest, TheDevelopersPanelAddsPointsAndLetsTheEntryRunOutOnItsClock) {
    Join();
    const Ref<UISoloEventDebugTools> tools = Node::Create("tools")->Add<UISoloEventDebugTools>();
    tools->Debug_Gain5Points();
    tools->Debug_Gain10Points();
    EXPECT_EQ(Saved().State->_localPlayerScore, 15);

    const DateTime end = Manager().CurrentEndTimeUtc();
    tools->Debug_Add6Hours();
    EXPECT_EQ(Saved().State->_endTimeUtc.Value(), end.AddHours(-6)) << "saved as it moved";
    tools->Debug_AddTimeUntilOneMinuteBeforeEventTimesOut();
    EXPECT_EQ(Manager().CurrentEndTimeUtc(), Clock::UtcNow().AddMinutes(1));
    Manager().OnSceneLoaded();
    EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::None) << "a minute is left";

    tools->Debug_TimeOutEvent();
    // The game notices an end at its next frame, or, as here without a level around it, at the next set-up.
    Manager().OnSceneLoaded();
    EXPECT_EQ(Manager().CurrentEventEndState(), SoloEventEndStates::TimedOut);
    tools->Debug_Gain1Point();
    EXPECT_EQ(Saved().State->_localPlayerScore, 15) << "an entry that is over takes no more";
    TakeWarnings();
}

} // namespace
} // namespace pitfold
