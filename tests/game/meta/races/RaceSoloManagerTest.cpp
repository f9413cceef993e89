#include <gmock/gmock.h>
#include <map>
#include <set>

#include "core/io/Files.h"
#include "core/time/Clock.h"
#include "game/backend/ConnectivityManager.h"
#include "game/config/Rewards.h"
#include "game/meta/races/solorace/RaceSoloEndOfLevel.h"
#include "game/meta/races/solorace/RaceSoloEventState.h"
#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/RaceSoloTunables.h"
#include "game/notifications/processors/GameNotificationProcessors.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenBase.h"
#include "game/ui/screens/UIScreenManager.h"
#include "platform/http/HttpTransport.h"
#include "support/AskedPopups.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;
using testing::UnorderedElementsAre;

const DateTime FridayMorning = DateTime::Utc(2026, 3, 6, 9, 0);

/// Takes the place of the solo event's screen, which the climb only knows by its id.
class StandInForTheSoloEventScreen final : public UIScreenBase {};
REGISTER_TYPE(StandInForTheSoloEventScreen);

class RaceSoloManagerTest : public SavedGameTest {
protected:
    RaceSoloManagerTest() {
        Clock::Set(FridayMorning);
        Player().SetLevel(24);
        Prefab<>(std::string("prefabs/RaceSoloManager")).Instantiate();
    }
    ~RaceSoloManagerTest() override { HttpTransport::SetOffline(false); }

    static RaceSoloManager& Manager() { return *RaceSoloManager::Instance(); }
    static RaceSoloEventState& Saved() { return PfdSaveGame::Get<RaceSoloEventState>(); }

    /// As the end of the backend's loading would, and then the start's wait.
    static void Start() {
        Manager().OnPlayFabLoaded();
        RunSeconds(3.1);
    }
    static void Reload() {
        Manager().OnSceneLoaded();
        RunSeconds(3.1);
    }
    static void Join() {
        Start();
        ASSERT_TRUE(Manager().CanPlayerJoin());
        Manager().Join();
    }
    static void Win(int levels) {
        for (int i = 0; i < levels; ++i)
            Manager().OnLevelWon();
    }
    /// Claims what the climb has due, as its end's screen would before the climb is left.
    void ClaimWhatIsDue() {
        std::vector<RewardSettings> rewards;
        if (RaceSoloManager::Instance()->CurrentEntryIsRewardAvailable())
            ASSERT_TRUE(RaceSoloManager::Instance()->TryClaimAllAvailableRewards(rewards));
        // An end record goes once the state that holds the end is written.
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    }
    /// A new player, with no race state, at level 24 on the Friday morning.
    void NewPlayer() {
        Manager().GetNode()->Destroy();
        RunFrames();
        Clock::Set(FridayMorning);
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
        Player().SetLevel(24);
        Prefab<>(std::string("prefabs/RaceSoloManager")).Instantiate();
    }
    /// Quits the game, or kills it so that what it had not written is lost, and starts it again with the clock at
    /// `now`.
    void Restart(DateTime now, bool killed = false) {
        if (!killed) Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        Manager().GetNode()->Destroy();
        RunFrames();
        Clock::Set(now);
        OpenSave();
        Prefab<>(std::string("prefabs/RaceSoloManager")).Instantiate();
        Start();
    }
};

TEST_F(RaceSoloManagerTest, TheFirstJoinOfAWindowCountsItAndTheSameWindowCannotBeJoinedTwice) {
    Join();
    ASSERT_TRUE(Manager().IsParticipating());
    const RaceSoloEntry& entry = *Manager().CurrentEntry();
    EXPECT_EQ(entry.EntryIndex(), 0);
    EXPECT_EQ(entry.ConfigurationIndex(), 0);
    EXPECT_EQ(entry.JoinLevel(), 25);
    EXPECT_EQ(entry.StartTimeUtc(), DateTime::Utc(2026, 3, 6, 8, 0));
    EXPECT_EQ(entry.EndTimeUtc(), DateTime::Utc(2026, 3, 9, 8, 0));
    EXPECT_EQ(entry.CheckpointsCount(), 10);
    EXPECT_EQ(Manager().EventEntriesCount(), 1);
    EXPECT_EQ(Manager().EventsPlayedCount(), 1);
    EXPECT_EQ(Saved().State->CurrentEntryState.get(), Manager().CurrentEntry()) << "the saved state is the manager's";
    EXPECT_FALSE(Manager().CanPlayerJoin());

    Manager().Leave();
    Manager().CacheAvailability();
    EXPECT_FALSE(Manager().IsEventAvailable()) << "a window that was entered once is over for the player";
    EXPECT_FALSE(Manager().CanPlayerJoin());
    EXPECT_EQ(Manager().LastEntry().EntryIndex, 0);
}

TEST_F(RaceSoloManagerTest, AnEntryOfTheSameWeekNumberAYearEarlierDoesNotCloseThisWindow) {
    // 7 March 2025 opened week 10 of 2025, as 6 March 2026 opens week 10 of 2026.
    Saved().State->EventEntriesCount = 1;
    Saved().State->LastEntryState = {
        .WeekInYearIndex = 10, .EventInWeekIndex = 0, .StartTimeUtc = DateTime::Utc(2025, 3, 7, 8, 0)};
    Start();
    EXPECT_TRUE(Manager().IsEventAvailable());
    ASSERT_TRUE(Manager().CanPlayerJoin());
    Manager().Join();
    EXPECT_EQ(Manager().EventsPlayedCount(), 1);
}

TEST_F(RaceSoloManagerTest, TheRaceOpensFromFridayMorningForThreeDaysFromItsLevel) {
    Start();
    struct Case {
        DateTime Now;
        int Level;
        bool Available;
    };
    const Case cases[] = {
        {DateTime::Utc(2026, 3, 6, 7, 59), 24, false},
        {DateTime::Utc(2026, 3, 6, 8, 0), 24, true},
        {DateTime::Utc(2026, 3, 9, 7, 59), 24, true},
        {DateTime::Utc(2026, 3, 9, 8, 0), 24, false},
        {FridayMorning, 23, false},
    };
    for (const auto& [now, level, available] : cases) {
        Clock::Set(now);
        Player().SetLevel(level);
        Manager().CacheAvailability();
        EXPECT_EQ(Manager().IsEventAvailableWithoutConsideringConnectivity(), available) << now.ToIso() << " " << level;
    }
}

TEST_F(RaceSoloManagerTest, FiveWinsAndAQuitLeaveTheClimbOnTheSecondCheckpointAndTheLossWarningSaysOne) {
    Join();
    Win(5);
    const Ref<UIRaceSoloLossWarningInfoItem> row =
        Spawn(R"({ "use": "screens/racesolo/loss_row" })")->Get<UIRaceSoloLossWarningInfoItem>();
    EXPECT_TRUE(row->ShouldShowLossInfoInQuitScreen());
    EXPECT_EQ(row->GetLossInfoString(), "1");

    Manager().OnLevelQuit();
    EXPECT_THAT(Manager().CurrentEntryScoreProgression(), ElementsAre(1, 2, 3, 4, 5, 4));
    EXPECT_EQ(Manager().GetPointsPlayerWillLoseIfTheyLoseLevel(), 0);
    EXPECT_EQ(row->GetLossInfoString(), "") << "never \"0\"";
    EXPECT_FALSE(row->ShouldShowLossInfoInQuitScreen());
}

TEST_F(RaceSoloManagerTest, OfflineALevelMovesNoPointButStillCountsAfterARewardCameDue) {
    Join();
    Win(2);
    HttpTransport::SetOffline(true);
    Win(1);
    Manager().OnLevelLost();
    EXPECT_EQ(Manager().CurrentEntryScore(), 2);
    EXPECT_EQ(Manager().GetPointsPlayerWillLoseIfTheyLoseLevel(), 0);
    EXPECT_EQ(Manager().CurrentEntry()->LevelsPlayedSinceLastTimeRewardBecameAvailableCount, 2);
}

TEST_F(RaceSoloManagerTest, TheTopCheckpointWinsTheClimbInTheSameLevelAndLaterLevelsOnlyCount) {
    Join();
    Win(39);
    EXPECT_FALSE(Manager().CurrentEntryIsFinished());
    Win(1);
    EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::Won);
    EXPECT_EQ(Manager().CurrentEntry()->EndSessionIndex, Player().SessionsCount());
    EXPECT_TRUE(Saved().LastEventEndedTime);
    Manager().OnLevelLost();
    EXPECT_EQ(Manager().CurrentEntryScore(), 40);
    EXPECT_EQ(Manager().CurrentEntry()->LevelsPlayedSinceEventEndedCount, 1);
}

TEST_F(RaceSoloManagerTest, ACheckpointPaysOnceAndClaimingAllMergesWhatIsLeft) {
    Join();
    Win(4);
    const DateTime before = Player().UnlimitedLivesTimer;
    std::vector<RewardSettings> rewards;
    ASSERT_TRUE(Manager().TryClaimRewardsForCheckpoint(0, rewards));
    EXPECT_THAT(rewards, ElementsAre(RewardSettings{.Type = RewardType::UnlimitedLives, .Quantity = 15}));
    EXPECT_EQ(Player().UnlimitedLivesTimer, std::max(before, Clock::UtcNow()) + TimeSpan::FromMinutes(15));

    for (const int refused : {0, -1, 10}) {
        EXPECT_FALSE(Manager().TryClaimRewardsForCheckpoint(refused, rewards)) << refused;
        EXPECT_TRUE(rewards.empty());
    }
    EXPECT_EQ(TakeErrors().size(), 3u);
    EXPECT_EQ(Player().UnlimitedLivesTimer, std::max(before, Clock::UtcNow()) + TimeSpan::FromMinutes(15));

    ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
    EXPECT_THAT(rewards, ElementsAre(RewardSettings{.Type = RewardType::UnlimitedBonusLightning, .Quantity = 15}));
    EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), ElementsAre(0, 1));
    EXPECT_FALSE(Manager().CurrentEntryIsRewardAvailable());
}

// A chest whose rewards this build cannot read pays nothing and stays owed, by one claim at a time as by a claim of
// all: it is neither marked claimed nor kept among the chests paid, so that a build that can read it pays it once.
TEST_F(RaceSoloManagerTest, AChestWhoseRewardsCannotBeReadIsLeftOwedOnEitherRoad) {
    RaceSoloTunables::Remote::DifficultyVariationAndRewards().SetValue(R"({"LevelBracketConfigs": [{"LevelMin": 0,
        "LevelMax": 999, "DifficultyVariations": [{"Checkpoints": [
            {"PointsRequired": 1, "Rewards": [{"Type": "Coin", "Quantity": 10}]},
            {"PointsRequired": 2, "Rewards": [{"Type": "Marbles", "Quantity": 20}]},
            {"PointsRequired": 3, "Rewards": [{"Type": "Coin", "Quantity": 30}]},
            {"PointsRequired": 9, "Rewards": [{"Type": "Coin", "Quantity": 90}]}]}]}]})");
    for (const bool oneByOne : {false, true}) {
        SCOPED_TRACE(oneByOne ? "one by one" : "all at once");
        NewPlayer();
        Join();
        Win(3);
        TakeErrors();
        EXPECT_EQ(Manager().CurrentEntryAvailableRewardsCount(), 2);
        const int coins = Player().Coins();
        std::vector<RewardSettings> rewards;
        if (oneByOne) {
            ASSERT_TRUE(Manager().TryClaimRewardsForCheckpoint(0, rewards));
            EXPECT_FALSE(Manager().TryClaimRewardsForCheckpoint(1, rewards));
            EXPECT_THAT(rewards, IsEmpty());
            EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("none of its rewards can be read")));
            ASSERT_TRUE(Manager().TryClaimRewardsForCheckpoint(2, rewards));
        } else {
            ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
            EXPECT_THAT(rewards, ElementsAre(RewardSettings{.Type = RewardType::Coin, .Quantity = 40}));
        }
        EXPECT_EQ(Player().Coins(), coins + 40);
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), UnorderedElementsAre(0, 2));
        EXPECT_THAT(Saved().ChestsPaid,
                    ElementsAre(PaidInWindow{.Window = Manager().CurrentEntry()->StartTimeUtc(), .Ids = {0, 2}}));
        EXPECT_EQ(Manager().CurrentEntryAvailableRewardsCount(), 0);
        TakeWarnings();
    }
}

TEST_F(RaceSoloManagerTest, AClimbWhoseWindowClosedWhileTheGameWasAwayEndsAtTheNextStartAndKeepsItsRewards) {
    Join();
    Win(2);
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    Manager().GetNode()->Destroy();
    RunFrames();
    Clock::Set(DateTime::Utc(2026, 3, 10, 9, 0));
    OpenSave();
    Prefab<>(std::string("prefabs/RaceSoloManager")).Instantiate();
    Start();

    EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
    EXPECT_EQ(Manager().CurrentEntry()->EndSessionIndex, Player().SessionsCount() - 1) << "it ended while away";
    EXPECT_TRUE(Manager().CurrentEntryIsRewardAvailable());
    EXPECT_TRUE(Manager().IsParticipating()) << "rewards keep the entry until they are claimed or lost";

    // Once they are claimed and a level is played, the entry goes at the next look at the home button.
    std::vector<RewardSettings> rewards;
    ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
    Manager().OnLevelWon();
    Manager().UpdateButtonAndLeaveEventIfAppropriate();
    EXPECT_FALSE(Manager().IsParticipating());
    EXPECT_EQ(Manager().LastEntry().EndState, RaceSoloEndStates::TimedOut);
    EXPECT_EQ(Manager().LastEntry().Score, 2);
}

// Played on Monday after the window's end, the game starts with the clock set back to Sunday, inside the window,
// and joins it again. Back on the right clock, a climb that paid nothing is taken back as if never joined; one that
// has chests to pay ends with them, as any other. A chest of the window paid before, by another climb of it, stands
// claimed in the climb joined late but was not paid by it: such a climb paid nothing either.
TEST_F(RaceSoloManagerTest, AClimbJoinedWithTheClockSetBackIntoAnEndedWindowIsTakenBackIfItPaidNothing) {
    const DateTime monday = DateTime::Utc(2026, 3, 9, 10, 0);
    const DateTime sunday = DateTime::Utc(2026, 3, 8, 10, 0);
    for (const auto& [wins, firstChestPaidBefore] : {std::pair{0, false}, {0, true}, {1, false}, {2, false}}) {
        SCOPED_TRACE(testing::Message() << wins << (firstChestPaidBefore ? ", the first chest paid before" : ""));
        Restart(monday);
        const RaceSoloLocalState before = *Saved().State;
        ASSERT_FALSE(Manager().IsParticipating());
        Saved().ChestsPaid.clear();
        if (firstChestPaidBefore)
            Saved().ChestsPaid.push_back(PaidInWindow{.Window = DateTime::Utc(2026, 3, 6, 8, 0), .Ids = {0}});
        PfdSaveGame::SetDirty<RaceSoloEventState>();

        Restart(sunday);
        ASSERT_TRUE(Manager().CanPlayerJoin());
        Manager().Join();
        if (firstChestPaidBefore) ASSERT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), ElementsAre(0));
        Win(wins);
        const bool paid = Manager().CurrentEntryIsRewardAvailable();

        TrackedEvents events;
        Restart(monday.AddMinutes(20));
        if (paid) {
            EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
            std::vector<RewardSettings> rewards;
            ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
            EXPECT_THAT(rewards, testing::Not(testing::IsEmpty()));
            Manager().OnLevelWon();
            Manager().UpdateButtonAndLeaveEventIfAppropriate();
            EXPECT_FALSE(Manager().IsParticipating());
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            EXPECT_EQ(events.Take("live_ops_event_ended").size(), 1u) << "once its chests are claimed";
            continue;
        }
        EXPECT_EQ(events.Take("live_ops_event_ended").size(), 1u) << "the climb's end is reported once";
        EXPECT_FALSE(Manager().IsParticipating());
        EXPECT_EQ(Saved().State->EventEntriesCount, before.EventEntriesCount);
        EXPECT_EQ(Saved().State->EventsPlayedCount, before.EventsPlayedCount);
        EXPECT_EQ(Saved().State->LastEntryState, before.LastEntryState);
        EXPECT_EQ(Saved().State->CurrentEntryState->EndState, RaceSoloEndStates::None);
    }
}

// The latest clock tells a join made with the clock set back only within a week past the window's end. A clock that
// once ran further ahead leaves the climbs joined on the right clock to end and count as any other.
TEST_F(RaceSoloManagerTest, AClockThatOnceRanFarAheadMarksNoLaterJoinAsOneAfterItsEnd) {
    const DateTime end = DateTime::Utc(2026, 3, 9, 8, 0);
    const DateTime sunday = DateTime::Utc(2026, 3, 8, 10, 0);
    const std::pair<TimeSpan, bool> cases[] = {{TimeSpan::FromHours(2), true},
                                               {TimeSpan::FromDays(6), true},
                                               {TimeSpan::FromDays(8), false},
                                               {TimeSpan::FromDays(365), false}};
    for (const auto& [ahead, late] : cases) {
        SCOPED_TRACE(ahead.TotalDays());
        NewPlayer();
        Restart(end + ahead);
        Restart(sunday);
        ASSERT_TRUE(Manager().CanPlayerJoin());
        Manager().Join();
        EXPECT_EQ(Manager().CurrentEntry()->JoinedAfterItsEnd, late);
        const int entries = Saved().State->EventEntriesCount;

        Restart(end.AddHours(2));
        EXPECT_EQ(Manager().IsParticipating(), !late) << "an empty climb is taken back only when joined late";
        EXPECT_EQ(Saved().State->EventEntriesCount, late ? entries - 1 : entries);
        if (!late) EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
    }
}

// A start with the clock a year ahead finds the climb past its window and times it out. Back on the right clock,
// inside the window, the climb is back as it was and climbs on; its one end record is that of its real end.
TEST_F(RaceSoloManagerTest, AClimbThatAClockAYearAheadTimedOutIsBackAsItWasOnceTheClockIsInsideItsWindow) {
    Join();
    Win(3);
    const int score = Manager().CurrentEntryScore();
    const std::vector<int> claimed = Manager().CurrentEntryCheckpointRewardsClaimedIndices();
    const int entries = Saved().State->EventEntriesCount;
    TrackedEvents events;

    Restart(FridayMorning.AddDays(365));
    ASSERT_NE(Manager().CurrentEntryEndState(), RaceSoloEndStates::None) << "that clock ended the climb";
    Restart(FridayMorning.AddHours(1));
    ASSERT_TRUE(Manager().IsParticipating());
    EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::None);
    EXPECT_EQ(Manager().CurrentEntryScore(), score);
    EXPECT_EQ(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), claimed);
    EXPECT_EQ(Saved().State->EventEntriesCount, entries);
    EXPECT_TRUE(events.Take("live_ops_event_ended").empty()) << "the end that the clock ahead found is not reported";

    Win(1);
    EXPECT_EQ(Manager().CurrentEntryScore(), score + 1);
    Restart(DateTime::Utc(2026, 3, 9, 10, 0));
    EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
    ClaimWhatIsDue();
    // That start's clock might have run ahead too: the end stands, and is reported, at the next start past the window.
    Restart(DateTime::Utc(2026, 3, 9, 11, 0));
    EXPECT_EQ(events.Take("live_ops_event_ended").size(), 1u);
}

// A later start that finds the clock past the window again, off the clock that found the end, lets that end stand:
// the right clock soon after the window, or the clock ahead a month or more on. Back inside the window the climb is
// over, and what it reached pays once.
TEST_F(RaceSoloManagerTest, TheEndThatAClockAheadFoundStandsOnceALaterStartIsPastTheWindowAgain) {
    const DateTime ahead = FridayMorning.AddDays(365);
    for (const DateTime later : {DateTime::Utc(2026, 3, 9, 11, 0), ahead.AddDays(31)}) {
        SCOPED_TRACE(later.ToString());
        NewPlayer();
        Join();
        Win(3);
        TrackedEvents events;
        Restart(ahead);
        Restart(later);
        Restart(FridayMorning.AddHours(1));
        EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
        ASSERT_TRUE(Manager().CurrentEntryIsRewardAvailable());
        ClaimWhatIsDue();
        EXPECT_FALSE(Manager().CurrentEntryIsRewardAvailable());
        EXPECT_EQ(events.DistinctIds("live_ops_event_ended").size(), 1u);
    }
}

/// A restart on the clock a year ahead after the start there that timed the climb out: how far from that start its
/// clock stands, and whether the start before it is killed.
struct RestartAhead {
    TimeSpan From;
    bool Killed;
};

struct RestartsAhead {
    const char* Name;
    /// Whether the climb's chest is claimed at the start ahead that timed it out.
    bool ChestClaimedThere;
    std::vector<RestartAhead> Restarts;
};

class RaceSoloRestartAheadTest : public RaceSoloManagerTest, public testing::WithParamInterface<RestartsAhead> {};

// A restart soon after on the clock that ran ahead says nothing of the right clock: the climb that clock timed out
// still comes back once the clock is inside its window again, with its score and its chest as it left them, and ends
// once, at its real end, having paid each chest once.
TEST_P(RaceSoloRestartAheadTest, AClimbTimedOutAYearAheadComesBackThroughARestartThere) {
    const RewardSettings firstChest{.Type = RewardType::UnlimitedLives, .Quantity = 15};
    const RewardSettings secondChest{.Type = RewardType::UnlimitedBonusLightning, .Quantity = 15};
    Join();
    Win(3);
    TrackedEvents events;
    std::vector<RewardSettings> paid;

    const DateTime found = Manager().CurrentEntryEndTimeUtc() + TimeSpan::FromDays(365);
    Restart(found);
    ASSERT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
    if (GetParam().ChestClaimedThere) ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(paid));
    std::vector<RewardSettings> paidBack;
    // That start has written its end before the restarts.
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    for (const auto& [from, killed] : GetParam().Restarts) {
        SCOPED_TRACE((found + from).ToString() + (killed ? " killed" : ""));
        Restart(found + from, killed);
        EXPECT_TRUE(Saved().EntryEndedAhead) << "the climb is still kept to come back";
    }
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_TRUE(events.Take("live_ops_event_ended").empty()) << "that end may still be taken back";

    Restart(FridayMorning.AddHours(1));
    ASSERT_TRUE(Manager().IsParticipating());
    EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::None) << "the climb is back";
    EXPECT_EQ(Manager().CurrentEntryScore(), 3);
    if (GetParam().ChestClaimedThere) {
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), ElementsAre(0));
        std::vector<RewardSettings> again;
        EXPECT_FALSE(Manager().TryClaimRewardsForCheckpoint(0, again)) << "the chest claimed ahead pays once";
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("already claimed")));
    } else {
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), IsEmpty());
        EXPECT_TRUE(Manager().CurrentEntryIsRewardAvailable());
    }
    Win(1);
    ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(paidBack));
    paid.insert(paid.end(), paidBack.begin(), paidBack.end());
    EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), UnorderedElementsAre(0, 1));
    EXPECT_THAT(paid, UnorderedElementsAre(firstChest, secondChest)) << "each chest, once";

    // Over on the right clock, and seen over again at the next start.
    Restart(DateTime::Utc(2026, 3, 9, 10, 0));
    EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
    EXPECT_FALSE(Manager().CurrentEntryIsRewardAvailable());
    Restart(DateTime::Utc(2026, 3, 9, 11, 0));
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "its end, once";
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 4);
    EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    RaceSoloManagerTest, RaceSoloRestartAheadTest,
    testing::Values(RestartsAhead{"KilledThereThenBack", false, {{TimeSpan::FromMinutes(5), true}}},
                    RestartsAhead{"ChestClaimedThereKilledThereThenBack", true, {{TimeSpan::FromMinutes(5), true}}},
                    RestartsAhead{"RestartedThereADayOnThenBack", false, {{TimeSpan::FromDays(1), false}}},
                    // A kill, then that clock nudged back an hour, still past the window.
                    RestartsAhead{"ChestClaimedThereRestartedTwiceThenBack",
                                  true,
                                  {{TimeSpan::FromMinutes(5), true}, {TimeSpan::FromHours(-1), false}}}),
    [](const testing::TestParamInfo<RestartsAhead>& info) { return std::string(info.param.Name); });

// A chest claimed on the clock ahead is paid for good, and the climb that it came from still comes back: inside its
// window again, it goes on with that chest claimed, and its next chamber pays its own chest. Whether or not the player
// left the climb there after a level, it ends once, and is reported once, when that end stands.
TEST_F(RaceSoloManagerTest, AChestClaimedOnAClockAYearAheadStaysPaidAndTheClimbComesBackToEarnItsNextChest) {
    const RewardSettings firstChest{.Type = RewardType::UnlimitedLives, .Quantity = 15};
    const RewardSettings secondChest{.Type = RewardType::UnlimitedBonusLightning, .Quantity = 15};
    for (const bool leftThere : {false, true}) {
        SCOPED_TRACE(leftThere ? "left there" : "kept there");
        NewPlayer();
        Join();
        Win(3);
        TrackedEvents events;
        std::vector<RewardSettings> rewards;

        Restart(FridayMorning.AddDays(365));
        ASSERT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
        ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
        EXPECT_THAT(rewards, ElementsAre(firstChest));
        if (leftThere) {
            Manager().OnLevelWon();
            Manager().UpdateButtonAndLeaveEventIfAppropriate();
            ASSERT_FALSE(Manager().IsParticipating());
        }
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_TRUE(events.Take("live_ops_event_ended").empty()) << "that end may still be taken back";

        Restart(FridayMorning.AddHours(1));
        ASSERT_TRUE(Manager().IsParticipating());
        EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::None);
        EXPECT_EQ(Manager().CurrentEntryScore(), 3);
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), ElementsAre(0));
        EXPECT_FALSE(Manager().CurrentEntryIsRewardAvailable());
        EXPECT_FALSE(Manager().TryClaimRewardsForCheckpoint(0, rewards)) << "the chest claimed ahead pays once";
        EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("already claimed")));
        Win(1);
        ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
        EXPECT_THAT(rewards, ElementsAre(secondChest));
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), ElementsAre(0, 1));

        // Over on the right clock, and seen over again at the next start.
        Restart(DateTime::Utc(2026, 3, 9, 10, 0));
        EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
        EXPECT_FALSE(Manager().CurrentEntryIsRewardAvailable());
        Restart(DateTime::Utc(2026, 3, 9, 11, 0));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0]["players_score"].AsInt(), 4);
        EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), 2);
        EXPECT_EQ(Manager().LastEntry().CheckpointRewardsClaimedCount, 2);
    }
}

/// A later start after a climb's end that the right clock found soon after its window: how far from that end its clock
/// stands, and whether it is killed before anything is written.
struct StartAfterARightEnd {
    TimeSpan From;
    bool Killed;
};

/// A climb of three wins, ended by a start on the right clock some time past its window, its chest claimed there and
/// the climb left; then the starts that follow.
struct StartsAfterARightEnd {
    const char* Name;
    /// From the window's end.
    TimeSpan FoundAt;
    std::vector<StartAfterARightEnd> Starts;
};

class RaceSoloRightEndTest : public RaceSoloManagerTest, public testing::WithParamInterface<StartsAfterARightEnd> {};

// A clock set back into the window after the climb's real end does not bring the climb back, to climb on and pay a
// chest earned after that end; nor does the window open again. The climb ends once, with what it had reached.
TEST_P(RaceSoloRightEndTest, AnEndFoundSoonAfterTheWindowStandsThroughAClockSetBackIntoIt) {
    Join();
    Win(3);
    const DateTime windowStart = Manager().CurrentEntryStartTimeUtc();
    const DateTime windowEnd = Manager().CurrentEntryEndTimeUtc();
    TrackedEvents events;

    const DateTime found = windowEnd + GetParam().FoundAt;
    Restart(found);
    ASSERT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
    std::vector<RewardSettings> rewards;
    ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
    ASSERT_THAT(rewards, ElementsAre(RewardSettings{.Type = RewardType::UnlimitedLives, .Quantity = 15}));
    Manager().OnLevelWon();
    Manager().UpdateButtonAndLeaveEventIfAppropriate();
    ASSERT_FALSE(Manager().IsParticipating());
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const int entries = Saved().State->EventEntriesCount;
    const int played = Saved().State->EventsPlayedCount;

    for (const auto& [from, killed] : GetParam().Starts) {
        const DateTime now = found + from;
        SCOPED_TRACE(now.ToString() + (killed ? " killed" : ""));
        Restart(now, killed);
        EXPECT_FALSE(Manager().IsParticipating()) << "the climb does not come back";
        EXPECT_FALSE(Saved().EntryEndedAhead);
        if (now >= windowStart && now < windowEnd)
            EXPECT_FALSE(Manager().CanPlayerJoin()) << "nor is its window joined again";
        Win(3);
        EXPECT_FALSE(Manager().CurrentEntryIsRewardAvailable()) << "nor is a chest earned after its end";
        EXPECT_EQ(Saved().State->EventEntriesCount, entries);
        EXPECT_EQ(Saved().State->EventsPlayedCount, played);
        EXPECT_EQ(Manager().LastEntry().Score, 3) << "the climb left stays as it was left";
        EXPECT_EQ(Manager().LastEntry().CheckpointRewardsClaimedCount, 1);
    }
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_EQ(events.DistinctIds("live_ops_event_ended").size(), 1u) << "its end, once";
    for (const Json& ended : events.Take("live_ops_event_ended")) {
        EXPECT_EQ(ended["players_score"].AsInt(), 3);
        EXPECT_EQ(ended["rewards_collected"].AsInt(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    RaceSoloManagerTest, RaceSoloRightEndTest,
    testing::Values(
        StartsAfterARightEnd{
            "BackADayThenForward",
            TimeSpan::FromHours(2),
            {{TimeSpan::FromDays(-1), true}, {TimeSpan::FromDays(-1), false}, {TimeSpan::FromHours(1), false}}},
        // Saturday of the next window, back to the Saturday of this one.
        StartsAfterARightEnd{
            "BackAWeekThenForward",
            TimeSpan::FromDays(5) + TimeSpan::FromHours(2),
            {{TimeSpan::FromDays(-7), false}, {TimeSpan::FromHours(1), true}, {TimeSpan::FromDays(-7), false}}},
        StartsAfterARightEnd{
            "AYearAheadThenBack",
            TimeSpan::FromHours(2),
            {{TimeSpan::FromDays(365), false}, {TimeSpan::FromDays(-1), true}, {TimeSpan::FromHours(1), false}}}),
    [](const testing::TestParamInfo<StartsAfterARightEnd>& info) { return std::string(info.param.Name); });

// With no climb held over it, a climb whose window lies more than a month from the clock's stays: it may be the right
// clock's climb seen on a clock set back, and back on the right clock it goes on inside its window with what it held. A
// climb joined a year ahead stays too, and runs on the right clock until its window.
TEST_F(RaceSoloManagerTest, AClimbFarFromTheClockWithNothingHeldStays) {
    struct Row {
        const char* Name;
        TimeSpan JoinedAt, SeenAt;
    };
    for (const auto& [name, joinedAt, seenAt] : {Row{"set back 60 days", {}, TimeSpan::FromDays(-60)},
                                                 // Its window starts 35 days after the clock's next one; set back
                                                 // 35 days from a Friday, the next is only 28 days before it.
                                                 Row{"set back 37 days", {}, TimeSpan::FromDays(-37)},
                                                 Row{"joined a year ahead", TimeSpan::FromDays(364), {}}}) {
        SCOPED_TRACE(name);
        NewPlayer();
        Restart(FridayMorning + joinedAt);
        Join();
        Win(4);
        std::vector<RewardSettings> rewards;
        EXPECT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
        Win(1);
        const DateTime joinedStart = Manager().CurrentEntry()->StartTimeUtc();
        TrackedEvents events;
        Restart(FridayMorning + seenAt);
        Restart(FridayMorning + joinedAt + TimeSpan::FromHours(2));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        // Every row is checked, whichever fails first.
        EXPECT_TRUE(Manager().IsParticipating());
        if (!Manager().IsParticipating()) continue;
        EXPECT_EQ(Manager().CurrentEntry()->StartTimeUtc(), joinedStart);
        EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::None);
        EXPECT_EQ(Manager().CurrentEntryScore(), 5);
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), ElementsAre(0, 1));
        EXPECT_TRUE(events.Take("live_ops_event_ended").empty()) << "no end was sent for it";
    }
}

// The phone plays the week's climb; the tablet, its clock behind, starts on the phone's copy and sends its own back,
// which the phone takes in an ordinary exchange. A clock minutes, a day or a week behind the climb's window keeps the
// climb in play on the tablet, so the phone goes on with its score and sends no second start; only one more than a
// month behind sets it aside there.
TEST_F(RaceSoloManagerTest, AClimbTakenUpOnADeviceWhoseClockIsBehindStaysInPlayUnlessFarBehind) {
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
        NewPlayer();
        TrackedEvents events;
        Join();
        Win(1);
        ASSERT_FALSE(Manager().CurrentEntryIsRewardAvailable());
        const int score = Manager().CurrentEntryScore();
        const DateTime window = Manager().CurrentEntry()->StartTimeUtc();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::string phone = copy();

        NewPlayer();
        Clock::Set(FridayMorning + behind);
        Saved().ProcessServerSnapshot(phone);
        Start();
        EXPECT_EQ(Manager().IsParticipating(), !setAside);
        EXPECT_THAT(Saved().ClimbsSetAside, testing::SizeIs(setAside ? 1 : 0));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::string tablet = copy();
        if (setAside) continue;

        NewPlayer();
        Clock::Set(FridayMorning.AddMinutes(30));
        Saved().ProcessServerSnapshot(phone);
        Start();
        Saved().ProcessServerSnapshot(tablet);
        Restart(FridayMorning.AddMinutes(40));
        ASSERT_TRUE(Manager().IsParticipating()) << "the phone's climb is not lost";
        EXPECT_EQ(Manager().CurrentEntry()->StartTimeUtc(), window);
        EXPECT_EQ(Manager().CurrentEntryScore(), score);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_THAT(events.Take("live_ops_event_started"), testing::SizeIs(1)) << "one start for the climb";
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
        TakeErrors();
        TakeWarnings();
    }
}

// A running climb whose window the clock stands before is set aside as it stands, and the clock's own window is joined
// and played meanwhile. Once the clock comes to the climb's window again, the climb is back with its score and its
// chests claimed, and pays only the next one; each climb ends once, its end sent under one id.
TEST_F(RaceSoloManagerTest, AClimbWhoseWindowTheClockStandsBeforeIsSetAsideAndComesBackAsItStood) {
    const auto claimAll = [] {
        std::vector<RewardSettings> rewards;
        EXPECT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
        return rewards.size();
    };
    struct Row {
        const char* Name;
        /// Where the climb is joined, and where the clock stands meanwhile, from the Friday morning.
        TimeSpan JoinedAt, MeanwhileAt;
    };
    for (const auto& [name, joinedAt, meanwhileAt] :
         {Row{"a year ahead, the right clock, a year ahead again", TimeSpan::FromDays(364), {}},
          Row{"the right clock, set back two months, the right clock again", {}, TimeSpan::FromDays(-63)}}) {
        SCOPED_TRACE(name);
        NewPlayer();
        TrackedEvents events;
        Restart(FridayMorning + joinedAt);
        Join();
        Win(4);
        ASSERT_EQ(claimAll(), 2u);
        const DateTime window = Manager().CurrentEntry()->StartTimeUtc();
        const DateTime windowEnd = Manager().CurrentEntryEndTimeUtc();

        Restart(FridayMorning + meanwhileAt + TimeSpan::FromHours(1));
        EXPECT_FALSE(Manager().IsParticipating()) << "set aside";
        ASSERT_THAT(Saved().ClimbsSetAside, testing::SizeIs(1));
        ASSERT_TRUE(Manager().CanPlayerJoin()) << "this clock's window is to be played";
        Manager().Join();
        const DateTime meanwhile = Manager().CurrentEntry()->StartTimeUtc();
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), IsEmpty());
        Win(2);
        ASSERT_EQ(claimAll(), 1u) << "this window's own chest";

        Restart(FridayMorning + joinedAt + TimeSpan::FromHours(2));
        ASSERT_TRUE(Manager().IsParticipating());
        EXPECT_EQ(Manager().CurrentEntry()->StartTimeUtc(), window) << "the climb set aside is back";
        EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::None);
        EXPECT_EQ(Manager().CurrentEntryScore(), 4);
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), ElementsAre(0, 1));
        EXPECT_FALSE(Manager().CurrentEntryIsRewardAvailable()) << "the chests paid before stand claimed";
        EXPECT_THAT(Saved().ClimbsSetAside, IsEmpty());
        Win(2);
        EXPECT_EQ(claimAll(), 1u) << "the next chest pays";
        EXPECT_THAT(Saved().ChestsPaid, UnorderedElementsAre(PaidInWindow{.Window = window, .Ids = {0, 1, 2}},
                                                             PaidInWindow{.Window = meanwhile, .Ids = {0}}));

        Restart(windowEnd.AddHours(1));
        EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
        Restart(windowEnd.AddHours(2));
        // The end of the climb played meanwhile, found by the clock that brought the other back, waits while the clock
        // may still go back to its window; a start a month on lets it stand.
        Restart(windowEnd.AddDays(40));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        const std::vector<EventId>& ids = events.Ids("live_ops_event_ended");
        ASSERT_EQ(ended.size(), ids.size());
        std::map<std::string, std::set<EventId>> endsOfWindows;
        for (size_t i = 0; i < ended.size(); ++i)
            endsOfWindows[ended[i]["event_id"].AsString()].insert(ids[i]);
        EXPECT_THAT(endsOfWindows,
                    UnorderedElementsAre(
                        Pair(fmt::format("drill_up_{}_stage_1", window.ToString("yyyy-MM-dd")), testing::SizeIs(1)),
                        Pair(fmt::format("drill_up_{}_stage_1", meanwhile.ToString("yyyy-MM-dd")), testing::SizeIs(1))))
            << "each climb ends once";
        TakeWarnings();
    }
}

// The week's climb, timed out by a start a year ahead where a climb set aside came back, is the right clock's again:
// back on it, that climb comes back in its window with what it held, and the one from ahead is set aside again, even
// once a chest of it was claimed ahead; one that ended ahead, timed out or won, has sent its end. Each ends once, on
// its own clock.
TEST_F(RaceSoloManagerTest, TheWeeksClimbEndedAheadWhereAClimbSetAsideCameBackIsBackOnTheRightClock) {
    const DateTime ahead = FridayMorning.AddDays(364);
    const auto claimAll = [] {
        std::vector<RewardSettings> rewards;
        EXPECT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
        return rewards.size();
    };
    enum class Ahead { NothingClaimed, AChestClaimed, TimedOut, Won };
    struct Row {
        const char* Name;
        Ahead Then;
        /// The climb's score at its end.
        int Score;
    };
    for (const auto& [name, then, score] :
         {Row{"nothing claimed ahead", Ahead::NothingClaimed, 4}, Row{"a chest claimed ahead", Ahead::AChestClaimed, 6},
          Row{"timed out ahead", Ahead::TimedOut, 4}, Row{"won ahead", Ahead::Won, 40}}) {
        SCOPED_TRACE(name);
        const bool endedAhead = then == Ahead::TimedOut || then == Ahead::Won;
        NewPlayer();
        TrackedEvents events;
        Restart(ahead);
        Join();
        Win(4);
        ASSERT_EQ(claimAll(), 2u);
        const DateTime aheadWindow = Manager().CurrentEntry()->StartTimeUtc();
        const DateTime aheadEnd = Manager().CurrentEntryEndTimeUtc();

        Restart(FridayMorning.AddHours(1));
        ASSERT_FALSE(Manager().IsParticipating());
        Manager().Join();
        Win(2);
        ASSERT_EQ(claimAll(), 1u);
        const DateTime week = Manager().CurrentEntry()->StartTimeUtc();
        const DateTime weekEnd = Manager().CurrentEntryEndTimeUtc();

        Restart(ahead.AddHours(2));
        ASSERT_TRUE(Manager().IsParticipating());
        ASSERT_EQ(Manager().CurrentEntry()->StartTimeUtc(), aheadWindow) << "the climb set aside is back";
        if (then == Ahead::AChestClaimed) {
            Win(2);
            ASSERT_EQ(claimAll(), 1u);
        }
        if (then == Ahead::TimedOut) {
            Restart(aheadEnd.AddHours(1));
            ASSERT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
        }
        if (then == Ahead::Won) {
            Win(36);
            ASSERT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::Won);
            claimAll();
        }

        Restart(FridayMorning.AddHours(3));
        ASSERT_TRUE(Manager().IsParticipating()) << "the week's climb is back";
        EXPECT_EQ(Manager().CurrentEntry()->StartTimeUtc(), week);
        EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::None);
        EXPECT_EQ(Manager().CurrentEntryScore(), 2);
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), ElementsAre(0));
        ASSERT_THAT(Saved().ClimbsSetAside, testing::SizeIs(endedAhead ? 0 : 1));
        if (!endedAhead) {
            EXPECT_EQ(Saved().ClimbsSetAside[0].Entry->StartTimeUtc(), aheadWindow);
            EXPECT_EQ(Saved().ClimbsSetAside[0].Entry->Score(), score);
        }

        Restart(weekEnd.AddHours(1));
        Restart(weekEnd.AddHours(2));
        Restart(aheadEnd.AddHours(1));
        Restart(aheadEnd.AddHours(2));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        std::map<std::string, std::vector<int>> scoresOfWindows;
        for (const Json& ended : events.Take("live_ops_event_ended"))
            scoresOfWindows[ended["event_id"].AsString()].push_back(ended["players_score"].AsInt());
        EXPECT_THAT(scoresOfWindows,
                    UnorderedElementsAre(Pair(RaceSoloManager::EventIdOf(week), ElementsAre(2)),
                                         Pair(RaceSoloManager::EventIdOf(aheadWindow), ElementsAre(score))))
            << "each climb ends once";
        TakeWarnings();
    }
}

// A climb with a chest waiting is not set aside at a start before its window: it could be let go unpaid, past the most
// kept or with another device's progress. It stays until the chest is claimed, and then makes way. The record of the
// close that sets it aside tells of the climb that the player closed.
TEST_F(RaceSoloManagerTest, AClimbWithAChestWaitingStaysInPlayUntilItIsClaimed) {
    const DateTime ahead = FridayMorning.AddDays(364);
    TrackedEvents events;
    Restart(ahead);
    Join();
    Win(4);
    ASSERT_TRUE(Manager().CurrentEntryIsRewardAvailable());
    Restart(FridayMorning.AddHours(1));
    ASSERT_TRUE(Manager().IsParticipating());
    EXPECT_THAT(Saved().ClimbsSetAside, IsEmpty());
    std::vector<RewardSettings> rewards;
    ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
    EXPECT_EQ(rewards.size(), 2u);
    // Once the player has closed the climb, it makes way for the week's own, without waiting for the next start.
    events.Take("menu_closed");
    Manager().OnProgressionScreenClosed(3);
    const std::vector<Json> closed = events.Take("menu_closed");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0]["milestone_reached"].AsInt(), 2) << closed[0].Dump();
    EXPECT_EQ(closed[0]["claimed_rewards"].AsInt(), 2) << closed[0].Dump();
    EXPECT_EQ(closed[0]["granted_rewards"].Items().size(), 2u) << closed[0].Dump();
    EXPECT_FALSE(Manager().IsParticipating());
    EXPECT_THAT(Saved().ClimbsSetAside, testing::SizeIs(1));
    EXPECT_TRUE(Manager().CanPlayerJoin());

    Restart(FridayMorning.AddHours(2));
    EXPECT_FALSE(Manager().IsParticipating());
    EXPECT_THAT(Saved().ClimbsSetAside, testing::SizeIs(1));
    EXPECT_TRUE(Manager().CanPlayerJoin());
    Manager().Join();
    EXPECT_EQ(Manager().CurrentEntry()->StartTimeUtc(), DateTime::Utc(2026, 3, 6, 8, 0));
    EXPECT_EQ(Manager().CurrentEntryScore(), 0);
    TakeWarnings();
}

// The climb's rules, and its first long scroll down the ladder, show once for the player. A state that comes back or
// comes down in place of the one here (the climb that a clock a year ahead timed out, back on the right clock; another
// device's copy that never showed them; the other device's progress kept) brings no second showing.
TEST_F(RaceSoloManagerTest, TheRulesSeenOnceDoNotShowAgainWhateverStateTakesThePlaceOfTheOneHere) {
    const DateTime ahead = FridayMorning.AddDays(364);
    const auto copy = [] { return Saved().CreateServerSnapshot()->Dump(); };
    const std::string neverShown = copy();
    const auto see = [] {
        Manager().SetHasOnboardingPopupBeenShown(true);
        Manager().SetHasFirstTimeProgressionAnimationBeenShown(true);
    };
    enum class Road { TimedOutAheadAndBack, AnotherDevicesCopy, TheOtherDeviceKept };
    for (const auto& [name, road] : {std::pair{"timed out a year ahead, back in its window", Road::TimedOutAheadAndBack},
                                     std::pair{"another device's copy", Road::AnotherDevicesCopy},
                                     std::pair{"the other device's progress kept", Road::TheOtherDeviceKept}}) {
        SCOPED_TRACE(name);
        NewPlayer();
        // Joined by itself before its rules had their turn.
        Join();
        Win(1);
        if (road == Road::TimedOutAheadAndBack) {
            Restart(ahead);
            ASSERT_NE(Manager().CurrentEntryEndState(), RaceSoloEndStates::None);
            see();
            Restart(FridayMorning.AddHours(1));
            ASSERT_TRUE(Manager().IsParticipating()) << "the climb is back";
            ASSERT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::None);
        } else {
            see();
            if (road == Road::AnotherDevicesCopy) Saved().ProcessServerSnapshot(neverShown);
            if (road == Road::TheOtherDeviceKept) Saved().TakeServerSnapshotWhole(neverShown);
            Restart(FridayMorning.AddHours(1));
        }
        EXPECT_TRUE(Manager().HasOnboardingPopupBeenShown());
        EXPECT_TRUE(Manager().HasFirstTimeProgressionAnimationBeenShown());
        TakeWarnings();
    }
}

// A climb set aside comes back at a join tapped once the clock, moved while the game runs, has come to its window. Past
// the most climbs kept aside, the earliest window's goes with its one end, and the others stay to come back.
TEST_F(RaceSoloManagerTest, AClimbSetAsideComesBackAtAJoinInItsWindowAndPastTheMostKeptTheEarliestEnds) {
    const DateTime ahead = FridayMorning.AddDays(364);
    Restart(ahead);
    Join();
    Win(3);
    ClaimWhatIsDue();
    Restart(FridayMorning.AddDays(-1));
    ASSERT_FALSE(Manager().IsParticipating());
    Clock::Set(ahead.AddHours(1));
    RunFrames();
    ASSERT_TRUE(Manager().CanPlayerJoin());
    Manager().Join();
    ASSERT_TRUE(Manager().IsParticipating());
    EXPECT_EQ(Manager().CurrentEntry()->StartTimeUtc(), DateTime::Utc(2027, 3, 5, 8, 0));
    EXPECT_EQ(Manager().CurrentEntryScore(), 3) << "the climb set aside, not a new one";
    EXPECT_THAT(Saved().ClimbsSetAside, IsEmpty());

    NewPlayer();
    TrackedEvents events;
    std::vector<DateTime> windows;
    // Latest first: a clock past a window brings its climb back.
    for (int week = 5; week >= 1; --week) {
        Restart(ahead.AddDays(7 * week));
        Join();
        windows.push_back(Manager().CurrentEntry()->StartTimeUtc());
        Restart(FridayMorning.AddHours(1));
        ASSERT_FALSE(Manager().IsParticipating());
    }
    ASSERT_THAT(Saved().ClimbsSetAside, testing::SizeIs(4));
    EXPECT_EQ(Saved().ClimbsSetAside.front().Entry->StartTimeUtc(), windows[3]);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), fmt::format("drill_up_{}_stage_1", windows[4].ToString("yyyy-MM-dd")));
    TakeWarnings();
}

// A copy that comes down while a climb is set aside settles it once. The services' copy of that climb itself, from
// before it was set aside, brings back no second climb of its window; another device's climb of the window, played
// through, lets it go with its end; and the other device's progress kept at a conflict lets it go with its end, its
// chests to be had again on that progress.
TEST_F(RaceSoloManagerTest, ACopyThatComesDownWhileAClimbIsSetAsideSettlesItOnce) {
    const DateTime ahead = FridayMorning.AddDays(364);
    const auto claimAll = [] {
        std::vector<RewardSettings> rewards;
        EXPECT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
        return rewards.size();
    };
    const auto copy = [] { return Saved().CreateServerSnapshot()->Dump(); };
    // Another device's climb of the window joined ahead, an hour after this one's, with its first chest claimed.
    Restart(ahead.AddHours(1));
    Join();
    Win(2);
    ASSERT_EQ(claimAll(), 1u);
    Manager().Leave();
    const std::string anotherClimbOfTheWindow = copy();
    NewPlayer();
    const std::string nothing = copy();

    enum class Road { ItsOwnCopy, ItsOwnCopyInItsWindow, AnotherClimbOfTheWindow, TheOtherDeviceKept };
    struct Row {
        const char* Name;
        Road Way;
        bool ComesBack;
        /// The chests that a climb of the window holds claimed, where one can be joined there afterwards.
        std::optional<std::vector<int>> JoinedAfterwardsClaims;
    };
    for (const auto& [name, road, comesBack, joinedAfterwards] :
         {Row{"its own copy", Road::ItsOwnCopy, true, std::nullopt},
          // The clock has come to its window meanwhile, while the game runs.
          Row{"its own copy in its window", Road::ItsOwnCopyInItsWindow, true, std::nullopt},
          Row{"another climb of the window", Road::AnotherClimbOfTheWindow, false, std::nullopt},
          Row{"the other device's progress kept", Road::TheOtherDeviceKept, false, std::vector<int>{}}}) {
        SCOPED_TRACE(name);
        NewPlayer();
        Restart(ahead);
        Join();
        Win(4);
        ASSERT_EQ(claimAll(), 2u);
        const DateTime window = Manager().CurrentEntry()->StartTimeUtc();
        const std::string itsOwnCopy = copy();
        TrackedEvents events;

        Restart(FridayMorning.AddHours(1));
        ASSERT_FALSE(Manager().IsParticipating());
        if (road == Road::ItsOwnCopy) Saved().ProcessServerSnapshot(itsOwnCopy);
        if (road == Road::AnotherClimbOfTheWindow) Saved().ProcessServerSnapshot(anotherClimbOfTheWindow);
        if (road == Road::TheOtherDeviceKept) Saved().TakeServerSnapshotWhole(nothing);
        if (road == Road::ItsOwnCopyInItsWindow) {
            Clock::Set(ahead.AddHours(1));
            Saved().ProcessServerSnapshot(itsOwnCopy);
        } else {
            Restart(FridayMorning.AddHours(2));
            EXPECT_FALSE(Manager().IsParticipating());
            EXPECT_THAT(Saved().ClimbsSetAside, testing::SizeIs(road == Road::TheOtherDeviceKept ? 0 : 1));
        }

        Restart(ahead.AddHours(2));
        EXPECT_EQ(Manager().IsParticipating(), comesBack);
        if (comesBack) {
            EXPECT_EQ(Manager().CurrentEntryScore(), 4);
            EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), ElementsAre(0, 1));
        }
        EXPECT_EQ(Manager().CanPlayerJoin(), joinedAfterwards.has_value());
        if (joinedAfterwards) {
            Manager().Join();
            EXPECT_EQ(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), *joinedAfterwards);
        } else if (!comesBack) {
            EXPECT_THAT(Saved().ChestsPaid, ElementsAre(PaidInWindow{.Window = window, .Ids = {0, 1}}))
                << "another device's chest and this one's stand paid";
        }
        EXPECT_THAT(Saved().ClimbsSetAside, IsEmpty());
        Restart(ahead.AddDays(4));
        Restart(ahead.AddDays(4).AddHours(1));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        std::set<EventId> endsOfTheClimb;
        for (size_t i = 0; i < ended.size(); ++i)
            if (ended[i]["players_score"].AsInt() == 4) endsOfTheClimb.insert(events.Ids("live_ops_event_ended")[i]);
        EXPECT_EQ(endsOfTheClimb.size(), 1u) << "the climb set aside ends once";
        TakeWarnings();
    }
}

// A copy from another device may bring a running climb of a window that has a climb set aside here already. A start
// before that window keeps the one set aside and ends the other with its record.
TEST_F(RaceSoloManagerTest, ASecondClimbOfAWindowWithOneSetAsideEndsWithItsRecord) {
    const DateTime ahead = FridayMorning.AddDays(364);
    Restart(ahead.AddHours(1));
    Join();
    Win(1);
    const std::string anotherRunningClimb = Saved().CreateServerSnapshot()->Dump();
    NewPlayer();
    Restart(ahead);
    Join();
    Win(4);
    ClaimWhatIsDue();
    const DateTime window = Manager().CurrentEntry()->StartTimeUtc();
    TrackedEvents events;
    Restart(FridayMorning.AddHours(1));
    ASSERT_THAT(Saved().ClimbsSetAside, testing::SizeIs(1));

    Saved().ProcessServerSnapshot(anotherRunningClimb);
    Restart(FridayMorning.AddHours(2));
    EXPECT_FALSE(Manager().IsParticipating());
    ASSERT_THAT(Saved().ClimbsSetAside, testing::SizeIs(1));
    EXPECT_EQ(Saved().ClimbsSetAside[0].Entry->Score(), 4) << "the climb set aside stays";
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    std::vector<std::pair<std::string, int>> ends;
    for (const Json& ended : events.Take("live_ops_event_ended"))
        ends.emplace_back(ended["event_id"].AsString(), ended["players_score"].AsInt());
    EXPECT_THAT(ends, ElementsAre(Pair(RaceSoloManager::EventIdOf(window), 1))) << "the other climb ends";
    TakeWarnings();
}

TEST_F(RaceSoloManagerTest, AClimbJoinedOnTheRightClockIsNotTakenBackWhenItEndsEmpty) {
    Join();
    ASSERT_FALSE(Manager().CurrentEntry()->JoinedAfterItsEnd);
    Restart(DateTime::Utc(2026, 3, 9, 10, 0));
    EXPECT_TRUE(Manager().IsParticipating());
    EXPECT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
}

TEST_F(RaceSoloManagerTest, AnUnreadableLadderKeepsTheRaceOffForTheSceneAndLetsTheHomeChecksGoOn) {
    RaceSoloTunables::Remote::DifficultyVariationAndRewards().SetValue("[1, {\"a\": null}]");
    Start();
    EXPECT_FALSE(Manager().IsInitialized());
    EXPECT_TRUE(Manager().IsOffForThisScene());
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Error while caching config parameters")));
    // The home check neither waits for ever nor throws.
    Manager().OnSceneLoaded();
    Await(RaceSoloManager::CheckDrillUpAsync(), 10);
    TakeErrors();

    RaceSoloTunables::Remote::DifficultyVariationAndRewards().SetValue("{\"LevelBracketConfigs\": []}");
    Reload();
    ASSERT_TRUE(Manager().IsInitialized()) << "the next scene load tries again";
    Manager().Join();
    EXPECT_EQ(Manager().CurrentEntryCheckpointsCount(), 10) << "a ladder of nothing gives the built-in one";
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("cannot be climbed")));
}

TEST_F(RaceSoloManagerTest, TheOnboardingIsNotAskedForWhileTheSoloEventScreenIsOpen) {
    MountFiles({{"config/screen_directory.json",
                 R"({"entries": [{"ID": "soloEventScreen",
                                  "AddressableObject": {"use": "kit/popup", "StandInForTheSoloEventScreen": {}}}]})"}});
    UIProxy::Initialize(Spawn(R"({"use": "screens/common/screen_manager"})")->Get<UIScreenManager>());
    Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
    ConnectivityManager::Instance()->StopConnectionCheck();
    ConnectivityManager::Instance()->ToggleConnectivity(true, "test");
    Start();
    Await(RaceSoloManager::CheckDrillUpAsync(), 10);
    ASSERT_TRUE(Manager().IsParticipating()) << "the first home visit of a window joins by itself";
    ASSERT_TRUE(Await(UIProxy::OpenScreenByIdAsync("soloEventScreen")));
    TakeWarnings();

    Await(Manager().CheckScreensToOpen(), 10);
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("because Start Game or Solo Event screen is open")));
    EXPECT_FALSE(Manager().HasOnboardingPopupBeenShown()) << "so the next home visit asks again";
}

// The home check joins the window, and the rules' popup then waits for a turn that the visit's other popups may take
// at every visit until the climb is over. An ended climb asks for its result all the same, and holds Play for it: the
// rules of a race that is over would come too late, and wait for a climb that runs, which the next window joins.
TEST_F(RaceSoloManagerTest, AClimbThatEndedBeforeItsRulesEverShowedAsksForItsResultAndTheNextWindowJoinsAnother) {
    RaceSoloTunables::Remote::AutomaticReward().SetValue(true);
    RaceSoloTunables::Remote::AutomaticRewardGamesRequired().SetValue(1);
    Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
    ConnectivityManager::Instance()->StopConnectionCheck();
    ConnectivityManager::Instance()->ToggleConnectivity(true, "test");
    const auto popups = std::make_shared<AskedPopups>();
    IPopupManager::Instance = popups;
    using Asked = std::pair<std::vector<TriggerType>, bool>;
    // What a home visit asks for, and whether Play waits for it.
    const auto visit = [&] {
        popups->Clear();
        Await(RaceSoloManager::CheckDrillUpAsync(), 10);
        const bool held = Manager().WillDisplaySoloRacePopup();
        Await(Manager().CheckScreensToOpen(), 10);
        return Asked(popups->TypesFrom(TriggerSource::DrillUp), held);
    };
    const Asked rules{{TriggerType::EventStart}, true};
    const Asked result{{TriggerType::UnclaimedRewards}, true};
    const Asked nothing{{}, false};
    struct Case {
        const char* Name;
        /// Ends the climb joined on the Friday morning, its rules never shown, and plays what its result waits for.
        std::function<void()> End;
        std::vector<RewardSettings> Chests;
    };
    const Case cases[] = {
        {"timed out",
         [&] {
             Win(3);
             EXPECT_EQ(visit(), rules) << "a running climb's rules come before its chests";
             Restart(DateTime::Utc(2026, 3, 9, 10, 0));
             ASSERT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::TimedOut);
             EXPECT_EQ(visit(), nothing) << "its result waits for a level played after the end";
             Manager().OnLevelWon();
         },
         {{.Type = RewardType::UnlimitedLives, .Quantity = 15}}},
        {"won",
         [&] {
             Win(40);
             ASSERT_EQ(Manager().CurrentEntryEndState(), RaceSoloEndStates::Won);
         },
         {}},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Name);
        NewPlayer();
        TrackedEvents events;
        Start();
        EXPECT_EQ(visit(), rules) << "the first visit of the window joins, and asks for the rules";
        ASSERT_TRUE(Manager().IsParticipating());
        row.End();
        ASSERT_FALSE(Manager().HasOnboardingPopupBeenShown());
        ASSERT_TRUE(Manager().CurrentEntryIsRewardAvailable());

        EXPECT_EQ(visit(), result);
        // Its screen's claim, and its close.
        const int chests = Manager().CurrentEntryAvailableRewardsCount();
        std::vector<RewardSettings> rewards;
        ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
        Manager().OnProgressionScreenShown();
        if (!row.Chests.empty()) EXPECT_EQ(rewards, row.Chests);
        EXPECT_THAT(Manager().CurrentEntryCheckpointRewardsClaimedIndices(), testing::SizeIs(chests));
        EXPECT_EQ(visit(), nothing) << "paid, it asks for nothing more";
        ASSERT_TRUE(Manager().TryClaimAllAvailableRewards(rewards));
        EXPECT_THAT(rewards, testing::IsEmpty()) << "each chest pays once";

        Restart(DateTime::Utc(2026, 3, 13, 9, 0));
        EXPECT_EQ(visit(), rules) << "the next window joins a new climb, and its rules come now";
        EXPECT_TRUE(Manager().IsParticipating());
        EXPECT_EQ(Manager().EventEntriesCount(), 2);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_EQ(events.Take("live_ops_event_ended").size(), 1u) << "the ended climb is reported once";
        TakeWarnings();
    }
    IPopupManager::Destroy();
}

// The climb's state waits for the services' copy of its lost file: the first chest is paid once in all, whether it was
// paid before the loss (the copy holds it claimed, and the state made in its place takes no join of the window until
// the copy has come), reached only after the loss (the copy's climb reaches it again), or paid on a state that was read
// with a number put back within its bounds, which waits for the copy too but keeps its climb (the copy's climb, short
// of that claim, has it claimed).
TEST_F(RaceSoloManagerTest, AClimbLostFromItsFilePaysEachChestOnceWhenTheServicesCopyComes) {
    enum class Road { PaidBeforeTheLoss, ReachedAfterTheLoss, PaidOnAKeptState };
    const std::pair<Road, const char*> roads[] = {{Road::PaidBeforeTheLoss, "paid before the loss"},
                                                  {Road::ReachedAfterTheLoss, "reached after the loss"},
                                                  {Road::PaidOnAKeptState, "paid on a state kept while it waits"}};
    for (const auto& [road, name] : roads) {
        SCOPED_TRACE(name);
        NewPlayer();
        int paid = 0;
        const auto claimFirst = [&paid] {
            std::vector<RewardSettings> rewards;
            if (Manager().IsParticipating() && Manager().CurrentEntryAvailableRewardsCount() > 0 &&
                Manager().TryClaimRewardsForCheckpoint(0, rewards))
                ++paid;
        };
        Join();
        if (road == Road::PaidBeforeTheLoss) {
            Win(4);
            claimFirst();
            ASSERT_EQ(paid, 1);
        }
        const std::string theirs = Saved().CreateServerSnapshot()->Dump();
        if (road == Road::PaidOnAKeptState) {
            Player().AwaitServicesCopy("RaceSolo", Clock::UtcNow());
        } else {
            Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
            Manager().GetNode()->Destroy();
            RunFrames();
            PfdSaveGame::Close();
            Files::Write(SaveFolder() / "RaceSoloEventState.save", R"({"State)");
            OpenSave();
            ASSERT_TRUE(Player().AwaitsServicesCopySince("RaceSolo"));
            Prefab<>(std::string("prefabs/RaceSoloManager")).Instantiate();
            Start();
            EXPECT_FALSE(Manager().CanPlayerJoin()) << "while it waits";
            if (Manager().CanPlayerJoin()) Manager().Join();
        }
        Win(4);
        claimFirst();

        // The exchange takes the copy, and lets the mark go.
        Saved().ProcessServerSnapshot(theirs);
        Player().StopAwaitingServicesCopy("RaceSolo");
        Reload();
        ASSERT_TRUE(Manager().IsParticipating());
        Win(4);
        claimFirst();
        EXPECT_EQ(paid, 1);
    }
    TakeErrors();
    TakeWarnings();
}

TEST_F(RaceSoloManagerTest, TheLossWarningComesSoonerTheNearerTheNextChamberIs) {
    struct Case {
        int Score;
        int NextCheckpoint;
        int Order;
    };
    const Case cases[] = {{3, 4, 40}, {5, 8, 80}, {13, 16, 80}, {12, 16, 120}, {40, 0, 40}};
    const Ref<UIRaceSoloLossWarningPopup> popup =
        Spawn(R"({ "use": "screens/racesolo/loss_warning" })")->Get<UIRaceSoloLossWarningPopup>();
    for (const auto& [score, next, order] : cases) {
        popup->BindViewModel(std::make_shared<DebugRaceSoloEndOfLevelScreenViewModel>(true, 1, score, next));
        EXPECT_EQ(popup->GetOrderIndex(), order) << score;
        EXPECT_TRUE(popup->CanOpen());
    }
    popup->BindViewModel(std::make_shared<DebugRaceSoloEndOfLevelScreenViewModel>(true, 0, 3, 4));
    EXPECT_FALSE(popup->CanOpen()) << "nothing to lose";
    popup->BindViewModel(std::make_shared<DebugRaceSoloEndOfLevelScreenViewModel>(false, 2, 3, 4));
    EXPECT_FALSE(popup->CanOpen()) << "no race";
}

/// The running race opened at 08:00, before now: its start is no longer ahead, and the reminder is for the next one.
TEST_F(RaceSoloManagerTest, RemindersComeTwoHoursIntoTheNextRaceAndForARunnerADayBeforeAndAtTheEnd) {
    const auto proposed = [] {
        std::vector<Notification> notifications;
        EventsNotificationProcessor().GenerateNotifications(notifications);
        std::vector<std::pair<std::string, DateTime>> proposals;
        for (const Notification& notification : notifications)
            proposals.emplace_back(notification.Id, notification.ScheduledTime);
        return proposals;
    };
    Start();
    EXPECT_THAT(proposed(), ElementsAre(Pair("drill_up_start", DateTime::Utc(2026, 3, 13, 10, 0))));
    Manager().Join();
    EXPECT_THAT(proposed(), ElementsAre(Pair("drill_up_start", DateTime::Utc(2026, 3, 13, 10, 0)),
                                        Pair("drill_up_ending", DateTime::Utc(2026, 3, 8, 8, 0)),
                                        Pair("drill_up_ended", DateTime::Utc(2026, 3, 9, 8, 0))))
        << "a runner also hears of this race's end";
}

TEST_F(RaceSoloManagerTest, TestersBringTheEndNearerButNeverIntoThePast) {
    Join();
    const DateTime end = Manager().CurrentEntryEndTimeUtc();
    Manager().DebugBringEndNearer(TimeSpan::FromHours(6));
    EXPECT_EQ(Manager().CurrentEntryEndTimeUtc(), end - TimeSpan::FromHours(6));
    Manager().DebugBringEndNearer(TimeSpan::FromDays(30));
    EXPECT_EQ(Manager().CurrentEntryEndTimeUtc(), Clock::UtcNow());
}

} // namespace
} // namespace pitfold
