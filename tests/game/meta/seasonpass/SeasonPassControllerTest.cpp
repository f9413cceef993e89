#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "game/config/GameSettings.h"
#include "game/config/IApp.h"
#include "game/config/Rewards.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/backend/IConnectivityManager.h"
#include "game/framework/IPopupManager.h"
#include "game/framework/PremiumPass.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/seasonpass/SeasonPassController.h"
#include "game/meta/seasonpass/SeasonPassProxy.h"
#include "game/meta/seasonpass/SeasonPassState.h"
#include "game/meta/seasonpass/commands/SeasonPassCommands.h"
#include "game/meta/seasonpass/model/ModelProvider.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"
#include "game/meta/seasonpass/strategies/SeasonPassStrategies.h"
#include "game/meta/seasonpass/ui/SeasonPassBadgeViewModel.h"
#include "game/meta/seasonpass/ui/SeasonPassViewModel.h"
#include "game/meta/seasonpass/ui/UISeasonPassPopups.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreen.h"
#include "game/meta/seasonpass/ui/UISeasonPassScreenWidgets.h"
#include "game/progression/LevelCompletedData.h"
#include "core/io/Files.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenManager.h"
#include "game/ui/team/UITeamChat.h"
#include "game/util/async/Timer.h"
#include "support/AskedPopups.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using enum RewardState;
using enum SeasonPassPathType;

class SeasonPassControllerTest : public SavedGameTest {
protected:
    SeasonPassControllerTest() { Clock::Set(DateTime::Utc(2026, 3, 2, 9)); }
    ~SeasonPassControllerTest() override { EndScene(); }

    /// As a boot of the game scene makes it, with a lifetime that ends as the feature's does.
    SeasonPassController& Boot() {
        EndScene();
        _lifetime = std::make_unique<Object>();
        _controller = std::make_shared<SeasonPassController>(Ref<IUIService>(), _lifetime.get());
        SeasonPassProxy::SetController(_controller);
        return *_controller;
    }
    /// The controller is disposed of and its lifetime ends, but it is still held, as a closing screen may hold it.
    void EndScene() {
        if (_controller) _controller->Dispose();
        _lifetime.reset();
        SeasonPassProxy::SetController(nullptr);
    }

    static SeasonPassState& State() { return PfdSaveGame::Get<SeasonPassState>(); }
    static SeasonPassModel& Current() { return *State().CurrentSeasonPass; }

    static void Join() {
        Current().EnrollmentDate = Clock::UtcNow().ToUnixSeconds();
        Current().SetIsEnrolled(true);
    }

    void ShowScreens() {
        UIProxy::Initialize(Spawn(R"({"use": "screens/common/screen_manager"})")->Get<UIScreenManager>());
    }

    static void Win(bool breakTime = false) {
        GameEventsProxy::OnLevelCompleted.Raise(LevelCompletedData{.Stars = 1, .IsBreakTime = breakTime});
    }

    std::shared_ptr<SeasonPassController> _controller;
    std::unique_ptr<Object> _lifetime;
};

TEST_F(SeasonPassControllerTest, TurnsWinsIntoMilestonesAndMirrorsThemInTheSnapshot) {
    SeasonPassController& controller = Boot();
    ASSERT_TRUE(controller.IsInitialized());
    ASSERT_EQ(Current().Milestones().size(), 31u);
    EXPECT_EQ(Current().Milestones()[0]->GetRewardForPath(Free)->CurrentState, Granted)
        << "the first reward waits at once";
    EXPECT_EQ(controller.GetAnalytics()["id"], "01-03-2026");

    Join();
    const std::string lightning = PlayerBonusesHelper::GetBonusIdByType(RewardType::Bonus_Lightning);
    const int before = Player().GetBonusInventoryCount(lightning);
    Current().ClaimPathReward(Current().Milestones()[0], Free);
    EXPECT_EQ(Player().GetBonusInventoryCount(lightning), before + 1);
    Win(true);
    EXPECT_EQ(Current().Points(), 0) << "a break gives no point";
    Win();
    EXPECT_EQ(Current().CurrentMilestone()->Number, 2u);
    Win();
    Win();
    const Json snapshot = *State().CreateServerSnapshot();
    EXPECT_EQ(snapshot["CurrentMilestoneNumber"], 3);
    EXPECT_EQ(snapshot["Points"], 0);
    EXPECT_EQ(snapshot["MilestoneRewardStates"]["0"], Json::Parse(R"({"Free":3,"Premium":1})"));
    EXPECT_EQ(snapshot["MilestoneRewardStates"]["1"], Json::Parse(R"({"Free":2,"Premium":1})"));
    EXPECT_FALSE(snapshot.Contains("PreviousPass"));
}

TEST_F(SeasonPassControllerTest, AKillDuringTheSaveOfAClaimedStageKeepsItsRewardAndItsClaimTogether) {
    const std::string lightning = PlayerBonusesHelper::GetBonusIdByType(RewardType::Bonus_Lightning);
    int before = 0;
    const int writes = CutEachWrite(
        [&] {
            Boot();
            Join();
            PfdSaveGame::SetDirty<SeasonPassState>();
            before = Player().GetBonusInventoryCount(lightning);
        },
        [] {
            Current().ClaimPathReward(Current().Milestones()[0], Free);
            RunSeconds(1);
        },
        [&](int cut) {
            Boot();
            const RewardState stage = Current().Milestones()[0]->GetRewardForPath(Free)->CurrentState;
            const int boosters = Player().GetBonusInventoryCount(lightning);
            EXPECT_TRUE(boosters == before || boosters == before + 1) << "cut " << cut;
            EXPECT_EQ(stage, boosters == before ? Granted : Claimed) << "cut " << cut;
        });
    EXPECT_GE(writes, 3) << "the journal, the player and the pass";
}

TEST_F(SeasonPassControllerTest, AtTheTurnOfTheMonthKeepsAJoinedSeasonAsThePreviousOneAndDropsAnUnjoinedOne) {
    Boot();
    Join();
    Win();
    Clock::Set(DateTime::Utc(2026, 4, 2, 9));
    Boot();
    ASSERT_TRUE(State().PreviousSeasonPass);
    EXPECT_EQ(State().PreviousSeasonPass->StartDate, DateTime::Utc(2026, 3, 1));
    EXPECT_EQ(Current().StartDate, DateTime::Utc(2026, 4, 1));
    EXPECT_EQ(Current().Points(), 0);

    const auto previous = State().PreviousSeasonPass;
    Clock::Set(DateTime::Utc(2026, 5, 2, 9));
    Boot();
    EXPECT_EQ(State().PreviousSeasonPass, previous) << "April was never joined";
    EXPECT_EQ(Current().StartDate, DateTime::Utc(2026, 5, 1));
}

// A boot with the clock a year ahead finds the season over and keeps it as the previous one. Once the clock is right
// again that season goes on where it was: its claimed rewards stay claimed and its milestones reached.
TEST_F(SeasonPassControllerTest, ABootWithTheClockAheadLeavesTheSeasonToGoOnOnceTheClockIsRight) {
    Boot();
    Join();
    Current().ClaimPathReward(Current().Milestones()[0], Free);
    Win();
    const std::string lightning = PlayerBonusesHelper::GetBonusIdByType(RewardType::Bonus_Lightning);
    const int boosters = Player().GetBonusInventoryCount(lightning);
    const DateTime season = DateTime::Utc(2026, 3, 1);
    const DateTime aYearAhead = DateTime::Utc(2027, 3, 1);

    for (const bool joinedAhead : {false, true}) {
        Clock::Set(DateTime::Utc(2027, 3, 2, 9));
        Boot();
        ASSERT_EQ(Current().StartDate, aYearAhead) << joinedAhead;
        if (joinedAhead) Join();

        Clock::Set(DateTime::Utc(2026, 3, 2, 10));
        Boot();
        ASSERT_EQ(Current().StartDate, season) << joinedAhead;
        EXPECT_TRUE(Current().IsEnrolled()) << joinedAhead;
        EXPECT_EQ(Current().CurrentMilestone()->Number, 2u) << joinedAhead;
        EXPECT_EQ(Current().Milestones()[0]->GetRewardForPath(Free)->CurrentState, Claimed) << joinedAhead;
        Current().ClaimPathReward(Current().Milestones()[0], Free);
        EXPECT_EQ(Player().GetBonusInventoryCount(lightning), boosters) << joinedAhead;
        EXPECT_EQ(State().PreviousSeasonPass != nullptr, joinedAhead) << "only a season joined is kept";
    }
    Clock::Set(DateTime::Utc(2027, 3, 2, 11));
    Boot();
    EXPECT_EQ(Current().StartDate, aYearAhead);
    EXPECT_TRUE(Current().IsEnrolled()) << "the season joined a year ahead, forward again";
    EXPECT_EQ(State().PreviousSeasonPass->StartDate, season);
}

struct StartAfterTheEnd {
    DateTime At;
    bool AfterAKill = false;
};

struct ClockMovesAfterTheEnd {
    const char* Name;
    std::vector<StartAfterTheEnd> Starts;
};

class SeasonPassRightEndTest : public SeasonPassControllerTest,
                               public testing::WithParamInterface<ClockMovesAfterTheEnd> {
protected:
    /// Quits the game, or kills it so that what it had not written is lost, and starts it again with the clock at `now`.
    void Relaunch(DateTime now, bool killed) {
        EndScene();
        if (!killed) Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        Clock::Set(now);
        OpenSave();
        Boot();
    }
    /// Another device, or a new install: no save, and the clock at `now`.
    void NewInstall(DateTime now) {
        Uninstall();
        Clock::Set(now);
        OpenSave();
    }
    /// The game goes with its files, once a write that its last start began has ended.
    void Uninstall() {
        EndScene();
        if (PfdSaveGame::Instance) Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
        PfdSaveGame::Close();
        Files::DeleteFolder(SaveFolder());
    }
    /// Every kept season of that start date.
    static std::vector<std::shared_ptr<SeasonPassModel>> SeasonsOf(DateTime start) {
        std::vector<std::shared_ptr<SeasonPassModel>> found;
        for (const auto& pass : {State().CurrentSeasonPass, State().PreviousSeasonPass})
            if (pass && pass->StartDate == start) found.push_back(pass);
        return found;
    }
};

// The right clock finds a joined season over at the next month's first start. A clock set back into that month later
// shows it ended: it earns nothing more, pays nothing again, keeps its claims, and no fresh season of that month takes
// its place; the next month goes on once the clock is right.
TEST_P(SeasonPassRightEndTest, ASeasonWhoseEndTheRightClockFoundStaysEndedThroughAClockSetBack) {
    Boot();
    Join();
    Current().ClaimPathReward(Current().Milestones()[0], Free);
    Win();
    const DateTime march = DateTime::Utc(2026, 3, 1);
    const DateTime april = DateTime::Utc(2026, 4, 1);
    const DateTime found = DateTime::Utc(2026, 4, 1, 10);
    const std::string lightning = PlayerBonusesHelper::GetBonusIdByType(RewardType::Bonus_Lightning);
    const int boosters = Player().GetBonusInventoryCount(lightning);
    const int coins = Player().Coins();
    Relaunch(found, false);
    ASSERT_EQ(Current().StartDate, april);
    ASSERT_TRUE(State().PreviousSeasonPass);
    const uint32_t reached = State().PreviousSeasonPass->CurrentMilestone()->Number;
    const int points = State().PreviousSeasonPass->Points();
    ASSERT_EQ(reached, 2u);

    for (const auto& [at, afterAKill] : GetParam().Starts) {
        SCOPED_TRACE(at.ToString() + (afterAKill ? " after a kill" : ""));
        Relaunch(at, afterAKill);
        const auto kept = SeasonsOf(march);
        ASSERT_EQ(kept.size(), 1u) << "the ended season, once, and no fresh one of its month";
        SeasonPassModel& ended = *kept[0];
        if (at >= march && at < april) {
            ASSERT_EQ(&Current(), &ended) << "the screen shows the month's season";
            EXPECT_TRUE(Current().IsExpired());
            EXPECT_TRUE(_controller->PassTimer()->IsTimeOut()) << "shown ended";
        }
        for (int win = 0; win < 6; ++win)
            Win();
        for (const auto& milestone : ended.Milestones())
            if (milestone->Number == 0) ended.ClaimPathReward(milestone, Free);
        EXPECT_EQ(ended.CurrentMilestone()->Number, reached) << "no stage unlocked after the end";
        EXPECT_EQ(ended.Points(), points);
        EXPECT_EQ(ended.Milestones()[0]->GetRewardForPath(Free)->CurrentState, Claimed) << "its claim kept";
        EXPECT_EQ(ended.Milestones()[2]->GetRewardForPath(Free)->CurrentState, Default);
        EXPECT_EQ(ended.EndFoundAt, found) << "one end";
        EXPECT_EQ(Player().GetBonusInventoryCount(lightning), boosters) << "nothing paid again";
        EXPECT_EQ(Player().Coins(), coins);
    }
    Relaunch(DateTime::Utc(2026, 4, 2, 9), false);
    EXPECT_EQ(Current().StartDate, april) << "the next season goes on on the right clock";
    ASSERT_TRUE(State().PreviousSeasonPass);
    EXPECT_EQ(State().PreviousSeasonPass->StartDate, march);
    EXPECT_EQ(State().PreviousSeasonPass->CurrentMilestone()->Number, reached);
    EXPECT_EQ(State().PreviousSeasonPass->EndFoundAt, found);
}

INSTANTIATE_TEST_SUITE_P(
    ClockMoves, SeasonPassRightEndTest,
    testing::Values(
        ClockMovesAfterTheEnd{"BackADayThenForward",
                              {{DateTime::Utc(2026, 3, 31, 10)}, {DateTime::Utc(2026, 4, 1, 12)}}},
        ClockMovesAfterTheEnd{"BackAWeekThenForward",
                              {{DateTime::Utc(2026, 3, 25, 10)},
                               {DateTime::Utc(2026, 3, 25, 11), true},
                               {DateTime::Utc(2026, 4, 2, 8)}}},
        ClockMovesAfterTheEnd{"AheadAYearThenBack",
                              {{DateTime::Utc(2027, 4, 5, 10)},
                               {DateTime::Utc(2026, 3, 31, 10)},
                               {DateTime::Utc(2027, 4, 5, 11), true},
                               {DateTime::Utc(2026, 3, 30, 10), true},
                               {DateTime::Utc(2026, 4, 1, 12)}}}),
    [](const testing::TestParamInfo<ClockMovesAfterTheEnd>& info) { return std::string(info.param.Name); });

// The start that finds the season over on the right clock is killed a moment later, with nothing played and no quit
// to save it: the end is on the disk all the same, so a start set back into the month shows the season ended and six
// wins there raise no stage.
TEST_F(SeasonPassRightEndTest, AStartKilledAMomentAfterItFoundTheEndLeavesTheSeasonEnded) {
    const DateTime march = DateTime::Utc(2026, 3, 1);
    const DateTime found = DateTime::Utc(2026, 4, 1, 10);
    Boot();
    Join();
    Win();
    const uint32_t reached = Current().CurrentMilestone()->Number;
    Relaunch(found, false);
    ASSERT_TRUE(State().PreviousSeasonPass);
    ASSERT_EQ(State().PreviousSeasonPass->EndFoundAt, found);
    RunSeconds(1);
    Relaunch(DateTime::Utc(2026, 3, 31, 10), true);
    ASSERT_EQ(SeasonsOf(march).size(), 1u);
    ASSERT_EQ(Current().StartDate, march);
    EXPECT_TRUE(Current().IsExpired()) << "shown ended";
    EXPECT_EQ(Current().EndFoundAt, found);
    for (int win = 0; win < 6; ++win)
        Win();
    EXPECT_EQ(Current().CurrentMilestone()->Number, reached) << "no stage unlocked after the end";
}

// A start with the clock set back to before the joined season began finds no end of it: back on the right clock the
// season goes on, shown running, and a win counts, whether that start wrote or was killed.
TEST_F(SeasonPassRightEndTest, AClockSetBackBeforeTheSeasonBeganEndsItNot) {
    Boot();
    Join();
    Win();
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "killed" : "written");
        Relaunch(DateTime::Utc(2026, 2, 27, 10), killed);
        Relaunch(DateTime::Utc(2026, 3, 2, 12), false);
        ASSERT_EQ(Current().StartDate, DateTime::Utc(2026, 3, 1)) << "the real season";
        EXPECT_FALSE(Current().IsExpired());
        EXPECT_FALSE(_controller->PassTimer()->IsTimeOut()) << "shown running";
        const int points = Current().Points();
        Win();
        EXPECT_GT(Current().Points(), points) << "a win on the right clock counts";
    }
}

// The right clock's end of a season reaches the services: a new install, or another device whose clock is set back
// into that month, shows the season ended with its claims and earns nothing more in it, whether the month after it was
// joined or not; and a copy without the moment, as an older version sends, leaves the end found here standing.
TEST_F(SeasonPassRightEndTest, ASeasonWhoseEndTheRightClockFoundStaysEndedOnANewInstallSetBackIntoItsMonth) {
    const DateTime march = DateTime::Utc(2026, 3, 1);
    const DateTime found = DateTime::Utc(2026, 4, 1, 10);
    for (const bool aprilJoined : {false, true}) {
        SCOPED_TRACE(aprilJoined ? "the next season joined" : "the next season not joined");
        Uninstall();
        OpenSave();
        Clock::Set(DateTime::Utc(2026, 3, 2, 9));
        Boot();
        Join();
        Current().ClaimPathReward(Current().Milestones()[0], Free);
        Win();
        Relaunch(found, false);
        if (aprilJoined) Join();
        const std::optional<Json> copy = State().CreateServerSnapshot();
        ASSERT_TRUE(copy);

        Uninstall();
        Clock::Set(DateTime::Utc(2026, 3, 31, 10));
        OpenSave();
        State().ProcessServerSnapshot(copy->Dump());
        Boot();
        const auto kept = SeasonsOf(march);
        ASSERT_EQ(kept.size(), 1u) << "the ended season, and no fresh one of its month";
        ASSERT_EQ(&Current(), kept[0].get());
        EXPECT_TRUE(Current().IsExpired()) << "shown ended";
        EXPECT_EQ(Current().EndFoundAt, found);
        for (int win = 0; win < 6; ++win)
            Win();
        EXPECT_EQ(Current().CurrentMilestone()->Number, 2u) << "no stage unlocked after the end";
        EXPECT_EQ(Current().Milestones()[0]->GetRewardForPath(Free)->CurrentState, Claimed) << "its claim kept";

        Json older = *copy;
        if (Json* previous = older.Find("PreviousPass")) previous->Remove("EndFoundAt");
        older.Remove("EndFoundAt");
        State().ProcessServerSnapshot(older.Dump());
        Boot();
        EXPECT_TRUE(Current().IsExpired()) << "an older version's copy takes no end away";
        EXPECT_EQ(Current().EndFoundAt, found);
    }
}

// Another device found the end of a season that this one still runs, and its copy holds that season as the previous
// one: the season is held here once, shown ended, earns nothing more, and each of its stages pays once, now or after
// the month turns.
TEST_F(SeasonPassRightEndTest, ASeasonThatAnotherDeviceFoundEndedIsHeldOnceAndPaysEachStageOnce) {
    const DateTime april = DateTime::Utc(2026, 4, 1);
    const DateTime found = DateTime::Utc(2026, 5, 1, 10);
    const std::string lightning = PlayerBonusesHelper::GetBonusIdByType(RewardType::Bonus_Lightning);
    Clock::Set(DateTime::Utc(2026, 4, 2, 9));
    Boot();
    Join();
    for (int win = 0; win < 4; ++win)
        Win();
    const std::optional<Json> joined = State().CreateServerSnapshot();
    Relaunch(found, false);
    ASSERT_EQ(State().PreviousSeasonPass->StartDate, april);
    const std::optional<Json> mayCopy = State().CreateServerSnapshot();
    // What April's stages pay, claimed once on the device that found its end.
    int coins = Player().Coins();
    int boosters = Player().GetBonusInventoryCount(lightning);
    _controller->ClaimAllUnclaimedRewards();
    const int coinsOnce = Player().Coins() - coins;
    const int boostersOnce = Player().GetBonusInventoryCount(lightning) - boosters;
    ASSERT_GT(boostersOnce, 0);

    NewInstall(DateTime::Utc(2026, 4, 20, 9));
    State().ProcessServerSnapshot(joined->Dump());
    Boot();
    ASSERT_EQ(Current().StartDate, april);
    ASSERT_TRUE(Current().IsEnrolled());
    coins = Player().Coins();
    boosters = Player().GetBonusInventoryCount(lightning);
    State().ProcessServerSnapshot(mayCopy->Dump());
    Boot();
    ASSERT_EQ(SeasonsOf(april).size(), 1u) << "April held once";
    ASSERT_EQ(Current().StartDate, april);
    EXPECT_TRUE(Current().IsExpired()) << "the end found on the other device stands";
    EXPECT_EQ(Current().EndFoundAt, found);
    const uint32_t stage = Current().CurrentMilestone()->Number;
    for (int win = 0; win < 6; ++win)
        Win();
    EXPECT_EQ(Current().CurrentMilestone()->Number, stage) << "no stage unlocked after the real end";
    _controller->ClaimAllUnclaimedRewards();
    Relaunch(DateTime::Utc(2026, 5, 2, 9), false);
    ASSERT_EQ(SeasonsOf(april).size(), 1u);
    _controller->ClaimAllUnclaimedRewards();
    _controller->ClaimAllUnclaimedRewards();
    EXPECT_EQ(Player().Coins() - coins, coinsOnce) << "each stage paid once";
    EXPECT_EQ(Player().GetBonusInventoryCount(lightning) - boosters, boostersOnce);
}

// A copy taken in the month before, read after the next season was joined and bought here, leaves that season and its
// purchase alone and folds into the one before.
TEST_F(SeasonPassRightEndTest, ACopyOfTheMonthBeforeLeavesTheSeasonJoinedAndBoughtSince) {
    Clock::Set(DateTime::Utc(2026, 4, 2, 9));
    Boot();
    Join();
    Win();
    const std::optional<Json> aprilCopy = State().CreateServerSnapshot();
    Relaunch(DateTime::Utc(2026, 5, 2, 9), false);
    ASSERT_TRUE(SeasonPassController::DeliverPremiumPurchase());
    RunFrames(3);
    for (int win = 0; win < 4; ++win)
        Win();
    const int64_t may = Current().EnrollmentDate;
    const uint32_t stage = Current().CurrentMilestone()->Number;
    ASSERT_GT(stage, 1u);
    State().ProcessServerSnapshot(aprilCopy->Dump());
    Boot();
    EXPECT_EQ(Current().StartDate, DateTime::Utc(2026, 5, 1));
    EXPECT_EQ(Current().EnrollmentDate, may) << "the season joined here";
    EXPECT_EQ(Current().CurrentMilestone()->Number, stage);
    EXPECT_TRUE(Current().IsPremiumActive());
    EXPECT_EQ(State().PurchasedSeasonPasses, std::vector<int64_t>{may});
    ASSERT_TRUE(State().PreviousSeasonPass);
    EXPECT_EQ(State().PreviousSeasonPass->StartDate, DateTime::Utc(2026, 4, 1));
    EXPECT_EQ(State().PreviousSeasonPass->CurrentMilestone()->Number, 2u);
    TakeErrors();
}

// What another device or the services hold of the season pass, taken in over what is held here. Whatever month the
// copy is of and whatever this device did in its season, a season is held once, no claim and no purchase is lost, the
// further stage stands, and an end found on either side stands.
struct CopyOverHeld {
    const char* Name;
    /// The copy's season against the one held here: -1 the month before, 0 the same, 1 the month after.
    int CopyMonth = 0;
    /// The copy's device found its season's end on the right clock.
    bool CopyEnded = false;
    bool HeldJoined = false;
    bool HeldBought = false;
    /// This device found the end of its season on the right clock, then its clock went back into that month.
    bool HeldEnded = false;
};

class SeasonPassCopyTest : public SeasonPassRightEndTest {
protected:
    struct Claimed {
        DateTime Season;
        uint32_t Stage;
    };
    static std::vector<Claimed> ClaimsOf(const SeasonPassModel& pass) {
        std::vector<Claimed> claims;
        for (const auto& milestone : pass.Milestones())
            if (milestone->GetRewardForPath(Free)->IsClaimed()) claims.push_back({pass.StartDate, milestone->Number});
        return claims;
    }
    void Fresh(DateTime now) {
        NewInstall(now);
        Boot();
    }
};

TEST_F(SeasonPassCopyTest, ACopyOfAnyMonthOverAnyHeldSeasonLosesNothingAndPaysNothingTwice) {
    const DateTime april = DateTime::Utc(2026, 4, 1);
    const DateTime copyFound = DateTime::Utc(2026, 5, 1, 10);
    const DateTime heldFound = DateTime::Utc(2026, 5, 1, 12);
    const CopyOverHeld rows[] = {
        {"older over unjoined", -1, false, false},
        {"older over joined", -1, false, true},
        {"older over bought", -1, false, true, true},
        {"older over ended here", -1, false, true, false, true},
        {"same over unjoined", 0, false, false},
        {"same over joined", 0, false, true},
        {"same over bought", 0, false, true, true},
        {"same over ended here", 0, false, true, false, true},
        {"same ended there over unjoined", 0, true, false},
        {"same ended there over joined", 0, true, true},
        {"same ended there over bought", 0, true, true, true},
        {"same ended there over ended here", 0, true, true, false, true},
        {"newer over unjoined", 1, false, false},
        {"newer over joined", 1, false, true},
        {"newer over bought", 1, false, true, true},
        {"newer over ended here", 1, false, true, false, true},
    };
    for (const CopyOverHeld& row : rows) {
        SCOPED_TRACE(row.Name);
        // The other device: its season joined, its second stage claimed, further on than this one.
        const DateTime copySeason = DateTime::Utc(2026, 4 + row.CopyMonth, 1);
        Fresh(DateTime::Utc(2026, 4 + row.CopyMonth, 3, 9));
        Join();
        for (int win = 0; win < 4; ++win)
            Win();
        Current().ClaimPathReward(Current().Milestones()[1], Free);
        const std::vector<Claimed> copyClaims = ClaimsOf(Current());
        const uint32_t copyStage = Current().CurrentMilestone()->Number;
        if (row.CopyEnded) Relaunch(copyFound, false);
        const std::optional<Json> copy = State().CreateServerSnapshot();
        ASSERT_TRUE(copy);

        // This device, in April.
        Fresh(DateTime::Utc(2026, 4, 5, 9));
        std::vector<Claimed> heldClaims;
        uint32_t heldStage = 0;
        int64_t bought = 0;
        if (row.HeldJoined) {
            Join();
            Current().ClaimPathReward(Current().Milestones()[0], Free);
            Win();
            if (row.HeldBought) {
                ASSERT_TRUE(SeasonPassController::DeliverPremiumPurchase());
                RunFrames(3);
                ASSERT_TRUE(Current().IsPremiumActive());
                bought = Current().EnrollmentDate;
            }
            heldClaims = ClaimsOf(Current());
            heldStage = Current().CurrentMilestone()->Number;
        }
        if (row.HeldEnded) {
            Relaunch(heldFound, false);
            Relaunch(DateTime::Utc(2026, 4, 20, 9), false);
            ASSERT_TRUE(Current().IsExpired());
        } else {
            Relaunch(DateTime::Utc(2026, 4, 20, 9), false);
        }

        State().ProcessServerSnapshot(copy->Dump());
        Boot();
        for (const DateTime season : {copySeason, april})
            ASSERT_LE(SeasonsOf(season).size(), 1u) << season << " held once";
        const auto copyKept = SeasonsOf(copySeason);
        ASSERT_EQ(copyKept.size(), 1u) << "the copy's joined season is kept";
        EXPECT_GE(copyKept[0]->CurrentMilestone()->Number, copyStage) << "the copy's stage";
        const auto aprilKept = SeasonsOf(april);
        ASSERT_EQ(aprilKept.size(), 1u) << "the season of the clock's month";
        ASSERT_EQ(&Current(), aprilKept[0].get()) << "the clock's month is shown";
        if (row.HeldJoined) {
            EXPECT_TRUE(Current().IsEnrolled()) << "the season joined here";
            EXPECT_GE(Current().CurrentMilestone()->Number, heldStage) << "the stage reached here";
        }
        if (row.HeldBought) {
            EXPECT_TRUE(Current().IsPremiumActive()) << "the pass bought here";
            EXPECT_THAT(State().PurchasedSeasonPasses, testing::Contains(bought));
        }
        std::vector<Claimed> claims = heldClaims;
        claims.insert(claims.end(), copyClaims.begin(), copyClaims.end());
        for (const auto& [season, stage] : claims) {
            const auto kept = SeasonsOf(season);
            ASSERT_EQ(kept.size(), 1u);
            EXPECT_TRUE(kept[0]->FindMilestone(stage)->GetRewardForPath(Free)->IsClaimed())
                << "stage " << stage << " of " << season << " claimed, never offered again";
        }
        const bool aprilEnded = row.HeldEnded || (row.CopyEnded && row.CopyMonth == 0);
        EXPECT_EQ(Current().IsExpired(), aprilEnded) << "an end found anywhere stands, and only such an end";
        if (aprilEnded)
            EXPECT_EQ(Current().EndFoundAt, row.CopyEnded ? copyFound : heldFound) << "the first end found";
        if (aprilEnded) {
            const uint32_t stage = Current().CurrentMilestone()->Number;
            for (int win = 0; win < 6; ++win)
                Win();
            EXPECT_EQ(Current().CurrentMilestone()->Number, stage) << "nothing earned after the end";
        }
    }
    TakeErrors();
}

// A season kept as the previous one by a save from before the moment of its end was kept is taken up again in its
// month, as one whose end was found on a clock ahead is.
TEST_F(SeasonPassControllerTest, APreviousSeasonSavedWithoutTheMomentOfItsEndIsTakenUpAgainInItsMonth) {
    Boot();
    Join();
    Clock::Set(DateTime::Utc(2026, 4, 2, 9));
    Boot();
    ASSERT_TRUE(State().PreviousSeasonPass);
    EXPECT_EQ(State().PreviousSeasonPass->EndFoundAt, DateTime::Utc(2026, 4, 2, 9));
    State().PreviousSeasonPass->EndFoundAt.reset();
    Clock::Set(DateTime::Utc(2026, 3, 31, 9));
    Boot();
    EXPECT_EQ(Current().StartDate, DateTime::Utc(2026, 3, 1));
    EXPECT_FALSE(Current().IsExpired());
    Win();
    EXPECT_EQ(Current().CurrentMilestone()->Number, 2u);
}

TEST_F(SeasonPassControllerTest, ABoughtPassJoinsTheSeasonAddsLivesAndStaysAfterTheNextBoot) {
    Boot();
    Player().SetLives(2);
    ASSERT_FALSE(Current().IsEnrolled());
    Win();
    const auto listener = std::make_shared<Object>();
    int toldBought = 0;
    PremiumPass::Bought.Subscribe(listener, [&toldBought] { ++toldBought; });
    ASSERT_TRUE(SeasonPassController::DeliverPremiumPurchase());
    RunFrames(3);
    EXPECT_EQ(toldBought, 1) << "the golden name hears it";
    EXPECT_TRUE(Current().IsEnrolled());
    EXPECT_TRUE(Current().IsPremiumActive());
    EXPECT_EQ(IApp::Settings().MaxLives(), 8);
    EXPECT_TRUE(PremiumPass::IsHeld()) << "as the home and the profile see it";
    EXPECT_EQ(Player().Lives(), 8);
    EXPECT_EQ(Current().Milestones()[1]->GetRewardForPath(Premium)->CurrentState, Granted);
    EXPECT_EQ(Current().Milestones()[0]->GetRewardForPath(Premium)->CurrentState, Claimed);
    EXPECT_EQ(State().PurchasedSeasonPasses, std::vector<int64_t>{Current().EnrollmentDate});

    // A won level or a restart builds the scene, and with it the controller, anew: the lives that the pass gave stay,
    // and so does the room for them while nothing but the save knows of the pass.
    Player().SetLives(7);
    SeasonPassProxy::SetController(nullptr);
    IGameResourcesManager::Instance->GrantRewards(RewardType::Life, 1, "timer", ResourceFlowReason::Other, {}, true);
    EXPECT_EQ(Player().Lives(), 8) << "a life regained before the controller is up";
    Boot();
    EXPECT_TRUE(Current().IsPremiumActive());
    EXPECT_EQ(Player().Lives(), 8) << "the next boot";
    EXPECT_EQ(Current().Milestones()[1]->GetRewardForPath(Premium)->CurrentState, Granted);
    TakeErrors();
}

TEST_F(SeasonPassControllerTest, PaysThePreviousSeasonsVaultOnceWhateverTheTaps) {
    Boot();
    Join();
    Clock::Set(DateTime::Utc(2026, 4, 2, 9));
    Boot();
    State().PreviousSeasonPass->Bank.Value = 1200;
    const int coins = Player().Coins();
    UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
    UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
    EXPECT_EQ(Player().Coins(), coins + 1200);
    EXPECT_TRUE(State().PreviousSeasonPass->Bank.IsClaimed);
}

TEST_F(SeasonPassControllerTest, OnceItsLifetimeEndsItHearsNothingThoughItIsStillHeld) {
    const int subscriptions = EventBase::LiveCount();
    Boot();
    Join();
    Clock::Set(DateTime::Utc(2026, 4, 2, 9));
    SeasonPassController& controller = Boot();
    Join();
    State().PreviousSeasonPass->Bank.Value = 1200;
    const auto badge = controller.BadgeViewModel();
    EXPECT_GT(EventBase::LiveCount(), subscriptions);
    EXPECT_TRUE(SeasonPassEvents::IsRegistered(badge.get()));

    EndScene();
    EXPECT_EQ(EventBase::LiveCount(), subscriptions) << "no subscription of either boot is left";
    EXPECT_FALSE(SeasonPassEvents::IsRegistered(badge.get())) << "though the badge's view model is still held";
    const int coins = Player().Coins();
    const std::pair<const char*, std::function<void()>> news[] = {
        {"a won level", [] { Win(); }},
        {"a claimed reward", [] { SeasonPassEvents::FireRewardClaimed(RewardSettings{RewardType::Coin, 30}); }},
        {"a tap on the bank", [] { UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise(); }},
    };
    for (const auto& [what, tell] : news) {
        tell();
        EXPECT_EQ(Current().Points(), 0) << what;
        EXPECT_EQ(Current().CurrentMilestone()->Number, 1u) << what;
        EXPECT_EQ(Player().Coins(), coins) << what;
        EXPECT_FALSE(State().PreviousSeasonPass->Bank.IsClaimed) << what;
    }
}

TEST_F(SeasonPassControllerTest, TakesInASnapshotOfAJoinedPassAndIgnoresOneThatWasNeverJoined) {
    Boot();
    SeasonPassState& state = State();
    const auto before = state.CurrentSeasonPass;
    state.ProcessServerSnapshot(
        R"({"Points":1,"MilestoneRewardStates":{"0":{"Free":3,"Premium":1}},"EnrollmentDate":0})");
    EXPECT_EQ(state.CurrentSeasonPass, before);

    Json snapshot = Json::Object({{"Points", 1},
                                  {"CurrentMilestoneNumber", 2},
                                  {"IsEnrolled", true},
                                  {"EnrollmentDate", DateTime::Utc(2026, 3, 2).ToUnixSeconds()},
                                  {"IsPassComplete", false},
                                  {"BonusBankValue", 0},
                                  {"PurchasedSeasonPassIds", nullptr}});
    Json states = Json::Object();
    for (int number = 0; number < 31; ++number)
        states.Set(std::to_string(number), Json::Object({{"Free", number < 2 ? 3 : 0}, {"Premium", 1}}));
    snapshot.Set("MilestoneRewardStates", states);
    Json previous = snapshot;
    previous.Set("IsBonusBankClaimed", true);
    previous.Set("EnrollmentDate", DateTime::Utc(2026, 2, 3).ToUnixSeconds());
    snapshot.Set("PreviousPass", previous);
    state.ProcessServerSnapshot(snapshot.Dump());
    EXPECT_EQ(state.CurrentSeasonPass->CurrentMilestone()->Number, 2u);
    EXPECT_EQ(state.CurrentSeasonPass->Points(), 1);
    EXPECT_TRUE(state.PurchasedSeasonPasses.empty());
    ASSERT_TRUE(state.PreviousSeasonPass);
    EXPECT_TRUE(state.PreviousSeasonPass->Bank.IsClaimed);
    EXPECT_FALSE(state.PreviousSeasonPass->IsPremiumActive());
}

TEST_F(SeasonPassControllerTest, ALaterSeasonsInvitationTakesAVisitOfItsOwnOnlyUntilItHasShownOnce) {
    ShowScreens();
    const auto popups = std::make_shared<AskedPopups>();
    IPopupManager::Instance = popups;
    // March was joined, so April's invitation is asked for at home.
    Boot();
    Join();
    Clock::Set(DateTime::Utc(2026, 4, 2, 9));
    const auto homeVisit = [&] {
        popups->Clear();
        Boot();
        Await(_controller->CheckScreensToOpen());
        return popups->TypesFrom(TriggerSource::SeasonPass);
    };
    ASSERT_THAT(homeVisit(), testing::ElementsAre(TriggerType::Mandatory));
    EXPECT_THAT(homeVisit(), testing::ElementsAre(TriggerType::Mandatory)) << "asked for, but not shown";

    // Shown, and closed without joining.
    Task<bool> shown = popups->Asked.front().TryShowPopupCallback();
    RunSeconds(2);
    const Ref<UISeasonPassOnBoardingScreen> invitation = UIProxy::GetOpenScreen<UISeasonPassOnBoardingScreen>();
    ASSERT_TRUE(invitation);
    invitation->OnCloseButtonClicked();
    RunSeconds(2);
    EXPECT_TRUE(Await(std::move(shown)));
    EXPECT_FALSE(Current().IsEnrolled());
    EXPECT_THAT(homeVisit(), testing::ElementsAre(TriggerType::EventStart)) << "it waits its turn as a start";

    // May's comes first again once.
    Clock::Set(DateTime::Utc(2026, 5, 2, 9));
    EXPECT_THAT(homeVisit(), testing::ElementsAre(TriggerType::Mandatory));
    IPopupManager::Destroy();
}

TEST_F(SeasonPassControllerTest, ATapOnATeamMatesPassNoticeOpensThePassOnceJoined) {
    ShowScreens();
    Boot();
    UITeamChatSeasonPassGift::Clicked.Raise();
    RunSeconds(1);
    EXPECT_FALSE(UIProxy::GetOpenScreen<UISeasonPassScreen>()) << "not joined yet";

    Join();
    UITeamChatSeasonPassGift::Clicked.Raise();
    RunSeconds(1);
    EXPECT_TRUE(UIProxy::GetOpenScreen<UISeasonPassScreen>());
}

TEST_F(SeasonPassControllerTest, TheCountdownRowOfTheScreenLeansLeftWhileItsIconShowsAndRightOnceTheSeasonIsOver) {
    ShowScreens();
    Clock::Set(DateTime::Utc(2026, 3, 31, 23, 59, 58));
    SeasonPassController& controller = Boot();
    Join();
    const Ref<UIScreenBase> screen = Await(controller.ViewModel()->OpenSeasonPassScreen(false));
    ASSERT_TRUE(screen);
    const Ref<Node> row = screen->GetNode()->Find("popup/top/timerRow");
    ASSERT_TRUE(row);
    const Ref<LayoutGroup> layout = row->Get<HorizontalLayout>();
    EXPECT_LT(layout->Padding().Left, 0);
    EXPECT_TRUE(row->Find("timer")->IsActiveSelf());

    RunSeconds(4);
    ASSERT_TRUE(controller.PassTimer()->IsTimeOut());
    EXPECT_GT(layout->Padding().Left, 0);
    EXPECT_FALSE(row->Find("timer")->IsActiveSelf());
    EXPECT_TRUE(row->Find("finished")->IsActiveSelf());
}


// The player keeps the other device's progress, whose wallet comes down whole: a stage claimed only here is still to be
// claimed in the season that comes down, while an ordinary exchange keeps the claim made here. A copy of a device that
// never joined the season comes down the same way: the season played here starts again from its first stage, still
// joined, and an ordinary exchange takes nothing from it.
// The season pass's file cut after its first stage was claimed: the start makes the month's season afresh, joined
// again and with its first reward waiting, which was paid before the loss. No stage pays while the state waits for the
// services' copy, though the wins still count; the copy, folded with what was played, keeps the first stage claimed and
// the stage reached here, whose reward then pays once.
TEST_F(SeasonPassCopyTest, ASeasonLostFromItsFilePaysNoStageUntilTheServicesCopyComesAndKeepsTheWinsMeanwhile) {
    const std::string lightning = PlayerBonusesHelper::GetBonusIdByType(RewardType::Bonus_Lightning);
    Fresh(DateTime::Utc(2026, 3, 2, 9));
    Join();
    Current().ClaimPathReward(Current().Milestones()[0], Free);
    ASSERT_EQ(ClaimsOf(Current()).size(), 1u);
    const std::string theirs = State().CreateServerSnapshot()->Dump();
    EndScene();
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    PfdSaveGame::Close();
    Files::Write(SaveFolder() / "SeasonPassState.save", R"({"CurrentSeas)");
    OpenSave();
    ASSERT_TRUE(Player().AwaitsServicesCopySince("SeasonPass"));
    Boot();
    Join();
    const int boosters = Player().GetBonusInventoryCount(lightning);
    Current().ClaimPathReward(Current().Milestones()[0], Free);
    EXPECT_EQ(Player().GetBonusInventoryCount(lightning), boosters) << "the first reward, paid before the loss, waits";
    Win();
    Current().ClaimPathReward(Current().Milestones()[1], Free);
    EXPECT_TRUE(ClaimsOf(Current()).empty());
    const uint32_t reached = Current().CurrentMilestone()->Number;
    ASSERT_EQ(reached, 2u);

    // The exchange takes the copy, and lets the mark go.
    State().ProcessServerSnapshot(theirs);
    Player().StopAwaitingServicesCopy("SeasonPass");
    ASSERT_EQ(ClaimsOf(Current()).size(), 1u);
    EXPECT_EQ(ClaimsOf(Current())[0].Stage, 0u);
    EXPECT_EQ(Current().CurrentMilestone()->Number, reached) << "the win played meanwhile";
    Current().ClaimPathReward(Current().Milestones()[0], Free);
    EXPECT_EQ(Player().GetBonusInventoryCount(lightning), boosters);
    Current().ClaimPathReward(Current().Milestones()[1], Free);
    EXPECT_EQ(ClaimsOf(Current()).size(), 2u) << "the stage reached here pays once the copy has come";
    TakeErrors();
    TakeWarnings();
}

// The last season's rewards left unclaimed are offered by a popup whose button pays them. While the pass waits for the
// services' copy of its lost file no claim pays, and the popup is not offered; it is offered once the copy has come,
// and pays then.
TEST_F(SeasonPassCopyTest, TheRewardsLeftInTheLastSeasonAreOfferedOnlyOnceTheyCanBePaid) {
    ShowScreens();
    Fresh(DateTime::Utc(2026, 3, 2, 9));
    Join();
    Win();
    Clock::Set(DateTime::Utc(2026, 4, 2, 9));
    SeasonPassController& controller = Boot();
    ASSERT_TRUE(State().PreviousSeasonPass);
    const size_t left = State().PreviousSeasonPass->GetAllUnclaimedRewards().size();
    ASSERT_GT(left, 0u);
    const auto popupShows = [&controller] {
        auto opening = controller.OpenSeasonPassUnClaimedRewardsPopUp();
        RunFrames(3);
        const Ref<UISeasonPassUnclaimedRewardsScreen> popup =
            UIProxy::GetOpenScreen<UISeasonPassUnclaimedRewardsScreen>();
        if (popup) {
            popup->Close();
            RunSeconds(2);
        }
        return bool(popup);
    };

    Player().AwaitServicesCopy("SeasonPass", Clock::UtcNow());
    EXPECT_FALSE(popupShows()) << "while the pass waits";
    EXPECT_EQ(State().PreviousSeasonPass->GetAllUnclaimedRewards().size(), left);

    Player().StopAwaitingServicesCopy("SeasonPass");
    EXPECT_TRUE(popupShows()) << "once the copy has come";
    EXPECT_TRUE(State().PreviousSeasonPass->GetAllUnclaimedRewards().empty());
    EXPECT_FALSE(popupShows()) << "once only";
    TakeErrors();
    TakeWarnings();
}

// A season joined on a clock a year ahead is kept as the previous one once the clock is right again, for the clock to
// come to it. It is not over: the right clock offers none of its rewards as left behind, its vault pays nothing, and an
// invitation to the right clock's season tells of no season that ended; its rewards wait in it, and are to be had once
// the clock has come to it.
TEST_F(SeasonPassCopyTest, ASeasonJoinedOnAClockAYearAheadIsNoLastSeasonOnTheRightClock) {
    ShowScreens();
    for (const bool joinedHere : {true, false}) {
        SCOPED_TRACE(joinedHere ? "the right clock's season joined" : "the right clock's season not joined");
        Fresh(DateTime::Utc(2026, 3, 2, 9));
        if (joinedHere) Join();
        Clock::Set(DateTime::Utc(2027, 3, 2, 9));
        Boot();
        Join();
        Current().Bank.Value = 1200;
        const size_t waiting = Current().GetAllUnclaimedRewards().size();
        ASSERT_GT(waiting, 0u);
        Clock::Set(DateTime::Utc(2026, 3, 2, 10));
        SeasonPassController& controller = Boot();
        ASSERT_EQ(Current().StartDate, DateTime::Utc(2026, 3, 1));
        ASSERT_TRUE(State().PreviousSeasonPass);
        ASSERT_EQ(State().PreviousSeasonPass->StartDate, DateTime::Utc(2027, 3, 1));

        (void)controller.OpenSeasonPassUnClaimedRewardsPopUp();
        RunFrames(3);
        EXPECT_FALSE(UIProxy::GetOpenScreen<UISeasonPassUnclaimedRewardsScreen>()) << "nothing left behind";
        const int coins = Player().Coins();
        UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
        controller.ClaimAllUnclaimedRewards();
        EXPECT_EQ(Player().Coins(), coins);
        EXPECT_FALSE(OnboardingRequiredCommand(State().CurrentSeasonPass, PfdSaveGame::TryGet<SeasonPassState>(),
                                               OnboardingRequiredCommand::OnboardingType::AutoPopup)
                         .HasPendingRewards());
        EXPECT_NE(controller.BadgeViewModel()->State(), SeasonPassBadgeViewModel::BadgeState::Finished);
        if (!joinedHere) {
            const Ref<UIScreenBase> invitation = Await(UIProxy::OpenScreenByIdAsync(
                UIScreenId::SeasonPassOnBoarding,
                ScreenParameters{{UISeasonPassOnBoardingScreen::SeasonPassUIModel, State().CurrentSeasonPass},
                                 {UISeasonPassOnBoardingScreen::IsFirstSeasonPass, State().IsFirstSeasonPass()},
                                 {UISeasonPassOnBoardingScreen::OnContinueClickActionAction, Action([] {})},
                                 {UISeasonPassOnBoardingScreen::OnCloseButtonClickedAction, Action([] {})}}));
            ASSERT_TRUE(invitation);
            RunSeconds(1);
            const Ref<Node> ended = invitation->GetNode()->Find("popup/card/finished");
            ASSERT_TRUE(ended);
            EXPECT_FALSE(ended->IsActive()) << "no season ended";
            invitation->Close();
            RunSeconds(1);
        }

        Clock::Set(DateTime::Utc(2027, 3, 3, 9));
        Boot();
        ASSERT_EQ(Current().StartDate, DateTime::Utc(2027, 3, 1));
        EXPECT_EQ(Current().GetAllUnclaimedRewards().size(), waiting) << "its rewards wait in it";
        EndScene();
    }
    TakeErrors();
    TakeWarnings();
}

/// The coins and boosters that the player holds: what the stages and the vault of the seasons below pay in.
std::map<RewardType, int> Goods() {
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    std::map<RewardType, int> goods{{RewardType::Coin, player.Coins()}};
    for (const RewardType booster : {RewardType::Bonus_Compass, RewardType::Bonus_Enlarge, RewardType::Bonus_Magnet,
                                     RewardType::Bonus_TimeFreeze, RewardType::Bonus_Chrono,
                                     RewardType::Bonus_Lightning})
        goods[booster] = player.GetBonusInventoryCount(PlayerBonusesHelper::GetBonusIdByType(booster));
    return goods;
}

/// What the player gained between two counts of `Goods`, by kind; kinds unchanged are left out.
std::map<RewardType, int> Gained(const std::map<RewardType, int>& before) {
    std::map<RewardType, int> gained;
    for (const auto& [type, count] : Goods())
        if (count != before.at(type)) gained[type] = count - before.at(type);
    return gained;
}

/// What a season's rewards reached and not claimed pay, with its vault when it holds one to pay.
std::map<RewardType, int> Owed(const SeasonPassModel& season) {
    std::vector<RewardSettings> rewards;
    for (const auto& reward : season.GetAllUnclaimedRewards())
        if (reward->Reward) rewards.push_back(*reward->Reward);
    std::map<RewardType, int> owed;
    for (const RewardSettings& reward : GameSettings::UnpackRewards(rewards))
        owed[reward.Type] += reward.Quantity;
    if (season.HoldsAVaultToPay()) owed[RewardType::Coin] += season.Bank.Value;
    std::erase_if(owed, [](const auto& entry) { return entry.second == 0; });
    return owed;
}

// A season joined on a clock a year ahead waits as the previous one once the clock is right. When a season of the
// right clock that was joined ends and takes the previous place, the season ahead makes way: what it holds, its stages
// reached and its vault, is paid then, once. Joined on no road, it waits whole for the clock to come to it, and pays
// once there. No road pays it before, or again after.
TEST_F(SeasonPassCopyTest, ASeasonJoinedOnAClockAYearAheadPaysWhatItHoldsOnceWhateverSeasonPutsItOut) {
    struct Road {
        const char* Name;
        bool MarchJoined;
        bool AprilJoined;
    };
    const DateTime ahead = DateTime::Utc(2027, 3, 1);
    for (const Road& road : {Road{"March joined", true, false}, Road{"April joined instead", false, true},
                             Road{"none joined", false, false}}) {
        SCOPED_TRACE(road.Name);
        Fresh(DateTime::Utc(2026, 3, 2, 9));
        if (road.MarchJoined) Join();
        Clock::Set(DateTime::Utc(2027, 3, 2, 9));
        Boot();
        Join();
        ASSERT_TRUE(SeasonPassController::DeliverPremiumPurchase());
        RunFrames(3);
        for (int win = 0; win < 6; ++win)
            Win();
        Current().IsPassComplete = true;
        Current().Bank.Value = 1200;
        const std::map<RewardType, int> owed = Owed(Current());
        ASSERT_TRUE(owed.contains(RewardType::Coin)) << "the vault";
        ASSERT_GT(owed.size(), 1u) << "and stages";
        const uint32_t stage = Current().CurrentMilestone()->Number;
        const size_t waiting = Current().GetAllUnclaimedRewards().size();

        // Every start of the right clock's months, and every tap that the last season's popups offer there.
        const std::map<RewardType, int> before = Goods();
        for (const DateTime start : {DateTime::Utc(2026, 3, 2, 10), DateTime::Utc(2026, 4, 2, 9),
                                     DateTime::Utc(2026, 5, 2, 9)}) {
            const std::map<RewardType, int> atStart = Goods();
            const auto heldAhead = [&] {
                return State().PreviousSeasonPass && State().PreviousSeasonPass->StartDate == ahead;
            };
            const bool waited = heldAhead() || Current().StartDate == ahead;
            Relaunch(start, false);
            if (waited && !heldAhead()) {
                // A season of the right clock ended: the season ahead made way for it, paid as it went.
                EXPECT_EQ(Gained(atStart), owed) << start << ": what the season ahead held";
                EXPECT_NE(Current().StartDate, ahead);
            } else {
                EXPECT_TRUE(Gained(atStart).empty()) << start << ": the season ahead waits";
            }
            const std::map<RewardType, int> tapped = Goods();
            _controller->ClaimAllUnclaimedRewards();
            UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
            for (const auto& [type, count] : Gained(tapped))
                EXPECT_NE(State().PreviousSeasonPass->StartDate, ahead) << start << ": " << EnumName(type);
            if ((road.MarchJoined && start.Month() == 3) || (road.AprilJoined && start.Month() == 4)) Join();
        }
        const bool putOut = road.MarchJoined || road.AprilJoined;
        if (putOut) {
            for (const auto& season : {State().CurrentSeasonPass, State().PreviousSeasonPass})
                EXPECT_NE(season->StartDate, ahead) << "paid and gone";
        } else {
            EXPECT_TRUE(Gained(before).empty()) << "nothing paid while it waits";
        }

        Relaunch(DateTime::Utc(2027, 3, 3, 9), false);
        ASSERT_EQ(Current().StartDate, ahead);
        if (!putOut) {
            EXPECT_EQ(Current().CurrentMilestone()->Number, stage) << "taken up whole";
            EXPECT_EQ(Current().GetAllUnclaimedRewards().size(), waiting);
            const std::map<RewardType, int> there = Goods();
            Current().ClaimAllUnclaimedRewards();
            Relaunch(DateTime::Utc(2027, 4, 2, 9), false);
            UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
            UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
            _controller->ClaimAllUnclaimedRewards();
            EXPECT_EQ(Gained(there), owed) << "paid once, once the clock came to it";
        } else {
            EXPECT_LT(Current().CurrentMilestone()->Number, stage) << "a season afresh";
            EXPECT_FALSE(Current().IsEnrolled());
            EXPECT_EQ(Current().Bank.Value, 0);
        }
        EndScene();
    }
    TakeErrors();
    TakeWarnings();
}

// The start that puts the season ahead out and pays what it held, killed after each of its file writes: the next start
// finds the payment and the season's going both or neither, so the season ahead is paid once or still waits whole.
TEST_F(SeasonPassCopyTest, AStartKilledWhileASeasonAheadMakesWayPaysWhatItHeldOnce) {
    const DateTime ahead = DateTime::Utc(2027, 3, 1);
    std::map<RewardType, int> owed;
    std::map<RewardType, int> before;
    size_t waiting = 0;
    const int writes = CutEachWrite(
        [&] {
            Clock::Set(DateTime::Utc(2026, 3, 2, 9));
            Boot();
            Join();
            Relaunch(DateTime::Utc(2027, 3, 2, 9), false);
            Join();
            ASSERT_TRUE(SeasonPassController::DeliverPremiumPurchase());
            RunFrames(3);
            for (int win = 0; win < 6; ++win)
                Win();
            Current().IsPassComplete = true;
            Current().Bank.Value = 1200;
            owed = Owed(Current());
            waiting = Current().GetAllUnclaimedRewards().size();
            Relaunch(DateTime::Utc(2026, 3, 2, 10), false);
            ASSERT_EQ(State().PreviousSeasonPass->StartDate, ahead);
            before = Goods();
            EndScene();
        },
        [&] {
            Clock::Set(DateTime::Utc(2026, 4, 2, 9));
            Boot();
            RunSeconds(1);
            EndScene();
        },
        [&](int cut) {
            Boot();
            const bool held = State().PreviousSeasonPass && State().PreviousSeasonPass->StartDate == ahead;
            if (held) {
                // A cut that left the season ahead in its place leaves it whole, with nothing of it paid.
                EXPECT_EQ(State().PreviousSeasonPass->GetAllUnclaimedRewards().size(), waiting) << "cut " << cut;
                EXPECT_TRUE(Gained(before).empty()) << "cut " << cut;
            } else {
                EXPECT_EQ(Gained(before), owed) << "cut " << cut;
                EXPECT_NE(Current().StartDate, ahead) << "cut " << cut;
            }
            // What this start writes ends before the next cut lays a new save out.
            EndScene();
            Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
            TakeErrors();
        });
    EXPECT_GE(writes, 2) << "the payment and the season's going";
    TakeErrors();
    TakeWarnings();
}

// A download while the season of the clock's month runs, with a later season held beside it: the one joined on a clock
// a year ahead, or the next month's that another device joined once the month had turned here. The season running
// here stays where it runs, once; the later one is kept; the running season is no last season, and what its stages
// hold is paid once, however the popups of the last season are tapped, after the next start as well.
TEST_F(SeasonPassCopyTest, ADownloadBesideALaterSeasonKeepsEachSeasonOnceAndPaysTheRunningOneOnce) {
    struct Road {
        const char* Name;
        /// Another device's copy rather than this device's own snapshot.
        bool OtherDevice;
        /// The month turns while the game runs, and the other device's copy holds the next month's season joined.
        bool MonthTurns;
    };
    const DateTime march = DateTime::Utc(2026, 3, 1);
    const DateTime april = DateTime::Utc(2026, 4, 1);
    const DateTime ahead = DateTime::Utc(2027, 3, 1);
    for (const Road& road : {Road{"its own snapshot", false, false}, Road{"another device's copy", true, false},
                             Road{"the next month's copy after the turn", true, true}}) {
        SCOPED_TRACE(road.Name);
        // The other device, further on in its season.
        Fresh(road.MonthTurns ? DateTime::Utc(2026, 4, 2, 8) : DateTime::Utc(2026, 3, 2, 8));
        Join();
        for (int win = 0; win < 3; ++win)
            Win();
        const std::optional<Json> other = State().CreateServerSnapshot();
        ASSERT_TRUE(other);

        Fresh(DateTime::Utc(2026, 3, 2, 9));
        if (!road.MonthTurns) {
            Clock::Set(DateTime::Utc(2027, 3, 2, 9));
            Boot();
            Join();
            for (int win = 0; win < 2; ++win)
                Win();
            Clock::Set(DateTime::Utc(2026, 3, 2, 10));
            Boot();
            ASSERT_EQ(State().PreviousSeasonPass->StartDate, ahead);
        }
        Join();
        for (int win = 0; win < 6; ++win)
            Win();
        if (road.MonthTurns) Clock::Set(DateTime::Utc(2026, 4, 2, 9));
        State().ProcessServerSnapshot(road.OtherDevice ? other->Dump() : State().CreateServerSnapshot()->Dump());
        Win();
        Relaunch(road.MonthTurns ? DateTime::Utc(2026, 4, 2, 11) : DateTime::Utc(2026, 3, 2, 11), false);

        const DateTime later = road.MonthTurns ? april : ahead;
        ASSERT_EQ(SeasonsOf(march).size(), 1u) << "the running season, once";
        ASSERT_EQ(SeasonsOf(later).size(), 1u) << "the later season kept";
        EXPECT_TRUE(SeasonsOf(later)[0]->IsEnrolled());
        EXPECT_GE(SeasonsOf(later)[0]->CurrentMilestone()->Number, road.MonthTurns ? 2u : 1u) << "with its stage";
        SeasonPassModel& running = *SeasonsOf(march)[0];
        if (road.MonthTurns) {
            EXPECT_EQ(&Current(), SeasonsOf(april)[0].get()) << "the clock's month";
            EXPECT_EQ(State().LastSeasonOver().get(), &running) << "March is over";
        } else {
            EXPECT_EQ(&Current(), &running);
            EXPECT_FALSE(State().LastSeasonOver()) << "the season running is no last season";
        }
        const std::map<RewardType, int> owed = Owed(running);
        ASSERT_FALSE(owed.empty());
        const std::map<RewardType, int> before = Goods();
        for (const auto& milestone : running.Milestones())
            if (milestone->GetRewardForPath(Free)->CurrentState == Granted) running.ClaimPathReward(milestone, Free);
        _controller->ClaimAllUnclaimedRewards();
        _controller->ClaimAllUnclaimedRewards();
        Relaunch(road.MonthTurns ? DateTime::Utc(2026, 4, 2, 12) : DateTime::Utc(2026, 3, 2, 12), false);
        _controller->ClaimAllUnclaimedRewards();
        EXPECT_EQ(Gained(before), owed) << "each stage paid once";
        EndScene();
    }
    TakeErrors();
    TakeWarnings();
}

// A save from before, whose download left the running month's season in both places: the one in the previous place is
// no last season, so the popups pay nothing of the stages claimed where the season runs.
TEST_F(SeasonPassCopyTest, ASaveHoldingTheRunningSeasonInBothPlacesPaysItsStagesOnce) {
    Boot();
    Join();
    for (int win = 0; win < 6; ++win)
        Win();
    State().PreviousSeasonPass = State().CurrentSeasonPass;
    PfdSaveGame::SetDirty<SeasonPassState>();
    Relaunch(DateTime::Utc(2026, 3, 2, 11), false);
    ASSERT_EQ(SeasonsOf(DateTime::Utc(2026, 3, 1)).size(), 2u);
    const std::map<RewardType, int> owed = Owed(Current());
    const std::map<RewardType, int> before = Goods();
    Current().ClaimAllUnclaimedRewards();
    _controller->ClaimAllUnclaimedRewards();
    UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
    EXPECT_EQ(Gained(before), owed);
}

// The pass's screen while the pass waits for the services' copy of its lost file: a reward earned on the season that
// stands in shows no "Claim!", and neither its tap nor the badge offers it; once the copy has come, the screen shows it
// to be claimed, and its tap pays it once.
TEST_F(SeasonPassCopyTest, ARewardHeldForTheServicesCopyShowsNoClaimUntilTheCopyHasCome) {
    ShowScreens();
    Fresh(DateTime::Utc(2026, 3, 2, 9));
    SeasonPassController& controller = Boot();
    Join();
    Win();
    const auto earned = [] {
        std::vector<Ref<UISeasonPassScreenMilestoneReward>> cards;
        const Ref<UISeasonPassScreen> screen = UIProxy::GetOpenScreen<UISeasonPassScreen>();
        if (!screen) return cards;
        for (const Ref<UISeasonPassScreenMilestoneReward>& card :
             screen->GetNode()->GetAllInChildren<UISeasonPassScreenMilestoneReward>(Search::IncludeInactive))
            if (card->CurrentState == Granted) cards.push_back(card);
        return cards;
    };
    const auto open = [&controller] {
        if (const Ref<UISeasonPassScreen> screen = UIProxy::GetOpenScreen<UISeasonPassScreen>()) {
            screen->Close();
            RunSeconds(2);
        }
        (void)Await(controller.ViewModel()->OpenSeasonPassScreen(false));
        RunSeconds(2);
    };
    ASSERT_TRUE(ClaimsOf(Current()).empty());

    Player().AwaitServicesCopy("SeasonPass", Clock::UtcNow());
    open();
    ASSERT_FALSE(earned().empty());
    ASSERT_FALSE(IConnectivityManager::IsOnline());
    for (const Ref<UISeasonPassScreenMilestoneReward>& card : earned()) {
        EXPECT_FALSE(card->GetNode()->Find("cta")->IsActive()) << "while the pass waits";
        EXPECT_EQ(card->GetSingleRewardTooltipText(), LocalizedStringsDatabase::NoInternetConnection.Get())
            << "a tap tells why, offline, and not that the stage is still to be reached";
        card->OnPointerClick();
    }
    RunSeconds(1);
    EXPECT_TRUE(ClaimsOf(Current()).empty());
    EXPECT_EQ(controller.BadgeViewModel()->PendingRewards(), 0);

    Player().StopAwaitingServicesCopy("SeasonPass");
    EXPECT_GT(controller.BadgeViewModel()->PendingRewards(), 0);
    open();
    const std::vector<Ref<UISeasonPassScreenMilestoneReward>> cards = earned();
    ASSERT_FALSE(cards.empty());
    for (const Ref<UISeasonPassScreenMilestoneReward>& card : cards)
        EXPECT_TRUE(card->GetNode()->Find("cta")->IsActive()) << "once the copy has come";
    cards.front()->OnPointerClick();
    RunSeconds(1);
    EXPECT_EQ(ClaimsOf(Current()).size(), 1u);
    TakeErrors();
    TakeWarnings();
}

// The last season's vault, while the pass waits for the services' copy of its lost file: the copy may hold it paid
// already, on this device before the loss or on another, so a tap pays nothing and leaves it to be had. Once the copy
// has come, the vault pays once if the copy left it unpaid, and not at all if it was paid.
TEST_F(SeasonPassCopyTest, TheLastSeasonsVaultPaysNothingWhileThePassWaitsAndOnceAfterTheCopyIfItWasNotPaid) {
    for (const bool paidThere : {false, true}) {
        SCOPED_TRACE(paidThere ? "paid in the copy" : "unpaid in the copy");
        Fresh(DateTime::Utc(2026, 3, 2, 9));
        Join();
        Clock::Set(DateTime::Utc(2026, 4, 2, 9));
        Boot();
        ASSERT_TRUE(State().PreviousSeasonPass);
        SeasonPassModel& previous = *State().PreviousSeasonPass;
        previous.Bank.Value = 1200;
        previous.Bank.IsClaimed = paidThere;
        const std::string theirs = State().CreateServerSnapshot()->Dump();
        previous.Bank.IsClaimed = false;
        const int coins = Player().Coins();

        Player().AwaitServicesCopy("SeasonPass", Clock::UtcNow());
        UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
        EXPECT_EQ(Player().Coins(), coins) << "while the pass waits";
        EXPECT_FALSE(State().PreviousSeasonPass->Bank.IsClaimed);
        EXPECT_FALSE(OnboardingRequiredCommand(State().CurrentSeasonPass, PfdSaveGame::TryGet<SeasonPassState>(),
                                               OnboardingRequiredCommand::OnboardingType::AutoPopup)
                         .HasPendingRewards())
            << "nothing is offered while it waits";

        State().ProcessServerSnapshot(theirs);
        Player().StopAwaitingServicesCopy("SeasonPass");
        UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
        UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
        EXPECT_EQ(Player().Coins(), coins + (paidThere ? 0 : 1200));
        EXPECT_TRUE(State().PreviousSeasonPass->Bank.IsClaimed);
    }
    TakeErrors();
    TakeWarnings();
}

// The premium path's first reward is claimed by itself once the path is on, and reported as claimed; while the pass
// waits for the services' copy of its lost file that claim is held, and nothing is reported as paid.
TEST_F(SeasonPassCopyTest, TheFirstPremiumRewardIsReportedClaimedOnlyWhenItIsPaid) {
    for (const bool waiting : {false, true}) {
        SCOPED_TRACE(waiting ? "waiting for the copy" : "not waiting");
        Fresh(DateTime::Utc(2026, 3, 2, 9));
        Join();
        if (waiting) Player().AwaitServicesCopy("SeasonPass", Clock::UtcNow());
        SeasonPassStateExtensions::ActivatePremium(Current());
        const std::optional<Outcome> outcome = FirstMilestonePremiumRewardStrategy().Execute(Current(), 0);
        const bool claimed = Current().Milestones()[0]->GetRewardForPath(Premium)->IsClaimed();
        EXPECT_EQ(claimed, !waiting);
        EXPECT_EQ(outcome.has_value(), claimed);
    }
    TakeErrors();
    TakeWarnings();
}

// The player keeps the other device's progress, whose wallet comes down whole: a stage claimed only here is still to be
// claimed in the season that comes down, while an ordinary exchange keeps the claim made here. A copy of a device that
// never joined the season comes down the same way: the season played here starts again from its first stage, still
// joined, and an ordinary exchange takes nothing from it.
TEST_F(SeasonPassCopyTest, TheOtherDevicesProgressChosenBringsItsSeasonAsItStands) {
    struct Row {
        const char* Name;
        bool JoinedThere;
        bool Chosen;
        RewardState Expected;
    };
    const Row rows[] = {
        {"the other device's progress chosen", true, true, RewardState::Granted},
        {"an ordinary exchange", true, false, RewardState::Claimed},
        {"the progress of a device that never joined chosen", false, true, RewardState::Default},
        {"an ordinary exchange with a device that never joined", false, false, RewardState::Claimed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Fresh(DateTime::Utc(2026, 4, 3, 9));
        if (row.JoinedThere) {
            Join();
            for (int win = 0; win < 4; ++win)
                Win();
            const auto stage = Current().Milestones()[1];
            ASSERT_TRUE(stage->IsCompleted());
            ASSERT_EQ(stage->GetRewardForPath(Free)->CurrentState, RewardState::Granted);
        }
        const std::optional<Json> copy = State().CreateServerSnapshot();
        ASSERT_TRUE(copy);
        ASSERT_EQ((*copy)["EnrollmentDate"] != 0, row.JoinedThere);

        // This device reached the same stage and claimed it.
        Fresh(DateTime::Utc(2026, 4, 5, 9));
        Join();
        for (int win = 0; win < 4; ++win)
            Win();
        Current().ClaimPathReward(Current().Milestones()[1], Free);
        if (row.Chosen)
            State().TakeServerSnapshotWhole(copy->Dump());
        else
            State().ProcessServerSnapshot(copy->Dump());
        Boot();
        EXPECT_EQ(Current().StartDate, DateTime::Utc(2026, 4, 1));
        EXPECT_TRUE(Current().IsEnrolled());
        EXPECT_EQ(Current().Milestones()[1]->GetRewardForPath(Free)->CurrentState, row.Expected);
    }
    TakeErrors();
}

// The player keeps the other device's progress, which never joined the season played here: the season comes down as
// that device left it, so its stages start again, but a pass bought here stays bought and shown, and the season stays
// joined, whether it is the month's or the one before with its end found here.
TEST_F(SeasonPassCopyTest, ThePassBoughtHereStaysWhenTheChosenProgressNeverJoinedItsSeason) {
    struct Row {
        const char* Name;
        /// The month of this device's season: 0 the clock's, -1 the one before, whose end the right clock found.
        int Month;
    };
    const Row rows[] = {{"the clock's month", 0}, {"the month before, ended here", -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        const DateTime season = DateTime::Utc(2026, 4 + row.Month, 1);
        // The other device joined only the season before this device's.
        Fresh(DateTime::Utc(2026, 3 + row.Month, 3, 9));
        Join();
        Win();
        const std::optional<Json> copy = State().CreateServerSnapshot();
        ASSERT_TRUE(copy);

        Fresh(DateTime::Utc(2026, 4 + row.Month, 5, 9));
        Join();
        for (int win = 0; win < 4; ++win)
            Win();
        ASSERT_TRUE(SeasonPassController::DeliverPremiumPurchase());
        RunFrames(3);
        const int64_t bought = Current().EnrollmentDate;
        std::optional<DateTime> found;
        if (row.Month < 0) {
            Relaunch(DateTime::Utc(2026, 4, 20, 9), false);
            ASSERT_TRUE(State().PreviousSeasonPass);
            found = State().PreviousSeasonPass->EndFoundAt;
            ASSERT_TRUE(found);
        }

        State().TakeServerSnapshotWhole(copy->Dump());
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start == 0 ? "taken" : "after a relaunch");
            if (start == 0)
                Boot();
            else
                Relaunch(DateTime::Utc(2026, 4, 21, 9), false);
            const auto kept = SeasonsOf(season);
            ASSERT_EQ(kept.size(), 1u) << "the season bought here is held";
            EXPECT_TRUE(kept[0]->IsEnrolled());
            EXPECT_EQ(kept[0]->EnrollmentDate, bought);
            EXPECT_TRUE(kept[0]->IsPremiumActive()) << "the pass bought here";
            EXPECT_THAT(State().PurchasedSeasonPasses, testing::Contains(bought));
            EXPECT_FALSE(kept[0]->Milestones()[2]->IsCompleted()) << "the stages reached here went with their wallet";
            if (found) EXPECT_EQ(kept[0]->EndFoundAt, found) << "the end found here";
        }
    }
    TakeErrors();
}

// The same month played on two devices to different stages, the pass bought on one of them: the season folded after
// the month turned pays the premium reward of every stage reached, whichever device reached it.
TEST_F(SeasonPassCopyTest, ASeasonFoldedAfterTheTurnPaysThePremiumOfEveryStageReachedOnEitherDevice) {
    const DateTime april = DateTime::Utc(2026, 4, 1);
    struct Row {
        const char* Name;
        int WinsThere;
        bool BoughtThere;
        int WinsHere;
    };
    const Row rows[] = {
        {"bought on the device behind, over there", 1, true, 8},
        {"bought on the device behind, here", 8, false, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        Fresh(DateTime::Utc(2026, 4, 3, 9));
        Join();
        for (int win = 0; win < row.WinsThere; ++win)
            Win();
        if (row.BoughtThere) {
            ASSERT_TRUE(SeasonPassController::DeliverPremiumPurchase());
            RunFrames(3);
        }
        const std::optional<Json> copy = State().CreateServerSnapshot();
        ASSERT_TRUE(copy);

        Fresh(DateTime::Utc(2026, 4, 5, 9));
        Join();
        for (int win = 0; win < row.WinsHere; ++win)
            Win();
        if (!row.BoughtThere) {
            ASSERT_TRUE(SeasonPassController::DeliverPremiumPurchase());
            RunFrames(3);
        }
        Relaunch(DateTime::Utc(2026, 5, 2, 9), false);
        State().ProcessServerSnapshot(copy->Dump());
        Boot();

        ASSERT_TRUE(State().PreviousSeasonPass);
        const SeasonPassModel& season = *State().PreviousSeasonPass;
        ASSERT_EQ(season.StartDate, april);
        ASSERT_TRUE(season.IsPremiumActive());
        int completed = 0;
        for (const auto& milestone : season.Milestones()) {
            if (!milestone->IsCompleted()) continue;
            ++completed;
            for (const SeasonPassPathType path : {Free, Premium})
                if (const auto reward = milestone->GetRewardForPath(path))
                    EXPECT_TRUE(reward->IsClaimed() || reward->CurrentState == RewardState::Granted)
                        << "stage " << milestone->Number << " path " << EnumName(path) << " is "
                        << EnumName(reward->CurrentState);
        }
        EXPECT_GT(completed, 2) << "the further device's stages are held";
    }
    TakeErrors();
}

// January reached on both devices after the services last held it here, and claimed on the other device: a copy of
// its February and March puts January out of the two seasons held here, and nothing of it is paid here again (what was
// reached here alone goes with it: the device cannot tell it from what the other device paid).
TEST_F(SeasonPassCopyTest, ASeasonPutOutByACopyOfTwoLaterSeasonsPaysNothingAgainAtTheNextStart) {
    int grants = 0;
    const Log::Listener listener([&](LogSeverity, std::string_view line) {
        if (line.find("Grant") != std::string_view::npos && line.ends_with("from SeasonPass")) ++grants;
    });
    // The other device: January to two stages, which the services hold and this device sees.
    Fresh(DateTime::Utc(2026, 1, 3, 9));
    Join();
    Win();
    Win();
    const Json january = *State().CreateServerSnapshot();
    // It plays on in January, claims every stage it reached, and goes on to February and March.
    for (int win = 0; win < 4; ++win)
        Win();
    grants = 0;
    for (const auto& milestone : Current().GetCompletedMilestones())
        if (milestone->GetRewardForPath(Free)->IsGranted()) Current().ClaimPathReward(milestone, Free);
    ASSERT_GT(grants, 0) << "the other device claimed its January stages";
    Relaunch(DateTime::Utc(2026, 2, 3, 9), false);
    Join();
    Win();
    Relaunch(DateTime::Utc(2026, 3, 3, 9), false);
    Join();
    Win();
    const Json later = *State().CreateServerSnapshot();

    // This device: January as the services held it, then the same stages reached here offline.
    Fresh(DateTime::Utc(2026, 1, 5, 9));
    State().ProcessServerSnapshot(january.Dump());
    State().NoteTheServicesCopy(january);
    Boot();
    for (int win = 0; win < 4; ++win)
        Win();
    Relaunch(DateTime::Utc(2026, 3, 5, 9), false);
    State().ProcessServerSnapshot(later.Dump());
    grants = 0;
    Relaunch(DateTime::Utc(2026, 3, 5, 10), false);
    EXPECT_EQ(grants, 0) << "stages the other device reached and claimed";
    TakeErrors();
}

/// The season joined on a clock ahead pays what it holds once as it makes way, and is gone: a copy taken before that,
/// which another device or the services may still hold, must not bring it back to be paid a second time. The road is
/// played without the copy and with it, and pays the same.
TEST_F(SeasonPassCopyTest, AnOlderCopyThatStillHoldsASeasonAheadPaidAsItMadeWayDoesNotBringItBack) {
    const DateTime ahead = DateTime::Utc(2027, 3, 1);
    std::optional<std::map<RewardType, int>> withoutTheCopy;
    for (const bool withTheOlderCopy : {false, true}) {
        SCOPED_TRACE(withTheOlderCopy ? "the older copy comes down after the season ahead made way" : "no copy");
        Fresh(DateTime::Utc(2026, 3, 2, 9));
        Join();
        Clock::Set(DateTime::Utc(2027, 3, 2, 9));
        Boot();
        Join();
        ASSERT_TRUE(SeasonPassController::DeliverPremiumPurchase());
        RunFrames(3);
        for (int win = 0; win < 6; ++win)
            Win();
        Current().IsPassComplete = true;
        Current().Bank.Value = 1200;
        const std::map<RewardType, int> owed = Owed(Current());
        Relaunch(DateTime::Utc(2026, 3, 2, 10), false);
        ASSERT_EQ(State().PreviousSeasonPass->StartDate, ahead);
        const std::optional<Json> older = State().CreateServerSnapshot();
        ASSERT_TRUE(older);
        const std::map<RewardType, int> before = Goods();
        Relaunch(DateTime::Utc(2026, 4, 2, 9), false);
        EXPECT_EQ(Gained(before), owed) << "paid as it made way";
        if (withTheOlderCopy) State().ProcessServerSnapshot(older->Dump());
        EXPECT_FALSE(State().PreviousSeasonPass && State().PreviousSeasonPass->StartDate == ahead)
            << "the season ahead came back from the older copy";
        EXPECT_FALSE(State().CurrentSeasonPass && State().CurrentSeasonPass->StartDate == ahead);
        // Every way it could be paid again: the next month's end, its Collect and vault, and the clock coming to it.
        Relaunch(DateTime::Utc(2026, 4, 2, 10), false);
        Join();
        Relaunch(DateTime::Utc(2026, 5, 2, 9), false);
        _controller->ClaimAllUnclaimedRewards();
        UISeasonPassBonusBankScreen::OnBonusVaultClaimReward.Raise();
        Relaunch(DateTime::Utc(2027, 3, 2, 9), false);
        _controller->ClaimAllUnclaimedRewards();
        if (!withoutTheCopy)
            withoutTheCopy = Gained(before);
        else
            EXPECT_EQ(Gained(before), *withoutTheCopy) << "the older copy paid something again";
        EndScene();
    }
    TakeErrors();
    TakeWarnings();
}

} // namespace
} // namespace pitfold
