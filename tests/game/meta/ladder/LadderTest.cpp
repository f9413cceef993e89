#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "game/meta/ladder/LadderAnalyticsHandler.h"
#include "game/meta/ladder/LadderConfig.h"
#include "game/meta/ladder/LadderEventState.h"
#include "game/meta/ladder/LadderManager.h"
#include "game/meta/ladder/LadderTunables.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

/// Monday 4 January 2027.
DateTime Monday(int dayOffset, int hour, int minute = 0) {
    return DateTime::Utc(2027, 1, 4 + dayOffset, hour, minute);
}

TEST(LadderConfigTest, UndoesEscapesAsARegularExpressionWould) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({\"a\": 1})", R"({"a": 1})"},
        {R"(line\nnext\ttab)", "line\nnext\ttab"},
        {R"(\u00e9\x41)", "\xc3\xa9"
                          "A"},
        {R"(a\\b)", R"(a\b)"},
        {R"(ends with \)", R"(ends with \)"},
        {R"(\uZZ)", "uZZ"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(LadderConfig::Unescape(text), plain) << text;
}

class LadderTest : public SavedGameTest {
protected:
    LadderTest() {
        Clock::Set(Monday(2, 10));
        Player().SetLevel(10);
    }

    LadderEventState& State() { return PfdSaveGame::Get<LadderEventState>(); }

    /// A new player at level 10, with no saved ladder.
    void NewPlayer() {
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
        OpenSave();
        Player().SetLevel(10);
    }

    std::unique_ptr<LadderManager> Start() {
        auto manager = std::make_unique<LadderManager>();
        manager->Initialize();
        return manager;
    }

    /// Pours what is collected at home, as the ladder's home check does, without the animations.
    static void VisitHome(LadderManager& manager) { Await(manager.ExecuteHomeAnimation()); }
};

TEST_F(LadderTest, AReadableLayoutGivesBothLaddersAndABrokenOneKeepsTheLadderOff) {
    const auto manager = Start();
    EXPECT_EQ(manager->CurrentLadderData().ladderSteps.size(), 25u) << "Wednesday runs the early-week ladder";
    EXPECT_EQ(manager->EndLadderDateTime(), Monday(4, 8));

    const char* broken[] = {"{", "[1]", R"({"ladder4Days": {"ladderSteps": []}, "ladder3Days": {"ladderSteps": []}})",
                            R"({"ladder4Days": {"ladderSteps": [{"numberOfItemsToGet": 0}]}})"};
    for (const char* text : broken) {
        LadderTunables::Remote::Infos().SetValue(text);
        EXPECT_THROW(Start(), std::exception) << text;
    }
}

TEST_F(LadderTest, TheWeekSplitsAtFridayAndMondayEightOClock) {
    struct Case {
        DateTime now;
        int ladder;
        DateTime end;
    };
    const Case cases[] = {
        {Monday(2, 10), 1, Monday(4, 8)}, {Monday(4, 7, 59), 1, Monday(4, 8)}, {Monday(4, 8), 2, Monday(7, 8)},
        {Monday(6, 12), 2, Monday(7, 8)}, {Monday(0, 7), 2, Monday(0, 8)},     {Monday(0, 8), 1, Monday(4, 8)},
    };
    for (const Case& c : cases) {
        const int ladder = LadderManager::GetLadderIndex(c.now);
        EXPECT_EQ(ladder, c.ladder) << c.now.ToIso();
        EXPECT_EQ(LadderManager::LadderEndDateTime(ladder, c.now, DateTime()), c.end) << c.now.ToIso();
    }
}

TEST_F(LadderTest, TwelveItemsPayTheFirstTwoStepsAndLeaveFourOfTen) {
    const auto manager = Start();
    const int coins = Player().Coins();
    LadderManager::SetCollectedSpecialItems(12);
    EXPECT_TRUE(manager->HasReward()) << "Play waits for the reward";

    VisitHome(*manager);
    EXPECT_EQ(State().LadderCurrentRewardIndex, 2);
    EXPECT_EQ(manager->CurrentItemsProgress(), 4);
    EXPECT_EQ(manager->CurrentSpecialNumberOfItemsToGet(), 10);
    EXPECT_EQ(State().LadderCurrentItemsProgress, 4);
    EXPECT_EQ(LadderManager::GetCollectedSpecialItems(), 0);
    EXPECT_EQ(Player().Coins() - coins, 200);
    EXPECT_GT(Player().UnlimitedLivesTimer, Monday(2, 10).AddMinutes(14));
    EXPECT_FALSE(manager->HasReward());
}

TEST_F(LadderTest, AStepFilledWhenTheGameClosesIsPaidAtTheNextStart) {
    {
        const auto manager = Start();
        manager->SetCurrentItemsProgressDirect(2);
        // The home check has poured the last item, and the game closes before the reward is paid.
        manager->SetCurrentItemsProgressDirect(3);
        LadderManager::SetCollectedSpecialItems(0);
    }
    const auto manager = Start();
    EXPECT_TRUE(manager->HasReward());
    VisitHome(*manager);
    EXPECT_EQ(State().LadderCurrentRewardIndex, 1);
    EXPECT_EQ(manager->CurrentItemsProgress(), 0);
    EXPECT_EQ(State().LadderCurrentItemsProgress, 0);
    EXPECT_GT(Player().UnlimitedLivesTimer, Monday(2, 10).AddMinutes(14)) << "the first step pays 15 minutes of lives";
    EXPECT_FALSE(manager->HasReward());
}

TEST_F(LadderTest, ALostOrQuitLevelsItemsAddNothing) {
    const auto manager = Start();
    for (int i = 0; i < 4; ++i)
        manager->CollectItem();
    LadderManager::SetPendingItemsProgress(2);
    LadderManager::DropCollectedItems();
    VisitHome(*manager);
    EXPECT_EQ(manager->CurrentItemsProgress(), 0);
    EXPECT_EQ(State().LadderCurrentRewardIndex, 0);
}

TEST_F(LadderTest, AnEndedLadderIsResetOnceAndTheNextStartsWithTheNextItem) {
    {
        const auto manager = Start();
        LadderManager::SetCollectedSpecialItems(3);
        VisitHome(*manager);
        ASSERT_EQ(State().LadderCurrentRewardIndex, 1);
    }
    Clock::Set(Monday(16, 9));
    const auto manager = Start();
    EXPECT_EQ(State().LadderCurrentRewardIndex, 0);
    EXPECT_EQ(State().NumberOfLaddersJoined, 1) << "two weeks away end one ladder";
    EXPECT_EQ(State().LastLadder, 1);
    EXPECT_EQ(manager->EndLadderDateTime(), Monday(18, 8));
    EXPECT_TRUE(State().LastLadderEndTime);
}

// A start with the clock a year ahead finds the week's ladder over and begins another. Once the clock is right again
// the week's ladder goes on where it was, paying none of its steps again, and forward again the other one does. Each
// ladder sends one start and, once another has taken its place, one end record, however often they change places.
TEST_F(LadderTest, AStartWithTheClockAheadEndsNoLadderForGood) {
    TrackedEvents events;
    {
        const auto manager = Start();
        LadderManager::SetCollectedSpecialItems(12);
        VisitHome(*manager);
        ASSERT_EQ(State().LadderCurrentRewardIndex, 2);
    }
    const int coins = Player().Coins();
    const DateTime end = Monday(4, 8);
    const DateTime aYearAhead = Monday(2, 10).AddDays(364);

    Clock::Set(aYearAhead);
    {
        const auto manager = Start();
        EXPECT_EQ(State().LadderCurrentRewardIndex, 0) << "a year ahead";
        LadderManager::SetCollectedSpecialItems(3);
        VisitHome(*manager);
        ASSERT_EQ(State().LadderCurrentRewardIndex, 1);
    }
    for (const int hour : {11, 12}) {
        Clock::Set(Monday(2, hour));
        const auto manager = Start();
        EXPECT_EQ(manager->EndLadderDateTime(), end) << hour;
        EXPECT_EQ(State().LadderCurrentRewardIndex, 2) << hour;
        EXPECT_EQ(manager->CurrentItemsProgress(), 4) << hour;
        VisitHome(*manager);
        EXPECT_FALSE(manager->HasReward()) << hour;
        EXPECT_EQ(LadderAnalyticsHandler::EventId(), "treasure_hunt_2027-01-08_attempt_1")
            << "its records' id, " << hour;

        Clock::Set(aYearAhead.AddHours(hour));
        const auto ahead = Start();
        EXPECT_EQ(State().LadderCurrentRewardIndex, 1) << "the ladder begun a year ahead, at " << hour;
    }
    EXPECT_EQ(State().NumberOfLaddersJoined, 1);

    Clock::Set(Monday(2, 13));
    Start();
    Clock::Set(Monday(9, 9));
    const auto manager = Start();
    EXPECT_EQ(State().LadderCurrentRewardIndex, 0) << "the next week's ladder, once the week's is really over";
    EXPECT_EQ(Player().Coins(), coins) << "no step paid twice; the one begun a year ahead paid lives";
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));

    const auto ids = [&](const std::string& name) {
        std::vector<std::string> list;
        for (const Json& record : events.Take(name))
            list.push_back(record["event_id"].AsString());
        return list;
    };
    EXPECT_THAT(ids("live_ops_event_started"),
                ElementsAre("treasure_hunt_2027-01-08_attempt_1", "treasure_hunt_2028-01-07_attempt_2",
                            "treasure_hunt_2027-01-15_attempt_2"));
    EXPECT_THAT(ids("live_ops_event_ended"),
                ElementsAre("treasure_hunt_2027-01-08_attempt_1", "treasure_hunt_2028-01-07_attempt_2"));
}

// The week's early ladder, two steps paid, is over on the right clock on Friday morning and the late one begins. A
// clock set back into the early ladder's days after that takes nothing back: the late ladder goes on, and the early
// one pays no step past its end, whatever starts follow, a kill among them.
TEST_F(LadderTest, ALadderThatTheRightClockFoundOverIsNotTakenUpAgainByAClockSetBackIntoItsDays) {
    const struct {
        const char* Name;
        DateTime Found;
        std::vector<std::pair<DateTime, bool>> Starts;
    } cases[] = {
        {"back a day, then forward",
         Monday(4, 9),
         {{Monday(3, 9), true}, {Monday(3, 10), false}, {Monday(4, 10), false}}},
        {"back a week, then forward",
         Monday(9, 9),
         {{Monday(2, 9), false}, {Monday(9, 10), true}, {Monday(2, 10), false}}},
        {"a year ahead, then back",
         Monday(4, 9),
         {{Monday(4, 9).AddDays(365), false}, {Monday(3, 9), true}, {Monday(4, 10), false}}},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        NewPlayer();
        Clock::Set(Monday(2, 10));
        TrackedEvents events;
        {
            const auto manager = Start();
            LadderManager::SetCollectedSpecialItems(12);
            VisitHome(*manager);
            ASSERT_EQ(State().LadderCurrentRewardIndex, 2);
        }
        Clock::Set(row.Found);
        {
            const auto manager = Start();
            ASSERT_EQ(State().LadderCurrentRewardIndex, 0) << "the ladder after it";
        }
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        for (const auto& [now, afterAKill] : row.Starts) {
            SCOPED_TRACE(now.ToString() + (afterAKill ? " after a kill" : ""));
            // A kill loses what the start before wrote after its own start.
            if (!afterAKill) Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
            OpenSave();
            Clock::Set(now);
            const auto manager = Start();
            EXPECT_NE(manager->EndLadderDateTime(), Monday(4, 8)) << "the early ladder is not taken up again";
            EXPECT_NE(LadderAnalyticsHandler::EventId(), "treasure_hunt_2027-01-08_attempt_1");
            LadderManager::SetCollectedSpecialItems(12);
            VisitHome(*manager);
            LadderManager::SetCollectedSpecialItems(0);
            EXPECT_FALSE(State().OtherLadder && State().OtherLadder->EndDateTime == Monday(4, 8) &&
                         State().OtherLadder->CurrentRewardIndex != 2)
                << "the early ladder stays as it was over";
        }
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        std::vector<std::string> ended;
        for (const Json& record : events.Take("live_ops_event_ended"))
            ended.push_back(record["event_id"].AsString());
        EXPECT_EQ(std::ranges::count(ended, "treasure_hunt_2027-01-08_attempt_1"), 1) << "the early ladder ends once";
    }
}

// A ladder begun a year ahead with no ladder kept that the right clock takes up (a first ladder, or one whose days the
// clock has passed) gives way on the right clock as one that ended: this week's ladder runs with its own end, and the
// ladder of the year ahead sends its one end record. Ahead again, that ladder goes on where it was, paying no step
// twice. A clock only two weeks ahead is the right clock's, and its ladder stays.
TEST_F(LadderTest, ALadderBegunAYearAheadWithNothingKeptGivesWayOnTheRightClock) {
    const struct {
        const char* Name;
        bool RightLadderFirst;
        DateTime Ahead;
        DateTime RightClock;
        bool GivesWay;
    } cases[] = {
        {"a first ladder", false, Monday(2, 10).AddDays(364), Monday(2, 11), true},
        {"past the kept ladder's days", true, Monday(2, 10).AddDays(364), Monday(4, 10), true},
        {"two weeks ahead", false, Monday(16, 10), Monday(2, 11), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        NewPlayer();
        TrackedEvents events;
        if (row.RightLadderFirst) {
            Clock::Set(Monday(2, 10));
            Start();
        }
        Clock::Set(row.Ahead);
        const DateTime aheadEnd =
            LadderManager::LadderEndDateTime(LadderManager::GetLadderIndex(row.Ahead), row.Ahead, {});
        {
            const auto manager = Start();
            LadderManager::SetCollectedSpecialItems(3);
            VisitHome(*manager);
            ASSERT_EQ(State().LadderCurrentRewardIndex, 1);
        }
        const int coins = Player().Coins();
        const DateTime lives = Player().UnlimitedLivesTimer;
        Clock::Set(row.RightClock);
        {
            const auto manager = Start();
            const DateTime windowEnd =
                LadderManager::LadderEndDateTime(LadderManager::GetLadderIndex(row.RightClock), row.RightClock, {});
            EXPECT_EQ(manager->EndLadderDateTime(), row.GivesWay ? windowEnd : aheadEnd);
            EXPECT_EQ(State().LadderCurrentRewardIndex, row.GivesWay ? 0 : 1);
        }
        Clock::Set(row.Ahead.AddHours(1));
        {
            const auto manager = Start();
            EXPECT_EQ(manager->EndLadderDateTime(), aheadEnd) << "the ladder of the year ahead again";
            EXPECT_EQ(State().LadderCurrentRewardIndex, 1);
            EXPECT_FALSE(manager->HasReward());
        }
        EXPECT_EQ(Player().Coins(), coins);
        EXPECT_EQ(Player().UnlimitedLivesTimer, lives) << "no step paid again";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        std::vector<std::string> ended;
        for (const Json& record : events.Take("live_ops_event_ended"))
            ended.push_back(record["event_id"].AsString());
        const std::string aheadId = "treasure_hunt_" + aheadEnd.ToString("yyyy-MM-dd");
        EXPECT_EQ(std::ranges::count_if(ended, [&](const std::string& id) { return id.starts_with(aheadId); }),
                  row.GivesWay ? 1 : 0)
            << "the ladder of the year ahead ends once";
    }
}

// A ladder begun a year ahead pays its first step there and gives way on the right clock, where the week's ladder pays
// its own first step; the weeks after set that one aside in turn. When the clock comes to the days of the ladder begun
// ahead again, their ladder starts past the step paid there, and its next step pays.
TEST_F(LadderTest, TheDaysOfALadderBegunAheadPayNoStepTwiceWhenTheClockComesToThemAgain) {
    NewPlayer();
    const DateTime ahead = Monday(2, 10).AddDays(364);
    const DateTime aheadEnd = LadderManager::LadderEndDateTime(LadderManager::GetLadderIndex(ahead), ahead, {});
    const DateTime rightEnd = Monday(4, 8);
    const auto payAStep = [this](DateTime now) {
        Clock::Set(now);
        const auto manager = Start();
        const int before = State().LadderCurrentRewardIndex;
        LadderManager::SetCollectedSpecialItems(manager->CurrentSpecialNumberOfItemsToGet());
        VisitHome(*manager);
        EXPECT_EQ(State().LadderCurrentRewardIndex, before + 1);
    };
    payAStep(ahead);
    payAStep(Monday(2, 11));
    ASSERT_EQ(State().LadderEndDateTime, rightEnd);
    Clock::Set(Monday(9, 10));
    Start();

    Clock::Set(ahead.AddHours(1));
    {
        const auto manager = Start();
        ASSERT_EQ(manager->EndLadderDateTime(), aheadEnd);
        EXPECT_EQ(State().LadderCurrentRewardIndex, 1) << "past the step paid there";
        EXPECT_FALSE(manager->HasReward());
    }
    payAStep(ahead.AddHours(2));
    EXPECT_THAT(State().StepsPaid, ElementsAre(PaidInWindow{.Window = rightEnd, .Ids = {0}},
                                               PaidInWindow{.Window = aheadEnd, .Ids = {0, 1}}));
}

// The ladder's file cut after its first step was paid: the ladder that stands in until the services' copy comes starts
// from its first step, which would pay again at the next home visit. No step pays while it waits; the copy brings the
// step paid, and the next one pays once.
TEST_F(LadderTest, ALadderLostFromItsFilePaysNoStepUntilTheServicesCopyComes) {
    NewPlayer();
    {
        const auto manager = Start();
        LadderManager::SetCollectedSpecialItems(manager->CurrentSpecialNumberOfItemsToGet());
        VisitHome(*manager);
    }
    ASSERT_EQ(State().LadderCurrentRewardIndex, 1);
    const std::string theirs = State().CreateServerSnapshot()->Dump();
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    PfdSaveGame::Close();
    Files::Write(SaveFolder() / "LadderEventState.save", R"({"LadderEnd)");
    OpenSave();
    ASSERT_TRUE(Player().AwaitsServicesCopySince("Ladder"));
    const int coins = Player().Coins();
    {
        const auto manager = Start();
        LadderManager::SetCollectedSpecialItems(manager->CurrentSpecialNumberOfItemsToGet());
        VisitHome(*manager);
        EXPECT_EQ(State().LadderCurrentRewardIndex, 0);
        EXPECT_EQ(Player().Coins(), coins) << "the first step, paid before the loss, waits";
    }

    // The exchange takes the copy, and lets the mark go.
    State().ProcessServerSnapshot(theirs);
    Player().StopAwaitingServicesCopy("Ladder");
    const auto manager = Start();
    EXPECT_EQ(State().LadderCurrentRewardIndex, 1);
    LadderManager::SetCollectedSpecialItems(manager->CurrentSpecialNumberOfItemsToGet());
    VisitHome(*manager);
    EXPECT_EQ(State().LadderCurrentRewardIndex, 2) << "the next step pays once";
    TakeErrors();
    TakeWarnings();
}

// The ladder's file cut after its start went: the ladder made in its place is the same ladder, and sends no second
// start while it waits for the services' copy, nor once the copy has come. Where the services hold no copy, nothing
// tells that the start went, and it goes once at the next start.
TEST_F(LadderTest, ALadderLostFromItsFileSendsItsStartOnce) {
    for (const bool copyHeld : {true, false}) {
        SCOPED_TRACE(copyHeld ? "a copy on the services" : "no copy on the services");
        NewPlayer();
        TrackedEvents events;
        const auto startAndSave = [this] {
            Start();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        };
        startAndSave();
        ASSERT_EQ(events.Take("live_ops_event_started").size(), 1u);
        const std::string theirs = State().CreateServerSnapshot()->Dump();
        Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        PfdSaveGame::Close();
        Files::Write(SaveFolder() / "LadderEventState.save", R"({"LadderEnd)");
        OpenSave();
        ASSERT_TRUE(Player().AwaitsServicesCopySince("Ladder"));
        startAndSave();
        startAndSave();
        EXPECT_THAT(events.Take("live_ops_event_started"), IsEmpty()) << "while it waits";

        if (copyHeld) State().ProcessServerSnapshot(theirs);
        Player().StopAwaitingServicesCopy("Ladder");
        startAndSave();
        startAndSave();
        EXPECT_EQ(events.Take("live_ops_event_started").size(), copyHeld ? 0u : 1u);
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
    }
    TakeErrors();
    TakeWarnings();
}

TEST_F(LadderTest, ThePaidLadderDropsWhatComesAfterItsLastStep) {
    LadderTunables::Remote::Infos().SetValue(R"({
        "ladder4Days": {"ladderSteps": [{"numberOfItemsToGet": 2, "rewardInfos": {"Type": "Coin", "Quantity": 5}}]},
        "ladder3Days": {"ladderSteps": [{"numberOfItemsToGet": 2, "rewardInfos": {"Type": "Coin", "Quantity": 5}}]}})");
    const auto manager = Start();
    LadderManager::SetCollectedSpecialItems(7);
    VisitHome(*manager);
    EXPECT_TRUE(manager->HasReachedMaxSteps());
    EXPECT_TRUE(State().IsEverythingUnlocked);
    EXPECT_EQ(LadderManager::GetCollectedSpecialItems(), 0);
    EXPECT_FALSE(manager->HasReward());
}

TEST_F(LadderTest, BelowItsLevelTheLadderNeitherRunsNorAsksForItsHomeStep) {
    Player().SetLevel(8);
    const auto manager = Start();
    EXPECT_FALSE(manager->Initialized());
    LadderManager::SetCollectedSpecialItems(5);
    VisitHome(*manager);
    EXPECT_EQ(State().LadderCurrentRewardIndex, 0);
    EXPECT_FALSE(manager->HasReward());
}

} // namespace
} // namespace pitfold
