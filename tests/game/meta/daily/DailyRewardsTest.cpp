#include "core/data/ValueBounds.h"
#include "core/time/Clock.h"
#include "engine/anim/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/DVR.h"
#include "game/meta/daily/DailyRewardsManager.h"
#include "game/meta/daily/DailyRewardsState.h"
#include "game/meta/daily/DailyRewardsTable.h"
#include "game/meta/daily/DailyRewardsTunables.h"
#include "game/meta/daily/UIDailyRewardsPanel.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

constexpr const char* OneRewardADay = R"({"dailyRewardsDatas": [
  {"rewardInfos": [{"Type": "UnlimitedLives", "Quantity": 15}]}, {"rewardInfos": [{"Type": "Coin", "Quantity": 100}]},
  {"rewardInfos": [{"Type": "Bonus_Chrono", "Quantity": 1}, {"Type": "Coin", "Quantity": 5}]},
  {"rewardInfos": [{"Type": "Coin", "Quantity": 150}]}, {"rewardInfos": [{"Type": "Bonus_Lightning", "Quantity": 1}]},
  {"rewardInfos": [{"Type": "Coin", "Quantity": 200}]}, {"rewardInfos": [{"Type": "Coin", "Quantity": 300}]}]})";

class DailyRewardsTableTest : public EngineTest {};

TEST_F(DailyRewardsTableTest, KeepsTheFeatureOffForATableThatCannotGiveSevenDays) {
    const std::pair<const char*, const char*> broken[] = {
        {"not JSON", "{"},
        {"no days", R"({"dailyRewardsDatas": []})"},
        {"six days", R"({"dailyRewardsDatas": [{"rewardInfos": [{"Type": "Coin", "Quantity": 1}]},
            {"rewardInfos": [{"Type": "Coin", "Quantity": 1}]}, {"rewardInfos": [{"Type": "Coin", "Quantity": 1}]},
            {"rewardInfos": [{"Type": "Coin", "Quantity": 1}]}, {"rewardInfos": [{"Type": "Coin", "Quantity": 1}]},
            {"rewardInfos": [{"Type": "Coin", "Quantity": 1}]}]})"},
        {"an empty day", R"({"dailyRewardsDatas": [{"rewardInfos": []}, {"rewardInfos": []}, {"rewardInfos": []},
            {"rewardInfos": []}, {"rewardInfos": []}, {"rewardInfos": []}, {"rewardInfos": []}]})"},
        {"a list", "[1, 2]"},
    };
    for (const auto& [what, text] : broken)
        EXPECT_FALSE(DailyRewardsTable::Parse(text)) << what;
    TakeErrors();

    const std::optional<DailyRewardsTable> table = DailyRewardsTable::Parse(OneRewardADay);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->DayRewards.size(), 7u);
    EXPECT_EQ(table->DayRewards[2].size(), 2u);
    EXPECT_EQ(table->DayRewards[0][0], (RewardSettings{.Type = RewardType::UnlimitedLives, .Quantity = 15}));
}

class DailyRewardsTest : public SavedGameTest {
protected:
    DailyRewardsTest() {
        DailyRewardsTunables::Remote::Rewards().SetValue(OneRewardADay);
        Player().SetLevel(9);
    }

    DailyRewardsState& State() { return PfdSaveGame::Get<DailyRewardsState>(); }

    std::unique_ptr<DailyRewardsManager> Start() {
        auto manager = std::make_unique<DailyRewardsManager>([this] { return Today; },
                                                             [this] { return DayOfThisDevice.value_or(Today); });
        manager->Init();
        return manager;
    }

    /// Today's day of the cycle, and the days claimed so far, as "3 [12]".
    std::string Shown(const DailyRewardsManager& manager) {
        std::string claimed;
        for (int day = 1; day <= 7; ++day)
            if (manager.IsRewardClaimed(day)) claimed += std::to_string(day);
        return fmt::format("{} [{}]", manager.CurrentDailyRewardDayToClaim(), claimed);
    }

    int Today = 1;
    /// Today as this device counts from its first launch, where a test tells it apart from the calendar's.
    std::optional<int> DayOfThisDevice;
};

TEST_F(DailyRewardsTest, OpensAtLevelTenAndNotOnABrokenTable) {
    Player().SetLevel(8);
    EXPECT_FALSE(Start()->IsEnabled());
    Player().SetLevel(9);
    EXPECT_TRUE(Start()->IsEnabled());

    DailyRewardsTunables::Remote::Rewards().SetValue("{\"dailyRewardsDatas\": 3}");
    const auto manager = Start();
    EXPECT_FALSE(manager->IsEnabled());
    EXPECT_FALSE(TakeErrors().empty());
    EXPECT_EQ(State().CurrentDayToClaim, 1);
}

TEST_F(DailyRewardsTest, AdvancesOneDayAtATimeAndStartsOverAfterAMissedDay) {
    auto manager = Start();
    EXPECT_EQ(Shown(*manager), "1 []");
    manager->ClaimReward(1, nullptr);
    manager->Refresh();
    EXPECT_EQ(Shown(*manager), "1 [1]") << "a second claim waits for the next day";

    Today = 2;
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "2 [1]");
    manager->ClaimReward(2, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 2);

    Today = 4;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "1 []");
    manager->ClaimReward(1, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 1);
    EXPECT_EQ(State().LastDayClaimed, 4);
}

TEST_F(DailyRewardsTest, ADayOnWhichThePlayerCameHoldsTheStreakThoughItsGiftDidNotOpen) {
    auto manager = Start();
    manager->NoteVisit();
    manager->ClaimReward(1, nullptr);
    // Two days on which the player came and the gift did not open, one with the game kept open and one started again.
    Today = 2;
    manager->OnTimer();
    manager->NoteVisit();
    Today = 3;
    manager = Start();
    manager->NoteVisit();
    Today = 4;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "2 [1]") << "the second day waits";
    manager->NoteVisit();
    manager->ClaimReward(2, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 2);

    // Came, then stayed away a day: the streak breaks as before.
    Today = 5;
    manager->OnTimer();
    manager->NoteVisit();
    Today = 7;
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "1 []");
    manager->NoteVisit();
    manager->ClaimReward(1, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 1);

    // Away the day after the claim and back the next: as before too.
    Today = 9;
    manager->OnTimer();
    manager->NoteVisit();
    EXPECT_EQ(Shown(*manager), "1 []");

    // The days that a clock set ahead went through are not days on which the player came, once it is right again.
    manager->ClaimReward(1, nullptr);
    for (Today = 10; Today <= 12; ++Today) {
        manager->OnTimer();
        manager->NoteVisit();
    }
    Today = 10;
    manager = Start();
    Today = 13;
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "1 []") << "days 11 and 12 went by without the player";
}

/// A record lost from its file, with the services' copy still due: nothing is offered on the day the loss was found,
/// which may be that of the last claim; the copy, once here, is read as the cycle. Offline, the next day's gift opens
/// on the fresh record, and its claim makes that record the player's.
TEST_F(DailyRewardsTest, ALostRecordOffersNoGiftOnItsDayUntilTheServicesCopyComes) {
    const DateTime now = Clock::UtcNow();
    Today = DailyRewardsManager::CalendarDayOf(now.ToLocalTime().Date());
    Player().AwaitServicesCopy("DailyRewards", now);
    auto manager = Start();
    const DateTime lives = Player().UnlimitedLivesTimer;
    manager->OnTimer();
    EXPECT_FALSE(manager->CanClaim(1));
    manager->ClaimReward(1, nullptr);
    EXPECT_EQ(Shown(*manager), "1 []");
    EXPECT_EQ(Player().UnlimitedLivesTimer, lives) << "day 1 is not paid again";

    // As the sync takes the services' copy: day 1 claimed today.
    State().LastDayClaimed = Today;
    State().ConsecutiveDaysClaimed = 1;
    State().CanIncrementDailyReward = true;
    State().SetClaimed(1, 1, true);
    ASSERT_TRUE(Player().StopAwaitingServicesCopy("DailyRewards"));
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "1 [1]");
    EXPECT_FALSE(manager->CanClaim(1));
    ++Today;
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "2 [1]");
    const int coins = Player().Coins();
    manager->ClaimReward(2, nullptr);
    EXPECT_EQ(Player().Coins(), coins + 100);

    // Offline for good: held on the day of the loss only.
    manager.reset();
    PfdSaveGame::Instance->Replace(std::make_shared<DailyRewardsState>());
    Player().AwaitServicesCopy("DailyRewards", now.AddDays(1));
    manager = Start();
    EXPECT_FALSE(manager->CanClaim(1));
    ++Today;
    manager->OnTimer();
    ASSERT_TRUE(manager->CanClaim(1));
    manager->ClaimReward(1, nullptr);
    EXPECT_EQ(State().LastDayClaimed, Today);
    EXPECT_FALSE(Player().AwaitingServicesCopy) << "the claim goes up with the record it is in";
}

TEST_F(DailyRewardsTest, PaysEachDayAndBeginsANewWeekAfterTheSeventh) {
    auto manager = Start();
    const int coins = Player().Coins();
    for (int day = 1; day <= 7; ++day, ++Today) {
        manager->OnTimer();
        ASSERT_EQ(manager->CurrentDailyRewardDayToClaim(), day);
        manager->ClaimReward(day, nullptr);
    }
    EXPECT_EQ(Player().Coins(), coins + 100 + 5 + 150 + 200 + 300);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 7);
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "1 []");
    EXPECT_EQ(State().CurrentWeek, 2);
    manager->ClaimReward(1, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 8);
}

TEST_F(DailyRewardsTest, AKillDuringTheSaveOfAClaimKeepsTheCoinsAndTheClaimedDayTogether) {
    std::unique_ptr<DailyRewardsManager> manager;
    int coins = 0;
    const int writes = CutEachWrite(
        [&] {
            Today = 1;
            Player().SetLevel(9);
            manager = Start();
            manager->ClaimReward(1, nullptr);
            Today = 2;
            manager->OnTimer();
            coins = Player().Coins();
        },
        [&] {
            manager->ClaimReward(2, nullptr);
            RunSeconds(1);
        },
        [&](int cut) {
            manager = Start();
            const bool paid = Player().Coins() == coins + 100;
            EXPECT_TRUE(paid || Player().Coins() == coins) << "cut " << cut;
            EXPECT_EQ(manager->IsRewardClaimed(2), paid) << "cut " << cut;
        });
    EXPECT_GE(writes, 3) << "the journal, the player and the daily gift";
}

// The clock may be set back, and put right again, between two starts or while the game is open. Each real day pays
// at most once, and the streak of a player who came every day holds.
TEST_F(DailyRewardsTest, AClockSetBackAndPutRightAgainPaysNoDayTwiceAndKeepsTheStreak) {
    Today = 5;
    auto manager = Start();
    manager->ClaimReward(1, nullptr);
    Today = 6;
    manager->OnTimer();
    manager->ClaimReward(2, nullptr);
    const int coins = Player().Coins();

    Today = 5;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "2 [12]") << "a day back, on the next launch";
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 2);
    EXPECT_EQ(State().LastDayClaimed, 6) << "the day of the last claim is kept";
    Today = 6;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "2 [12]") << "back on the day of the last claim, nothing more opens";
    Today = 7;
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "3 [12]") << "the next real day goes on with the week";
    manager->ClaimReward(3, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 3);

    // With the game open: a week back, and each day on the way forward again.
    for (const int day : {0, 3, 6, 7}) {
        Today = day;
        manager->OnTimer();
        manager->ClaimReward(4, nullptr);
        EXPECT_EQ(Shown(*manager), "3 [123]") << "on day " << day;
    }
    Today = 8;
    manager->OnTimer();
    manager->ClaimReward(4, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 4);

    // A day opened on the next day is not claimed back on the day of the last claim.
    Today = 9;
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "5 [1234]");
    Today = 8;
    manager = Start();
    EXPECT_FALSE(manager->CanClaim(5));
    manager->ClaimReward(5, nullptr);
    EXPECT_EQ(Shown(*manager), "5 [1234]");
    Today = 9;
    manager = Start();
    EXPECT_TRUE(manager->CanClaim(5));
    manager->ClaimReward(5, nullptr);
    EXPECT_EQ(Player().Coins(), coins + 5 + 150) << "each day paid once";
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 5);

    // A year ahead the days between went unclaimed and the week starts over. The claim made there is kept: back on
    // the right day nothing opens until the clock has passed it.
    Today = 9 + 365;
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "1 []") << "a year ahead";
    manager->ClaimReward(1, nullptr);
    for (const int day : {10, 11, 9 + 365}) {
        Today = day;
        manager = Start();
        EXPECT_FALSE(manager->CanClaim(manager->CurrentDailyRewardDayToClaim())) << "on day " << day;
        EXPECT_EQ(Shown(*manager), "1 [1]") << "on day " << day;
    }
    Today = 10 + 365;
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "2 [1]");
}

// A start with a clock that ran ahead finds the days between unclaimed, and the week starts over there. Once the clock
// is right again, with nothing claimed on the way, the week and the streak are as they were, and the day of the last
// claim opens no second gift.
TEST_F(DailyRewardsTest, AStartWithTheClockAheadTakesNothingAwayOnceTheClockIsRight) {
    Today = 5;
    auto manager = Start();
    manager->ClaimReward(1, nullptr);
    Today = 6;
    manager->OnTimer();
    manager->ClaimReward(2, nullptr);

    Today = 6 + 365;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "1 []") << "a year ahead";
    Today = 6;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "2 [12]") << "back on the day of the last claim";
    EXPECT_FALSE(manager->CanClaim(1));
    EXPECT_FALSE(manager->CanClaim(2));
    Today = 7;
    manager->OnTimer();
    ASSERT_EQ(Shown(*manager), "3 [12]");
    manager->ClaimReward(3, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 3);

    Today = 10;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "1 []") << "three days ahead";
    Today = 8;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "4 [123]") << "back to the next day";
    manager->ClaimReward(4, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 4);
    EXPECT_FALSE(State().BrokenStreak) << "a claim settles the break";

    // A day really missed stays missed, however the clock is moved afterwards.
    Today = 11;
    manager = Start();
    Today = 10;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "1 []");
    manager->ClaimReward(1, nullptr);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 1);
    Today = 9;
    manager = Start();
    EXPECT_EQ(Shown(*manager), "1 [1]");
}

TEST_F(DailyRewardsTest, AClockSetBackAfterTheSeventhDayDoesNotStartTheNextWeekEarly) {
    auto manager = Start();
    for (int day = 1; day <= 7; ++day, ++Today) {
        manager->OnTimer();
        manager->ClaimReward(day, nullptr);
    }
    for (const int day : {4, 5, 7}) {
        Today = day;
        manager = Start();
        EXPECT_EQ(Shown(*manager), "7 [1234567]") << "on day " << day;
        EXPECT_EQ(State().CurrentWeek, 1) << "on day " << day;
    }
    Today = 8;
    manager->OnTimer();
    EXPECT_EQ(Shown(*manager), "1 []");
    EXPECT_EQ(State().CurrentWeek, 2);
    EXPECT_EQ(State().ConsecutiveDaysClaimed, 7);
}

// A claim goes to the player's other devices through the services, who hold the days within their bounds. Whenever
// each device was first launched, and whatever its clock showed then, the devices agree on the day of the last claim:
// the other does not offer that day's gift again, and opens the next one on the next day.
TEST_F(DailyRewardsTest, ThePlayersDevicesAgreeOnTheDayOfTheLastClaimWheneverEachWasFirstLaunched) {
    constexpr int OnTheCalendar = 739'618;
    struct Devices {
        const char* name;
        /// Each one's count from its own first launch, on the day of the claim.
        int phone;
        int tablet;
    };
    const Devices cases[] = {
        {"the phone launched first", 40, 3},
        {"the tablet launched first", 3, 40},
        {"the phone's clock ahead at its first launch", -4, 3},
        {"the tablet's clock ahead at its first launch", 3, -4},
    };
    for (const Devices& devices : cases) {
        SCOPED_TRACE(devices.name);
        DailyRewardsState fresh;
        ASSERT_TRUE(PfdSaveGame::Overwrite<DailyRewardsState>(ToJson(fresh).Dump()));
        Today = OnTheCalendar;
        DayOfThisDevice = devices.phone;
        Start()->ClaimReward(1, nullptr);
        Json sent = ToJson(State());
        ValueBounds::Clamp("DailyRewards", sent);

        ASSERT_TRUE(PfdSaveGame::Overwrite<DailyRewardsState>(sent.Dump()));
        DayOfThisDevice = devices.tablet;
        const int coins = Player().Coins();
        auto tablet = Start();
        EXPECT_EQ(Shown(*tablet), "1 [1]");
        EXPECT_FALSE(tablet->CanClaim(1));
        tablet->ClaimReward(1, nullptr);
        EXPECT_EQ(Player().Coins(), coins);

        ++Today;
        DayOfThisDevice = devices.tablet + 1;
        tablet->OnTimer();
        EXPECT_EQ(Shown(*tablet), "2 [1]");
        tablet->ClaimReward(2, nullptr);
        EXPECT_EQ(Player().Coins(), coins + 100);
        EXPECT_EQ(State().ConsecutiveDaysClaimed, 2);
    }
}

// Older saves count the days from this device's first launch, below zero where its clock stood ahead then. Read into
// the calendar's, the day of their last claim is still today: it pays nothing again, and the next day goes on.
TEST_F(DailyRewardsTest, AnOlderSaveCountingFromTheFirstLaunchKeepsTheDayOfItsLastClaim) {
    for (const int claimed : {8, 1, -1, -4}) {
        SCOPED_TRACE(claimed);
        const std::string older = fmt::format(
            R"({{"CurrentDayToClaim": 2, "LastDayClaimed": {0}, "ConsecutiveDaysClaimed": 2, "CurrentWeek": 1,
                "CanIncrementDailyReward": true, "ClaimedRewardsStatusBySet": {{"1": {{"1": true, "2": true}}}},
                "LastDayVisited": {0}, "VisitedEveryDaySince": {1}}})",
            claimed, claimed - 1);
        Json stored = Json::Parse(older);
        ValueBounds::Clamp("DailyRewards", stored);
        ASSERT_TRUE(PfdSaveGame::Overwrite<DailyRewardsState>(stored.Dump()));
        Today = 739'618;
        DayOfThisDevice = claimed;
        const int coins = Player().Coins();
        auto manager = Start();
        EXPECT_EQ(Shown(*manager), "2 [12]");
        manager->ClaimReward(2, nullptr);
        EXPECT_EQ(Player().Coins(), coins);
        EXPECT_EQ(State().LastDayClaimed, Today);

        ++Today;
        DayOfThisDevice = claimed + 1;
        manager->OnTimer();
        EXPECT_EQ(Shown(*manager), "3 [12]") << "the streak holds";
        manager->ClaimReward(3, nullptr);
        EXPECT_EQ(State().ConsecutiveDaysClaimed, 3);
    }
}

TEST_F(DailyRewardsTest, OlderClaimFlagsMoveIntoTheMap) {
    State().ClaimedRewards = {{.Set = 1, .Day = 1, .WasClaimed = true}};
    State().CurrentDayToClaim = 2;
    State().LastDayClaimed = 1;
    Today = 1;
    const auto manager = Start();
    EXPECT_EQ(Shown(*manager), "2 [1]");
    EXPECT_TRUE(State().ClaimedRewards.empty());
}

TEST_F(DailyRewardsTest, TheDayButtonsOfTheOpenPanelDoNothingOnceTodayIsClaimed) {
    const auto manager = Start();
    Spawn(R"({"use": "kit/canvas", "children": [{"use": "screens/daily/panel"}]})");
    const Ref<UIDailyRewardsPanel> panel = UIDailyRewardsPanel::Instance();
    ASSERT_TRUE(panel);
    (void)panel->OpenAsync();
    RunFrames(30);
    ASSERT_TRUE(panel->CanClaimReward());
    EXPECT_EQ(panel->CurrentRewardIndex(), 0);
    ASSERT_EQ(panel->Buttons().size(), 7u);
    EXPECT_FALSE(UIDailyRewardsPanel::CheckLockStartButton()) << "it opens only from its button by default";

    const DateTime lives = Player().UnlimitedLivesTimer;
    panel->OnClaimedButtonClicked();
    const DateTime claimed = Player().UnlimitedLivesTimer;
    EXPECT_GT(claimed, lives);
    EXPECT_FALSE(panel->CanClaimReward());
    EXPECT_TRUE(manager->IsRewardClaimed(1));

    const int coins = Player().Coins();
    for (int tap = 0; tap < 3; ++tap)
        panel->OnClaimedButtonClicked();
    EXPECT_EQ(Player().Coins(), coins);
    EXPECT_EQ(Player().UnlimitedLivesTimer, claimed);
    EXPECT_EQ(Shown(*manager), "1 [1]");
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(DailyRewardsTest, OnlyTheTimedBoostersOfADayWearTheInfinityMark) {
    std::string table = OneRewardADay;
    const std::string coins = R"({"Type": "Coin", "Quantity": 100})";
    table.replace(table.find(coins), coins.size(), R"({"Type": "UnlimitedBonusChrono", "Quantity": 30})");
    const std::string lastCoins = R"({"Type": "Coin", "Quantity": 300})";
    table.replace(table.rfind(lastCoins), lastCoins.size(),
                  R"({"Type": "UnlimitedLives", "Quantity": 60}, {"Type": "Bonus_Magnet", "Quantity": 1}, )" +
                      lastCoins);
    DailyRewardsTunables::Remote::Rewards().SetValue(table);
    const auto manager = Start();
    Spawn(R"({"use": "kit/canvas", "children": [{"use": "screens/daily/panel"}]})");
    const Ref<UIDailyRewardsPanel> panel = UIDailyRewardsPanel::Instance();
    (void)panel->OpenAsync();
    RunFrames(30);
    ASSERT_EQ(panel->Buttons().size(), 7u);
    const auto marks = [&](int day) {
        std::string shown;
        for (const Ref<RewardUI>& reward : panel->Buttons()[size_t(day - 1)]->GetNode()->GetAllInChildren<RewardUI>())
            if (reward->GetNode()->IsActiveSelf())
                shown += reward->GetNode()->Find("icon/unlimited")->IsActiveSelf() ? '+' : '-';
        return shown;
    };
    EXPECT_EQ(marks(1), "-") << "timed lives alone";
    EXPECT_EQ(marks(2), "+") << "a timed chrono";
    EXPECT_EQ(marks(4), "-") << "coins";
    EXPECT_EQ(marks(7), "+--") << "timed lives among a chest's rewards, a magnet, coins";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(DailyRewardsTest, TodaysDayBobsUntilClaimedAndAClaimBurstsAndLetsItsRewardRiseAndFade) {
    std::string table = OneRewardADay;
    const std::string coins = R"({"Type": "Coin", "Quantity": 300})";
    table.replace(table.rfind(coins), coins.size(),
                  R"({"Type": "Bonus_Compass", "Quantity": 1}, {"Type": "Bonus_Magnet", "Quantity": 1}, )" + coins);
    DailyRewardsTunables::Remote::Rewards().SetValue(table);
    Today = 7;
    const auto manager = Start();
    for (int day = 1; day <= 6; ++day)
        State().SetClaimed(1, day, true);
    manager->SetCurrentDailyRewardDayToClaim(7);
    Spawn(R"({"use": "kit/canvas", "children": [{"use": "screens/daily/panel"}]})");
    const Ref<UIDailyRewardsPanel> panel = UIDailyRewardsPanel::Instance();
    (void)panel->OpenAsync();
    RunFrames(30);
    ASSERT_EQ(panel->Buttons().size(), 7u);
    const auto claimable = [&](int day) {
        return panel->Buttons()[size_t(day - 1)]->GetNode()->Get<Animator>()->GetBool("Claimable");
    };
    for (int day = 1; day <= 7; ++day)
        EXPECT_EQ(claimable(day), day == 7) << day;
    const Ref<Node> lastDay = panel->Buttons().back()->GetNode();
    EXPECT_EQ(lastDay->Get<Animator>()->CurrentState().Name, "Claimable");

    panel->OnClaimedButtonClicked();
    EXPECT_FALSE(claimable(7));
    EXPECT_TRUE(lastDay->Find("fx")->Get<UiParticles>()->IsPlaying());
    RunFrames(2);
    const Ref<Node> rising = lastDay->Find("flyingIcons");
    ASSERT_EQ(rising->Children().size(), 3u) << "one copy of each of the day's three rewards";
    const float start = RectTransform::Of(rising->Children().back())->AnchoredPosition().y;
    RunSeconds(0.75);
    ASSERT_EQ(rising->Children().size(), 3u);
    EXPECT_GT(RectTransform::Of(rising->Children().back())->AnchoredPosition().y, start + 100);
    EXPECT_LT(rising->Children().front()->Get<CanvasGroup>()->Alpha, 1);
    RunSeconds(0.5);
    EXPECT_TRUE(rising->Children().empty()) << "the copies go once they have risen";
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(DailyRewardsTest, TheHomeButtonWobblesWhileTodaysGiftWaits) {
    const auto manager = Start();
    const Ref<Node> canvas = Spawn(
        R"({"use": "kit/canvas", "children": [{"use": "screens/daily/panel"}, {"use": "screens/daily/home_button"}]})");
    const Ref<UIDailyRewardsPanel> panel = UIDailyRewardsPanel::Instance();
    ASSERT_TRUE(panel);
    const Ref<Node> button = canvas->Find("DailyRewardsButton");
    ASSERT_TRUE(button);
    RunFrames(5);
    const Ref<Animator> wobble = button->Get<Animator>();
    ASSERT_TRUE(wobble);
    ASSERT_TRUE(panel->CanClaimReward());
    EXPECT_TRUE(wobble->GetBool("Claimable"));
    RunFrames(2);
    EXPECT_EQ(wobble->CurrentState().Name, "Claimable");

    (void)panel->OpenAsync();
    RunFrames(30);
    panel->OnClaimedButtonClicked();
    RunFrames(2);
    EXPECT_FALSE(wobble->GetBool("Claimable"));
    EXPECT_EQ(wobble->CurrentState().Name, "Idle");
    EXPECT_TRUE(TakeErrors().empty());
}

TEST_F(DailyRewardsTest, TheHomeButtonCountsToTheDayTheNextGiftOpensWhileTheClockStandsBeforeTheLastClaim) {
    Today = 5;
    auto manager = Start();
    manager->ClaimReward(1, nullptr);
    const Ref<Node> canvas = Spawn(
        R"({"use": "kit/canvas", "children": [{"use": "screens/daily/panel"}, {"use": "screens/daily/home_button"}]})");
    const Ref<Node> label = canvas->Find("DailyRewardsButton/unlocked/timer/label");
    ASSERT_TRUE(label);
    const auto shown = [&] {
        DailyRewardsManager::ViewsChanged.Raise();
        return label->Get<TextLabel>()->GetText();
    };
    RunFrames(5);
    const std::string tomorrow = shown();
    EXPECT_THAT(tomorrow, testing::Not(testing::HasSubstr("d "))) << "the next gift opens at midnight";
    for (const auto& [today, days] : std::vector<std::pair<int, std::string>>{{4, "1d "}, {2, "3d "}}) {
        Today = today;
        manager->OnTimer();
        EXPECT_THAT(shown(), testing::StartsWith(days)) << "on day " << today;
    }
    Today = 5;
    manager->OnTimer();
    EXPECT_EQ(shown(), tomorrow) << "back on the day of the last claim";
    EXPECT_TRUE(TakeErrors().empty());
}

} // namespace
} // namespace pitfold
