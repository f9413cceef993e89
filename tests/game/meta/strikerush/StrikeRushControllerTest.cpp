#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <set>

#include "core/Environment.h"
#include "core/time/Clock.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/social/bots/BotProgressionEngine.h"
#include "game/backend/hosted/social/bots/BotTunables.h"
#include "game/config/HeldRewardList.h"
#include "game/config/Rewards.h"
#include "game/framework/IPopupManager.h"
#include "game/gameflow/IApplication.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/strikerush/StrikeRushAnalytics.h"
#include "game/meta/strikerush/StrikeRushBadgeViewModel.h"
#include "game/meta/strikerush/StrikeRushController.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/meta/strikerush/StrikeRushTunables.h"
#include "game/meta/strikerush/StrikeRushViewModel.h"
#include "game/meta/strikerush/UIStrikeRushBadge.h"
#include "game/meta/strikerush/UIStrikeRushPopups.h"
#include "game/save/states/GameRecordType.h"
#include "game/startup/PitfoldApplication.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenManager.h"
#include "game/ui/widgets/rewards/VisualRewardInLeaderboard.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

DateTime Friday(int hour, int minute = 0) {
    return DateTime::Utc(2026, 3, 6).AddHours(hour).AddMinutes(minute);
}

const LevelCompletedData Won{.Stars = 3};

class StrikeRushControllerTest : public SavedGameTest {
protected:
    StrikeRushControllerTest() {
        Clock::Set(Friday(9));
        _wasEnabled = StrikeRushTunables::Remote::Enabled().Value();
        StrikeRushTunables::Remote::Enabled().SetValue(true);
        Player().SetLevel(29);
        IPopupManager::Destroy();
        IPopupManager::InitializeInstance({});
        BotsSystemProxy::Initialize(BotTunables::CentralBotSystemConfig(*ABTestManager::Instance));
    }

    ~StrikeRushControllerTest() override {
        if (_controller) _controller->EndLifetime();
        StrikeRushTunables::Remote::Enabled().SetValue(_wasEnabled);
        IPopupManager::Destroy();
    }

    /// As the feature manager starts it at a boot of the game scene.
    StrikeRushController& Boot() {
        if (_controller) _controller->EndLifetime();
        _controller = std::make_shared<StrikeRushController>();
        Await(_controller->PreInitializeAsync());
        if (_controller->ShouldBeInitialized()) Await(_controller->InitializeAsync());
        return *_controller;
    }

    /// Writes the strike rush as a checkpoint would, and opens the save again as a new launch.
    static void Restart() {
        PfdSaveGame::SetDirty<StrikeRushState>();
        Await(PfdSaveGame::Instance->SaveSingleStateAsync<StrikeRushState>("test"));
        OpenSave();
        Player().SetLevel(29);
    }

    /// Ends the running controller, restarts, and boots again with the clock at `clock`.
    StrikeRushController& RestartAt(DateTime clock) {
        if (_controller) _controller->EndLifetime();
        _controller = nullptr;
        Restart();
        Clock::Set(clock);
        return Boot();
    }

    static StrikeRushState& State() { return PfdSaveGame::Get<StrikeRushState>(); }

    static float UnlimitedLivesMinutes() {
        return Player().GetItemInventoryCount(RewardType::UnlimitedLives, Clock::UtcNow());
    }

    std::shared_ptr<StrikeRushController> _controller;
    bool _wasEnabled = false;
};

TEST_F(StrikeRushControllerTest, TheFirstWinEnrolsAndSixWinsClimbTheLadderOnABoardOfFifty) {
    StrikeRushController& controller = Boot();
    ASSERT_TRUE(controller.IsInitialized());
    EXPECT_FALSE(controller.IsEnrolled());
    controller.OnLevelFailed();
    controller.OnLevelCompleted({.IsBreakTime = true});
    EXPECT_FALSE(controller.IsEnrolled()) << "neither a loss nor a break level enrols";
    EXPECT_TRUE(controller.GetAnalytics().IsNull());

    std::vector<int> scored;
    for (int win = 0; win < 6; ++win) {
        controller.OnLevelCompleted(Won);
        scored.push_back(controller.Model()->LastPointsAdded);
    }
    EXPECT_THAT(scored, ElementsAre(1, 5, 10, 20, 100, 100));
    EXPECT_EQ(State().CurrentStrikeRush->Points, 236);
    EXPECT_TRUE(State().StateFlags.HasFirstEnrolled);
    EXPECT_EQ(controller.Model()->PlayerLevelWhenEnroll, 30);

    controller.UpdateLeaderboardInViewModel();
    EXPECT_EQ(controller.ViewModel()->CurrentEntryParticipants().size(), 50u);
    EXPECT_EQ(controller.ViewModel()->PlayerMetaEventParticipant()->Points(), 236);

    const Json block = controller.GetAnalytics();
    EXPECT_EQ(block["id"].AsString(), "Strike Rush_26-03-06_attempt_1");
    EXPECT_EQ(block["points_cummulative"].AsInt(), 236);
    EXPECT_EQ(block["strike_rush_multiplier"]["win_streak_multiplier"].AsInt(), 100);
    EXPECT_GE(block["player_ranking"].AsInt(), 1);

    controller.OnLevelQuit();
    EXPECT_EQ(controller.Model()->MultiplierIndex, 0);
    controller.OnLevelCompleted(Won);
    EXPECT_EQ(controller.Model()->LastPointsAdded, 1);
}

// The rush's file cut after the win that joined it paid its starter: the rush that stands in until the services' copy
// comes has joined nothing, and its first win would join the window again and pay the starter twice. The rush waits;
// the copy brings the join and the starter paid, and the next win pays nothing more.
TEST_F(StrikeRushControllerTest, ARushLostFromItsFileTakesNoWinUntilTheServicesCopyComes) {
    Boot().OnLevelCompleted(Won);
    ASSERT_TRUE(_controller->IsEnrolled());
    _controller->ClaimAllUnclaimedSoloMilestonesRewards();
    const float starter = UnlimitedLivesMinutes();
    ASSERT_GT(starter, 0);
    const std::string theirs = State().CreateServerSnapshot()->Dump();
    _controller->EndLifetime();
    _controller = nullptr;
    Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("test"));
    PfdSaveGame::Close();
    Files::Write(SaveFolder() / "StrikeRushState.save", R"({"CurrentStr)");
    OpenSave();
    Player().SetLevel(29);
    ASSERT_TRUE(Player().AwaitsServicesCopySince("StrikeRush"));
    StrikeRushController& waiting = Boot();
    EXPECT_FALSE(waiting.IsInitialized());
    waiting.OnLevelCompleted(Won);
    waiting.ClaimAllUnclaimedSoloMilestonesRewards();
    EXPECT_FALSE(State().CurrentStrikeRush && State().CurrentStrikeRush->IsEnrolled);
    EXPECT_FLOAT_EQ(UnlimitedLivesMinutes(), starter) << "the starter, paid before the loss, is not paid again";

    // The exchange takes the copy, and lets the mark go.
    State().ProcessServerSnapshot(theirs);
    Player().StopAwaitingServicesCopy("StrikeRush");
    StrikeRushController& back = Boot();
    ASSERT_TRUE(back.IsInitialized());
    EXPECT_TRUE(back.IsEnrolled());
    back.OnLevelCompleted(Won);
    back.ClaimAllUnclaimedSoloMilestonesRewards();
    EXPECT_FLOAT_EQ(UnlimitedLivesMinutes(), starter);
    TakeErrors();
    TakeWarnings();
}

TEST_F(StrikeRushControllerTest, TheWinThatEnrolsSendsTheStartOnlyOnceTheDiskHoldsTheEnrolment) {
    TrackedEvents events;
    Boot();
    // Killed before the win's write: no start goes, and the next launch finds no enrolment.
    KillTheWrites();
    _controller->OnLevelCompleted(Won);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    RunSeconds(1);
    TakeErrors();
    EXPECT_THAT(events.Ids("live_ops_event_started"), testing::IsEmpty())
        << "a start record went for an enrolment that the disk lost";
    _controller->EndLifetime();
    _controller = nullptr;
    OpenSave();
    EXPECT_FALSE(State().CurrentStrikeRush && State().CurrentStrikeRush->IsEnrolled);
}

TEST_F(StrikeRushControllerTest, TheWinThatEnrolsSendsTheStartOnceAndAheadOfItsProgress) {
    TrackedEvents events;
    std::vector<std::string> order;
    Object listener;
    AnalyticsEventTracker::EventTracked.Subscribe(&listener, [&order](const AnalyticsEvent& event) {
        if (event.EventName() == "live_ops_event_started" || event.EventName() == "live_ops_event_progress")
            order.push_back(event.EventName());
    });
    Boot().OnLevelCompleted(Won);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    RunSeconds(1);
    EXPECT_EQ(events.Ids("live_ops_event_started").size(), 1u);
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(order.front(), "live_ops_event_started") << "no progress ahead of the start";
    EXPECT_TRUE(State().CurrentStrikeRush && State().CurrentStrikeRush->IsEnrolled);
}

// The win that enrols, on a disk that takes no write, keeps its start and its progress; the next win's progress waits
// behind them too, and all go once a write holds them, the start first.
TEST_F(StrikeRushControllerTest, TheProgressOfTheWinsAfterAStartWhoseWriteFailedGoesBehindIt) {
    TrackedEvents tracked;
    const auto order = [&tracked] { return tracked.Order({"live_ops_event_started", "live_ops_event_progress"}); };
    KillTheWrites();
    Boot().OnLevelCompleted(Won);
    RunSeconds(1);
    TakeErrors();
    EXPECT_THAT(order(), IsEmpty());
    ReviveTheWrites();
    _controller->OnLevelCompleted(Won);
    RunSeconds(1);
    EXPECT_THAT(order(), ElementsAre("live_ops_event_started", "live_ops_event_progress", "live_ops_event_progress"));
    _controller->OnLevelCompleted(Won);
    RunSeconds(1);
    EXPECT_EQ(order().size(), 4u) << "with nothing held back, the next goes as it is made";
}

TEST_F(StrikeRushControllerTest, AControllerWhoseLifetimeHasEndedHearsNoMoreLevelsThoughItIsStillHeld) {
    Boot();
    GameEventsProxy::OnLevelCompleted.Raise(Won);
    GameEventsProxy::OnLevelCompleted.Raise(Won);
    ASSERT_EQ(State().CurrentStrikeRush->Points, 6) << "levels count while it lives";

    const std::shared_ptr<StrikeRushController> held = _controller;
    _controller->EndLifetime();
    _controller = nullptr;
    GameEventsProxy::OnLevelCompleted.Raise(Won);
    GameEventsProxy::OnLevelQuit.Raise();
    EXPECT_EQ(State().CurrentStrikeRush->Points, 6);
    EXPECT_EQ(held->Model()->MultiplierIndex, 2) << "nor does a quit reset its streak";
}

TEST_F(StrikeRushControllerTest, ARestartInTheWindowGoesOnWithTheSameEventAndItsLiveCheckpoints) {
    Boot().OnLevelCompleted(Won);
    _controller->OnLevelCompleted(Won);
    _controller->EndLifetime();
    _controller = nullptr;
    Restart();

    StrikeRushController& again = Boot();
    ASSERT_TRUE(again.IsEnrolled());
    EXPECT_EQ(again.Model()->Points, 6);
    EXPECT_EQ(again.Model()->MultiplierIndex, 2);
    // The waiting outcomes were read back as copies; the badge must replay the event's own checkpoints.
    bool linked = false;
    for (const StrikeRushOutcomes& outcome : again.BadgeViewModel()->PendingOutcomes())
        for (const auto& milestone : outcome.AffectedSoloMilestones) {
            linked = true;
            EXPECT_EQ(milestone, again.Model()->SoloMilestones.at(size_t(milestone->Id))) << milestone->Id;
        }
    EXPECT_TRUE(linked);
}

TEST_F(StrikeRushControllerTest, TheStarterRewardIsPaidOnceWhetherItsFlightLandsOrClaimingAllComesFirst) {
    const RewardSettings starter{.Type = RewardType::UnlimitedLives, .Quantity = 30};
    StrikeRushController& controller = Boot();
    controller.OnLevelCompleted(Won);
    ASSERT_TRUE(controller.Model()->SoloMilestones[0]->IsCompleted());
    UIStrikeRushBadge::OnAnimateRewardFinished.Raise(starter);
    EXPECT_EQ(UnlimitedLivesMinutes(), 30);
    EXPECT_TRUE(State().CurrentStrikeRush->SoloMilestones[0]->IsClaimed()) << "recorded with the grant";
    UIStrikeRushBadge::OnAnimateRewardFinished.Raise(starter);
    controller.ClaimAllUnclaimedSoloMilestonesRewards();
    EXPECT_EQ(UnlimitedLivesMinutes(), 30) << "neither a second flight nor claiming all pays it again";

    // A flight that never came: claiming all pays it with the others.
    State().CurrentStrikeRush = std::make_shared<StrikeRushModel>();
    Clock::Set(Friday(9).AddDays(7));
    StrikeRushController& next = Boot();
    next.OnLevelCompleted(Won);
    next.ClaimAllUnclaimedSoloMilestonesRewards();
    EXPECT_EQ(UnlimitedLivesMinutes(), 30);
    EXPECT_TRUE(next.Model()->SoloMilestones[0]->IsClaimed());
}

TEST_F(StrikeRushControllerTest, AnEventThatEndsWithRewardsToClaimIsCountedOnceHoweverOftenItIsFoundOver) {
    TrackedEvents events;
    StrikeRushController& controller = Boot();
    for (int win = 0; win < 4; ++win)
        controller.OnLevelCompleted(Won);
    EXPECT_TRUE(controller.HasUnclaimedSoloMilestonesRewards());
    _controller->EndLifetime();
    _controller = nullptr;
    Restart();

    // Saturday's rush has begun; Friday's still holds its checkpoints' rewards.
    for (int start = 0; start < 3; ++start) {
        Clock::Set(Friday(24 + 9 + start));
        StrikeRushController& finished = Boot();
        EXPECT_EQ(finished.StartDate(), Friday(8));
        EXPECT_TRUE(finished.IsFinished());
        EXPECT_TRUE(finished.HasPendingRewards());
        _controller->EndLifetime();
        _controller = nullptr;
        Restart();
    }
    EXPECT_EQ(State().EventsPlayedCount, 1);
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "its end waits for what it owes to be paid";

    const int points = State().CurrentStrikeRush->Points;
    Boot().ClaimAllUnclaimedSoloMilestonesRewards();
    _controller->ClaimUnclaimedLeaderboardRewards();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "the claim of the last reward reports the end, once";
    EXPECT_EQ(ended[0]["event_id"].AsString(), "Strike Rush_26-03-06_attempt_1");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), points);
    ASSERT_GE(ended[0]["rewards_granted"].Size(), 1u);
    for (const Json& reward : ended[0]["rewards_granted"].Items())
        EXPECT_TRUE(reward["claimed"].AsBool()) << reward.ToText();
    EXPECT_EQ(ended[0]["rewards_collected"].AsInt(), int(ended[0]["rewards_granted"].Size()));
    _controller->EndLifetime();
    _controller = nullptr;
    Restart();
    EXPECT_EQ(Boot().StartDate(), Friday(32)) << "with nothing left to claim, the next rush begins";
    EXPECT_FALSE(_controller->IsEnrolled());
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
}

TEST_F(StrikeRushControllerTest, ARushThatWasNeverJoinedHasNoPlaceThatPaysAndTheNextOneBeginsAtOnce) {
    // With so few opponents even an empty score would stand among the places that win prizes.
    const int opponents = StrikeRushTunables::Remote::OpponentsCount().Value();
    StrikeRushTunables::Remote::OpponentsCount().SetValue(3);
    EXPECT_FALSE(Boot().IsEnrolled());
    _controller->EndLifetime();
    _controller = nullptr;
    Restart();
    Clock::Set(Friday(24 + 9));
    EXPECT_EQ(Boot().StartDate(), Friday(32));
    EXPECT_EQ(State().EventsPlayedCount, 0);
    StrikeRushTunables::Remote::OpponentsCount().SetValue(opponents);
}

/// A rush that a start finds over with nothing left to claim, its checkpoints claimed and its place paying nothing,
/// is counted and reported once before the next rush takes its place.
TEST_F(StrikeRushControllerTest, ARushFoundOverWithNothingToClaimIsReportedOnceBeforeTheNextBegins) {
    TrackedEvents events;
    StrikeRushController& controller = Boot();
    controller.OnLevelCompleted(Won);
    controller.ClaimAllUnclaimedSoloMilestonesRewards();
    ASSERT_FALSE(controller.HasPendingRewards());
    _controller->EndLifetime();
    _controller = nullptr;
    Restart();
    events.Take("live_ops_event_ended");

    for (int start = 0; start < 2; ++start) {
        Clock::Set(Friday(24 + 9 + start));
        EXPECT_EQ(Boot().StartDate(), Friday(32));
        _controller->EndLifetime();
        _controller = nullptr;
        Restart();
    }
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), "Strike Rush_26-03-06_attempt_1");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 1);
    EXPECT_EQ(State().EventsPlayedCount, 1);
}

/// The older road's copy of the same rush, downloaded at a start, as it went up before its end: the end that this
/// device found, held or let stand, is reported once, and counted once.
TEST_F(StrikeRushControllerTest, ARushsEndIsReportedOnceOverADownloadOfTheSameRushTakenBeforeIt) {
    TrackedEvents events;
    const DateTime wednesday = Friday(9).AddDays(5);
    for (const bool endHeld : {true, false}) {
        SCOPED_TRACE(endHeld ? "its end held" : "its end let stand");
        State() = StrikeRushState();
        RestartAt(Friday(9)).OnLevelCompleted(Won);
        _controller->ClaimAllUnclaimedSoloMilestonesRewards();
        const std::string uploaded = State().CreateServerSnapshot()->Dump();
        RestartAt(wednesday);
        ASSERT_TRUE(State().EndedAhead);
        if (!endHeld) RestartAt(wednesday.AddHours(1));
        const int played = State().EventsPlayedCount;

        StrikeRushController::PreloadData({{StrikeRushController::USER_DATA_STRIKE_RUSH_STATE, uploaded}});
        RestartAt(wednesday.AddHours(2));
        RestartAt(wednesday.AddHours(3));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0]["event_id"].AsString(), "Strike Rush_26-03-06_attempt_1");
        EXPECT_EQ(State().EventsPlayedCount, played);
    }
}

/// A start whose clock runs a year ahead finds the joined rush over, with nothing to claim, and another in its place,
/// or none where that clock stands between two windows. Levels played there without a join, the scene built again
/// after each, leave it so. Put right inside the rush's window, the clock finds the rush back as it was, and it goes
/// on; its end is reported once, by a start past its window again. A rush joined on the clock ahead, with its starter
/// paid there, is let go then with its own one end, and its window pays no second starter.
TEST_F(StrikeRushControllerTest, ARushReplacedByAClockAheadComesBackWhenTheClockIsRightAndEndsOnce) {
    TrackedEvents events;
    const RewardSettings starter{.Type = RewardType::Coin, .Quantity = 30};
    const struct {
        const char* name;
        DateTime ahead;
        bool joinedAhead;
        /// Later launches on that clock, from the first one there.
        std::vector<TimeSpan> launchedThereAgain;
    } cases[] = {
        {"not joined ahead", Friday(9).AddDays(366), false, {}},
        {"joined ahead", Friday(9).AddDays(366), true, {TimeSpan::FromMinutes(30)}},
        // Past the joined rush's window there, with a level played: its end is that clock's as well.
        {"joined ahead, launched there past its window",
         Friday(9).AddDays(366),
         true,
         {TimeSpan::FromMinutes(30), TimeSpan::FromDays(3)}},
        // A Wednesday, with no rush on offer.
        {"no rush ahead", Friday(9).AddDays(362), false, {}},
        // A restart after a kill there, and one a day on.
        {"launched there again", Friday(9).AddDays(366), false, {TimeSpan::FromMinutes(30), TimeSpan::FromDays(1)}},
        // One with that clock set an hour back, a year ahead still.
        {"launched there an hour earlier", Friday(9).AddDays(366), false, {-TimeSpan::FromHours(1)}},
    };
    for (const auto& [name, ahead, joinedAhead, launchedThereAgain] : cases) {
        SCOPED_TRACE(name);
        RestartAt(Friday(9)).OnLevelCompleted(Won);
        _controller->OnLevelCompleted(Won);
        _controller->ClaimAllUnclaimedSoloMilestonesRewards();
        const int played = State().EventsPlayedCount;

        StrikeRushController& there = RestartAt(ahead);
        const DateTime aheadStart = there.StartDate();
        EXPECT_NE(aheadStart, Friday(8));
        EXPECT_FALSE(there.IsEnrolled());
        if (joinedAhead) {
            there.OnLevelCompleted(Won);
            UIStrikeRushBadge::OnAnimateRewardFinished.Raise(starter);
            // The scene built again after the level, and later starts on that clock.
            Boot();
            for (const TimeSpan later : launchedThereAgain)
                RestartAt(ahead + later).OnLevelFailed();
            Boot();
            EXPECT_TRUE(State().BeforeJoin);
        } else {
            // A level lost there, one that the rush does not count, and a win where no rush is on offer.
            there.OnLevelFailed();
            Boot().OnLevelCompleted(aheadStart == DateTime::MinValue() ? Won : LevelCompletedData{.IsBreakTime = true});
            EXPECT_FALSE(Boot().IsEnrolled());
            for (const TimeSpan later : launchedThereAgain)
                RestartAt(ahead + later);
            EXPECT_TRUE(State().EndedAhead);
        }
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "the kept rush's end waits";

        StrikeRushController& back = RestartAt(Friday(10));
        ASSERT_TRUE(back.IsEnrolled());
        EXPECT_EQ(back.StartDate(), Friday(8));
        EXPECT_EQ(back.Model()->Points, 6);
        EXPECT_EQ(back.Model()->MultiplierIndex, 2) << "the streak comes back with it";
        EXPECT_EQ(State().EventsPlayedCount, played);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> letGo = events.Take("live_ops_event_ended");
        ASSERT_EQ(letGo.size(), joinedAhead ? 1u : 0u);
        if (joinedAhead) EXPECT_EQ(letGo[0]["players_score"].AsInt(), 1) << "the rush joined ahead ends once";
        back.OnLevelCompleted(Won);
        EXPECT_EQ(back.Model()->Points, 16);
        back.ClaimAllUnclaimedSoloMilestonesRewards();

        RestartAt(Friday(24 + 9));
        RestartAt(Friday(24 + 10));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0]["players_score"].AsInt(), 16);
        EXPECT_EQ(State().EventsPlayedCount, played + 1);

        if (joinedAhead) {
            // The clock ahead again: its window's rush is joined anew, and its starter is not paid a second time.
            StrikeRushController& again = RestartAt(ahead);
            EXPECT_EQ(again.StartDate(), aheadStart);
            const int coins = Player().Coins();
            again.OnLevelCompleted(Won);
            UIStrikeRushBadge::OnAnimateRewardFinished.Raise(starter);
            again.ClaimAllUnclaimedSoloMilestonesRewards();
            EXPECT_EQ(Player().Coins(), coins);
            EXPECT_TRUE(again.Model()->SoloMilestones[0]->IsClaimed());
        }
        State() = StrikeRushState();
    }
}

/// A rush kept on this device to come back when the clock is right: found over by a start a year ahead, in a window
/// there or between two, with or without a rush of that clock joined over it, or set aside by a start with the clock
/// set back two months. The player then keeps another device's progress, whose rush of that window is its own, or the
/// same copy comes down as any download does. Back on the right clock, the rush of the progress kept goes on: the one
/// played here, its checkpoints paid into the wallet left behind, does not come back over it. A download of the same
/// join keeps the further of the two. Each join whose start went ends once: where the copy's rush is the same join,
/// its end is that rush's one end; where it is another join, the end of the one played here goes too, and so does the
/// end of the rush joined ahead.
TEST_F(StrikeRushControllerTest, ARushKeptHereEndsOnceUnderACopyOfItsWindowWhicheverWayItComesDown) {
    TrackedEvents events;
    struct Road {
        const char* name;
        int daysOn;
        int winsThere;
        bool whole;
        int pointsOfTheSameJoin;
        std::vector<int> scoresOfTheSameJoin;
        std::vector<int> scoresOfAnotherJoin;
    };
    const Road roads[] = {
        {"kept a year ahead in a window there", 366, 0, true, 1, {1}, {6, 1}},
        {"kept a year ahead between two windows", 369, 0, true, 1, {1}, {6, 1}},
        {"kept a year ahead and a rush joined over it", 366, 3, true, 1, {16, 1}, {16, 6, 1}},
        {"set aside two months back, the copy kept", -63, 0, true, 1, {1}, {6, 1}},
        {"set aside two months back, the copy downloaded", -63, 0, false, 6, {6}, {6, 1}},
    };
    for (const Road& road : roads)
        for (const bool sameJoin : {true, false}) {
            SCOPED_TRACE(fmt::format("{}, {}", road.name,
                                     sameJoin ? "the copy's rush is the same join" : "the copy's rush is another join"));
            State() = StrikeRushState();
            Json theirs = [&] {
                RestartAt(Friday(9)).OnLevelCompleted(Won);
                return *State().CreateServerSnapshot();
            }();
            if (!sameJoin) theirs.Set("EnrollmentDate", theirs["EnrollmentDate"].AsInt64() + 60);
            _controller->OnLevelCompleted(Won);
            _controller->ClaimAllUnclaimedSoloMilestonesRewards();
            ASSERT_EQ(_controller->Model()->Points, 6);
            RestartAt(Friday(9).AddDays(road.daysOn));
            if (road.daysOn < 0)
                ASSERT_EQ(State().RushesSetAside.size(), 1u);
            else
                ASSERT_TRUE(State().RushEndedAhead);
            for (int win = 0; win < road.winsThere; ++win)
                _controller->OnLevelCompleted(Won);
            if (road.winsThere > 0) ASSERT_TRUE(State().BeforeJoin);
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            events.Take("live_ops_event_ended");

            if (road.whole)
                State().TakeServerSnapshotWhole(theirs.Dump());
            else
                State().ProcessServerSnapshot(theirs.Dump());
            StrikeRushController& back = RestartAt(Friday(10));
            ASSERT_TRUE(back.IsEnrolled());
            EXPECT_EQ(back.StartDate(), Friday(8));
            const int points = sameJoin ? road.pointsOfTheSameJoin : 1;
            EXPECT_EQ(back.Model()->Points, points) << "the rush of the progress kept";
            EXPECT_EQ(back.Model()->SoloMilestones[1]->IsClaimed(), points == 6)
                << "its checkpoint is still to claim, unless claimed in that rush";
            RestartAt(Friday(24 + 9)).ClaimAllUnclaimedSoloMilestonesRewards();
            _controller->ClaimUnclaimedLeaderboardRewards();
            RestartAt(Friday(24 + 10));
            RestartAt(Friday(24 * 2 + 9));
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            std::vector<int> scores;
            for (const Json& ended : events.Take("live_ops_event_ended"))
                scores.push_back(ended["players_score"].AsInt());
            EXPECT_EQ(scores, sameJoin ? road.scoresOfTheSameJoin : road.scoresOfAnotherJoin);
            EXPECT_THAT(State().RushesSetAside, IsEmpty());
            EXPECT_THAT(State().RushesLetGo, IsEmpty());
        }
}

/// The testers' reset starts the rush afresh: a rush kept by a start on a clock ahead, or held over a join there, does
/// not come back over the new one when the clock is put right, and every rush that it lets go whose start went, the
/// one it drops too, has its end reported, once.
TEST_F(StrikeRushControllerTest, AResetLetsNoKeptRushComeBack) {
    TrackedEvents events;
    const RewardSettings starter{.Type = RewardType::Coin, .Quantity = 30};
    enum class Before { Running, KeptAhead, JoinedAhead };
    for (const Before before : {Before::Running, Before::KeptAhead, Before::JoinedAhead}) {
        SCOPED_TRACE(before == Before::Running     ? "over a rush joined on the right clock"
                     : before == Before::KeptAhead ? "kept by a start ahead"
                                                   : "held over a join ahead");
        State() = StrikeRushState();
        RestartAt(Friday(9)).OnLevelCompleted(Won);
        _controller->OnLevelCompleted(Won);
        _controller->ClaimAllUnclaimedSoloMilestonesRewards();
        if (before != Before::Running) {
            StrikeRushController& there = RestartAt(Friday(9).AddDays(366));
            if (before == Before::JoinedAhead) {
                there.OnLevelCompleted(Won);
                UIStrikeRushBadge::OnAnimateRewardFinished.Raise(starter);
                RestartAt(Friday(9).AddDays(366).AddMinutes(30));
                ASSERT_TRUE(State().BeforeJoin);
                ASSERT_TRUE(State().CurrentStrikeRush->IsEnrolled) << "the rush joined ahead is the current one";
            } else {
                ASSERT_TRUE(State().EndedAhead);
            }
        }
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));

        {
            // The reset reloads the game; here the reload stops short of a new application.
            const struct Reloads {
                Reloads() {
                    IApplication::RestartWith([]() -> Task<> { co_return; });
                }
                ~Reloads() { IApplication::RestartWith(&PitfoldApplication::RestartApplication); }
            } reloads;
            Await(_controller->Reset());
        }
        EXPECT_FALSE(State().EndedAhead);
        EXPECT_FALSE(State().RushEndedAhead);
        EXPECT_FALSE(State().BeforeJoin);
        StrikeRushController& back = RestartAt(Friday(10));
        EXPECT_FALSE(back.IsEnrolled()) << "the rush kept before the reset stays gone";
        EXPECT_EQ(back.Model()->Points, 0);
        // Past every window, on either clock: nothing of before the reset ends again.
        for (const DateTime clock : {Friday(9).AddDays(366 + 14), Friday(10).AddDays(14)}) {
            RestartAt(clock);
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        }
        std::map<std::string, int> started, ended;
        for (const Json& record : events.Take("live_ops_event_started"))
            ++started[record["event_id"].AsString()];
        for (const Json& record : events.Take("live_ops_event_ended"))
            ++ended[record["event_id"].AsString()];
        EXPECT_EQ(started.size(), before == Before::JoinedAhead ? 2u : 1u);
        EXPECT_EQ(ended, started) << "each rush that started ends once";
    }
}

/// A rush over with its starter done but never flown in, and nothing else to claim, opens no results: the starter is
/// paid as the rush ends, by a start or by the scene built again past the window, or by the timer while the game runs,
/// once, ahead of the end record, which lists it as claimed.
TEST_F(StrikeRushControllerTest, AStarterThatNeverFlewInIsPaidOnceWhenItsRushEndsWithNothingElseToClaim) {
    TrackedEvents events;
    enum class Road { Start, SceneBuilt, Timer };
    for (const Road road : {Road::Start, Road::SceneBuilt, Road::Timer}) {
        SCOPED_TRACE(road == Road::Start        ? "a start past the window"
                     : road == Road::SceneBuilt ? "the scene built again past the window"
                                                : "the timer's end while the game runs");
        State() = StrikeRushState();
        RestartAt(Friday(9)).OnLevelCompleted(Won);
        ASSERT_TRUE(_controller->Model()->SoloMilestones[0]->IsCompleted()) << "its flight never lands";
        ASSERT_FALSE(_controller->Model()->HasUnclaimedSoloMilestonesRewards());
        // The unlimited lives that the player holds, as the clock past the window finds them.
        Clock::Set(Friday(24 + 9));
        const float lives = std::max(0.f, UnlimitedLivesMinutes());
        Clock::Set(Friday(9));
        StrikeRushController* next = nullptr;
        if (road == Road::Start) {
            next = &RestartAt(Friday(24 + 9));
        } else {
            Clock::Set(Friday(24 + 9));
            if (road == Road::Timer) {
                _controller->EventTimer()->CalculateRemainingTime();
                _controller->EventTimer()->Update(1.0f);
                ASSERT_TRUE(_controller->Model()->HasReportedEnd) << "the timer ends the rush";
                EXPECT_EQ(UnlimitedLivesMinutes(), lives + 30) << "the starter is paid as the end is reported";
            }
            next = &Boot();
        }
        ASSERT_EQ(next->StartDate(), Friday(32));
        EXPECT_EQ(UnlimitedLivesMinutes(), lives + 30) << "the starter is paid";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        RestartAt(Friday(24 + 9));
        EXPECT_EQ(UnlimitedLivesMinutes(), lives + 30) << "and only once";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u);
        bool listed = false;
        for (const Json& reward : ended[0]["rewards_granted"].Items())
            if (reward["step"].AsInt() == 1) listed = reward["claimed"].AsBool();
        EXPECT_TRUE(listed) << ended[0].ToText();
    }
}

/// The older upload road sends the goods with the records queued beside them: the starter paid as its rush ends is
/// queued with the strike rush's state, which marks its window paid, even where no new rush follows to queue it.
TEST_F(StrikeRushControllerTest, AStarterPaidAsItsRushEndsIsQueuedForTheServicesWithTheRush) {
    const DateTime monday = Friday(72 + 9); // between the weekend's windows and the next
    for (const bool launch : {true, false}) {
        SCOPED_TRACE(launch ? "a start past the window" : "the scene built again past the window");
        State() = StrikeRushState();
        RestartAt(Friday(9)).OnLevelCompleted(Won);
        ASSERT_TRUE(_controller->Model()->SoloMilestones[0]->IsCompleted());
        Clock::Set(monday);
        const float lives = std::max(0.f, UnlimitedLivesMinutes());
        if (launch) {
            _controller->EndLifetime();
            _controller = nullptr;
            Restart();
            Clock::Set(monday);
        }
        Player().ResetRecordData();
        Boot();
        ASSERT_EQ(UnlimitedLivesMinutes(), lives + 30);
        ASSERT_FALSE(_controller->IsEnrolled()) << "no rush is on offer on a Monday";
        EXPECT_TRUE(Player().RecordData.Contains(GameRecordType::UpdateUnlimitedLivesTimer));
        EXPECT_TRUE(Player().RecordData.Contains(GameRecordType::UpdateStrikeRushState))
            << Player().RecordData.ToString();
    }
}

/// A rush whose window closes while the game runs ends when the scene is next built, its end sent at once: the clock
/// has run on there.
TEST_F(StrikeRushControllerTest, ARushFoundOverWhileTheGameRunsEndsAtOnce) {
    TrackedEvents events;
    Boot().OnLevelCompleted(Won);
    _controller->ClaimAllUnclaimedSoloMilestonesRewards();
    Clock::Set(Friday(24 + 9));
    EXPECT_EQ(Boot().StartDate(), Friday(32));
    EXPECT_FALSE(State().EndedAhead);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), "Strike Rush_26-03-06_attempt_1");
    RestartAt(Friday(24 + 10));
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
    EXPECT_EQ(State().EventsPlayedCount, 1);
}

/// A rush kept by a start a year ahead, and the rush of that day joined there with its starter paid. The clock is then
/// put right past the kept rush's window, on the Saturday with a rush of its own or the Wednesday after with none: the
/// rush joined ahead is let go with its one end, the kept rush's end stands with its own, and the day's rush is
/// offered. So too where a launch there found the rush joined ahead over with its checkpoints still to claim, or its
/// place on the board was claimed there. When the real clock comes to the window joined ahead, its starter and the
/// checkpoints and place claimed there are paid no second time, and those never claimed there are its to pay.
TEST_F(StrikeRushControllerTest, ARushJoinedAheadIsLetGoOnTheRightClockPastTheKeptRushsWindow) {
    TrackedEvents events;
    const RewardSettings starter{.Type = RewardType::Coin, .Quantity = 30};
    const DateTime ahead = Friday(9).AddDays(366);
    /// When the checkpoints reached there are claimed there: before the rush's end, never, or after its end was found
    /// there, which reports the end there; or after its end with its place on the board too.
    enum class Claim { BeforeItsEnd, Never, AfterItsEnd, PlaceToo };
    const struct {
        const char* name;
        DateTime back;
        DateTime offered;
        /// A launch on the clock ahead past the joined rush's window, with a level played there.
        bool launchedThereAfter;
        /// Won there in a row: past the first, checkpoints beyond the starter are reached there.
        int winsThere = 1;
        Claim claimThere = Claim::BeforeItsEnd;
        /// A launch there a week on, in a later window whose rush is not joined, with a level lost there.
        bool laterRushThere = false;
    } cases[] = {
        {"a Saturday", Friday(24 + 9), Friday(32), false},
        {"a Wednesday", Friday(9).AddDays(5), DateTime::MinValue(), false},
        {"a Saturday, after a launch ahead past the joined rush's window", Friday(24 + 9), Friday(32), true},
        {"a Saturday, checkpoints claimed ahead", Friday(24 + 9), Friday(32), false, 4},
        {"inside the kept rush's window, checkpoints claimed ahead", Friday(10), Friday(8), false, 4},
        {"a Saturday, found over ahead with checkpoints to claim", Friday(24 + 9), Friday(32), true, 4, Claim::Never},
        {"inside the kept rush's window, found over ahead with checkpoints to claim", Friday(10), Friday(8), true, 4,
         Claim::Never},
        {"a Saturday, checkpoints claimed ahead after its end", Friday(24 + 9), Friday(32), true, 4,
         Claim::AfterItsEnd},
        {"inside the kept rush's window, checkpoints claimed ahead after its end", Friday(10), Friday(8), true, 4,
         Claim::AfterItsEnd},
        {"a Saturday, place claimed ahead", Friday(24 + 9), Friday(32), true, 4, Claim::PlaceToo},
        {"inside the kept rush's window, place claimed ahead", Friday(10), Friday(8), true, 4, Claim::PlaceToo},
        {"inside the kept rush's window, claimed ahead after its end, then a later rush there", Friday(10), Friday(8),
         true, 4, Claim::AfterItsEnd, true},
        {"a Saturday, claimed ahead after its end, then a later rush there", Friday(24 + 9), Friday(32), true, 4,
         Claim::AfterItsEnd, true},
        {"inside the kept rush's window, claimed ahead before its end, then a later rush there", Friday(10), Friday(8),
         true, 4, Claim::BeforeItsEnd, true},
    };
    // With so few opponents the player's place pays: so only in the rushes of the window joined ahead, whose place is
    // claimed there, where the other rushes would hold the clock with a place to claim.
    const int opponents = StrikeRushTunables::Remote::OpponentsCount().Value();
    const auto placesPay = [&](bool pay) {
        StrikeRushTunables::Remote::OpponentsCount().SetValue(pay ? 3 : opponents);
    };
    for (const auto& [name, back, offered, launchedThereAfter, winsThere, claimThere, laterRushThere] : cases) {
        SCOPED_TRACE(name);
        placesPay(false);
        State() = StrikeRushState();
        RestartAt(Friday(9)).OnLevelCompleted(Won);
        _controller->OnLevelCompleted(Won);
        _controller->ClaimAllUnclaimedSoloMilestonesRewards();
        const int played = State().EventsPlayedCount;
        placesPay(claimThere == Claim::PlaceToo);
        // What the player holds of each of the place's prizes.
        HeldRewardList place;
        const auto holding = [&place] {
            std::vector<double> held;
            for (const RewardAmount& prize : RewardAmountsOf(*place))
                held.push_back(Player().GetItemInventoryCount(prize.Type, Clock::UtcNow()));
            return held;
        };
        StrikeRushController& there = RestartAt(ahead);
        const DateTime aheadStart = there.StartDate();
        for (int win = 0; win < winsThere; ++win)
            there.OnLevelCompleted(Won);
        UIStrikeRushBadge::OnAnimateRewardFinished.Raise(starter);
        const int scoreThere = there.Model()->Points;
        const std::vector<RewardSettings> checkpointsThere = there.GetUnclaimedSoloMilestonesRewards();
        ASSERT_EQ(checkpointsThere.empty(), winsThere == 1);
        const bool claimedBefore = claimThere == Claim::BeforeItsEnd;
        if (claimedBefore) there.ClaimAllUnclaimedSoloMilestonesRewards();
        if (launchedThereAfter) {
            StrikeRushController& over = RestartAt(ahead.AddDays(3));
            ASSERT_EQ(over.StartDate(), claimedBefore ? DateTime::MinValue() : aheadStart);
            EXPECT_EQ(over.HasPendingRewards(), !claimedBefore);
            if (claimThere == Claim::AfterItsEnd || claimThere == Claim::PlaceToo)
                over.ClaimAllUnclaimedSoloMilestonesRewards();
            if (claimThere == Claim::PlaceToo) {
                ASSERT_TRUE(over.HasUnclaimedLeaderboardRewards());
                place = over.GetUnclaimedLeaderboardRewards();
                const std::vector<double> before = holding();
                over.ClaimUnclaimedLeaderboardRewards();
                ASSERT_NE(holding(), before) << "its place pays there";
            }
            over.OnLevelFailed();
            Boot();
        }
        if (laterRushThere) {
            StrikeRushController& later = RestartAt(ahead.AddDays(7));
            ASSERT_GT(later.StartDate(), aheadStart);
            later.OnLevelFailed();
            ASSERT_FALSE(later.IsEnrolled());
        }
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> endedThere = events.Take("live_ops_event_ended");
        // The end reported there at the last claim of what it owed is the joined rush's one end.
        const bool reportedThere = claimThere == Claim::AfterItsEnd || claimThere == Claim::PlaceToo;
        ASSERT_EQ(endedThere.size(), reportedThere ? 1u : 0u);

        placesPay(false);
        StrikeRushController& right = RestartAt(back);
        EXPECT_FALSE(State().BeforeJoin);
        EXPECT_EQ(right.StartDate(), offered) << "the day's rush is offered, or the kept one is back";
        const bool keptBack = offered == Friday(8);
        EXPECT_EQ(right.IsEnrolled(), keptBack);
        EXPECT_EQ(State().EventsPlayedCount, keptBack ? played : played + 1);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        std::vector<Json> ended = events.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), (keptBack ? 0u : 1u) + (reportedThere ? 0u : 1u));
        if (reportedThere) ended.push_back(endedThere[0]);
        std::ranges::sort(ended, {}, [](const Json& record) { return record["event_id"].AsString(); });
        if (!keptBack) {
            EXPECT_EQ(ended[0]["event_id"].AsString(), "Strike Rush_26-03-06_attempt_1");
            EXPECT_EQ(ended[0]["players_score"].AsInt(), 6) << "the kept rush's own end";
        }
        EXPECT_EQ(ended.back()["event_id"].AsString(), "Strike Rush_" + aheadStart.ToString("yy-MM-dd") + "_attempt_1");
        EXPECT_EQ(ended.back()["players_score"].AsInt(), scoreThere) << "the rush joined ahead ends once";
        if (keptBack) {
            EXPECT_EQ(right.Model()->Points, 6);
            right.OnLevelCompleted(Won);
            EXPECT_EQ(right.Model()->Points, 16) << "the streak goes on";
            right.ClaimAllUnclaimedSoloMilestonesRewards();
        } else if (offered != DateTime::MinValue()) {
            right.OnLevelCompleted(Won);
            EXPECT_EQ(right.Model()->Points, 1);
        }
        RestartAt(back.AddHours(1));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());

        placesPay(claimThere == Claim::PlaceToo);
        StrikeRushController& again = RestartAt(ahead);
        ASSERT_EQ(again.StartDate(), aheadStart);
        const int coins = Player().Coins();
        const float lives = UnlimitedLivesMinutes();
        for (int win = 0; win < winsThere; ++win)
            again.OnLevelCompleted(Won);
        EXPECT_EQ(again.GetUnclaimedSoloMilestonesRewards().Empty(), claimThere != Claim::Never)
            << "nothing paid there waits to be claimed, and what was not claimed there does";
        UIStrikeRushBadge::OnAnimateRewardFinished.Raise(starter);
        again.ClaimAllUnclaimedSoloMilestonesRewards();
        if (claimThere == Claim::Never) continue;
        EXPECT_EQ(Player().Coins(), coins) << "the starter and checkpoints of that window are paid once";
        EXPECT_EQ(UnlimitedLivesMinutes(), lives);
        const Json record = std::make_shared<StrikeRushAnalyticsHandler>(again.Model(), nullptr)->EndRecord();
        for (const Json& reward : record["rewards_granted"].Items())
            EXPECT_EQ(reward["step"].AsInt(), 0) << "only places are listed, no checkpoint: " << reward.ToText();
        if (claimThere != Claim::PlaceToo) continue;
        StrikeRushController& over = RestartAt(ahead.AddDays(3));
        const std::vector<double> held = holding();
        EXPECT_FALSE(over.HasUnclaimedLeaderboardRewards()) << "the place paid there waits for no claim";
        over.ClaimUnclaimedLeaderboardRewards();
        EXPECT_EQ(holding(), held) << "and is paid once";
        EXPECT_TRUE(State().CurrentStrikeRush->PlacePaidInAnotherRush);
        const Json end = std::make_shared<StrikeRushAnalyticsHandler>(State().CurrentStrikeRush, nullptr)->EndRecord();
        EXPECT_THAT(end["rewards_granted"].Items(), IsEmpty()) << "nothing of that window is listed as paid again";
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        events.Take("live_ops_event_ended");
    }
    placesPay(false);
}

/// A rush found over with nothing to claim by a start a day or two weeks past its window, the right clock's: a start
/// with the clock then set back inside that window, with no level between, lets its end stand, and the rush neither
/// comes back nor counts a win.
TEST_F(StrikeRushControllerTest, ARushFoundOverOnTheRightClockStaysOverWhenTheClockIsSetBackIntoItsWindow) {
    TrackedEvents events;
    for (const int days : {1, 14}) {
        SCOPED_TRACE(days);
        State() = StrikeRushState();
        RestartAt(Friday(9)).OnLevelCompleted(Won);
        _controller->OnLevelCompleted(Won);
        _controller->ClaimAllUnclaimedSoloMilestonesRewards();
        const int played = State().EventsPlayedCount;
        RestartAt(Friday(9).AddDays(days));
        ASSERT_TRUE(State().EndedAhead);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());

        StrikeRushController& back = RestartAt(Friday(10));
        EXPECT_FALSE(back.IsEnrolled()) << "its end stands";
        EXPECT_FALSE(State().EndedAhead);
        EXPECT_EQ(State().EventsPlayedCount, played + 1);
        GameEventsProxy::OnLevelCompleted.Raise(Won);
        RestartAt(Friday(9).AddDays(days).AddHours(1));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0]["event_id"].AsString(), "Strike Rush_26-03-06_attempt_1");
        EXPECT_EQ(ended[0]["players_score"].AsInt(), 6);
    }
}

/// A rush joined on the right clock a week after the last one is never let go: not when the clock is then set back into
/// the last one's window, nor when it comes forward again; the last rush, found over at that join, ends for good with
/// it.
TEST_F(StrikeRushControllerTest, ARushJoinedOnTheRightClockStaysWhateverTheClockDoesAfter) {
    TrackedEvents events;
    Boot().OnLevelCompleted(Won);
    _controller->ClaimAllUnclaimedSoloMilestonesRewards();
    const DateTime weekOn = Friday(8).AddDays(7);
    StrikeRushController& later = RestartAt(Friday(9).AddDays(7));
    ASSERT_EQ(later.StartDate(), weekOn);
    later.OnLevelCompleted(Won);
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), "Strike Rush_26-03-06_attempt_1");
    EXPECT_FALSE(State().BeforeJoin);

    for (const DateTime clock : {Friday(10), Friday(11).AddDays(6), Friday(10).AddDays(7)}) {
        SCOPED_TRACE(clock.ToIso());
        RestartAt(clock);
        EXPECT_EQ(State().CurrentStrikeRush->StartDate, weekOn);
        EXPECT_EQ(State().CurrentStrikeRush->Points, 1);
    }
    EXPECT_TRUE(_controller->IsEnrolled());
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty());
}

/// A rush joined a year ahead pays its starter there, and is let go on the right clock. Whatever comes between, a
/// second trip ahead that joins nothing or a new install that has only the services' copy of the state, the rush of
/// that window joined when the real clock comes to it pays no second starter, and neither flies it in nor lists it as
/// paid.
TEST_F(StrikeRushControllerTest, AWindowsStarterPaidOnAClockAheadIsNotPaidAgainWhateverComesBetween) {
    const RewardSettings starter{.Type = RewardType::Coin, .Quantity = 30};
    const DateTime ahead = Friday(9).AddDays(366);
    for (const bool reinstall : {false, true}) {
        SCOPED_TRACE(reinstall ? "a new install" : "a second trip ahead");
        State() = StrikeRushState();
        RestartAt(Friday(9)).OnLevelCompleted(Won);
        _controller->OnLevelCompleted(Won);
        _controller->ClaimAllUnclaimedSoloMilestonesRewards();

        StrikeRushController& there = RestartAt(ahead);
        const DateTime aheadStart = there.StartDate();
        const int coins = Player().Coins();
        there.OnLevelCompleted(Won);
        UIStrikeRushBadge::OnAnimateRewardFinished.Raise(starter);
        ASSERT_EQ(Player().Coins(), coins + 30) << "the starter pays there";
        // And checkpoints past it.
        for (int win = 0; win < 3; ++win)
            there.OnLevelCompleted(Won);
        ASSERT_FALSE(there.GetUnclaimedSoloMilestonesRewards().Empty());
        there.ClaimAllUnclaimedSoloMilestonesRewards();
        ASSERT_EQ(RestartAt(Friday(10)).StartDate(), Friday(8)) << "the rush joined ahead is let go";
        if (reinstall) {
            // What goes up to the services of the rush, and a new install takes in from them.
            const std::string uploaded = State().CreateServerSnapshot()->Dump();
            State() = StrikeRushState();
            State().ProcessServerSnapshot(uploaded);
        } else
            RestartAt(ahead.AddDays(14));
        RestartAt(Friday(11)).ClaimAllUnclaimedSoloMilestonesRewards();
        RestartAt(Friday(24 + 9));

        StrikeRushController& again = RestartAt(ahead);
        ASSERT_EQ(again.StartDate(), aheadStart);
        const int before = Player().Coins();
        const float lives = UnlimitedLivesMinutes();
        for (int win = 0; win < 4; ++win)
            again.OnLevelCompleted(Won);
        std::vector<RewardSettings> flown;
        Object view;
        again.BadgeViewModel()->OnMilestoneRewardAnimationRequested.Listen(
            Owner(&view), [&](std::vector<RewardSettings> rewards, StrikeRushSoloMilestones) -> Task<> {
                flown.insert(flown.end(), rewards.begin(), rewards.end());
                return {};
            });
        Await(again.BadgeViewModel()->ProcessPendingOutcomes());
        EXPECT_THAT(flown, IsEmpty()) << "no starter or checkpoint flies in";
        EXPECT_TRUE(again.GetUnclaimedSoloMilestonesRewards().Empty()) << "nor waits to be claimed";
        UIStrikeRushBadge::OnAnimateRewardFinished.Raise(starter);
        again.ClaimAllUnclaimedSoloMilestonesRewards();
        EXPECT_EQ(Player().Coins(), before) << "the starter of that window is paid once";
        EXPECT_EQ(UnlimitedLivesMinutes(), lives) << "by its flight or with the others";
        EXPECT_TRUE(again.Model()->SoloMilestones[0]->IsClaimed());
        const Json record = std::make_shared<StrikeRushAnalyticsHandler>(again.Model(), nullptr)->EndRecord();
        for (const Json& reward : record["rewards_granted"].Items())
            EXPECT_EQ(reward["step"].AsInt(), 0) << "no checkpoint is reported as granted: " << reward.ToText();
    }
}

/// Earlier builds kept one paid window on the device alone; a save of theirs still keeps that window's starter paid,
/// but for another device's progress kept, whose windows paid come down as they stand.
TEST_F(StrikeRushControllerTest, TheStarterMarkOfAnEarlierBuildsSaveStillHoldsButNotOverTheOtherDevicesProgressKept) {
    for (const bool theirsKept : {false, true}) {
        SCOPED_TRACE(theirsKept ? "the other device's progress kept" : "this device's save");
        if (_controller) _controller->EndLifetime();
        _controller = nullptr;
        State() = StrikeRushState();
        const Json theirs = *State().CreateServerSnapshot();
        Json saved = ToJson(State());
        saved.Set("StarterPaidFor", Json(Friday(8).ToIso()));
        State() = FromJson<StrikeRushState>(saved);
        if (theirsKept) State().TakeServerSnapshotWhole(theirs.Dump());
        StrikeRushController& rush = Boot();
        if (theirsKept)
            EXPECT_THAT(State().StartersPaid, IsEmpty());
        else
            EXPECT_THAT(ToJson(State())["StartersPaid"].Items(), ElementsAre(Json(Friday(8).ToIso())));
        const int coins = Player().Coins();
        const float lives = UnlimitedLivesMinutes();
        rush.OnLevelCompleted(Won);
        UIStrikeRushBadge::OnAnimateRewardFinished.Raise({.Type = RewardType::Coin, .Quantity = 30});
        rush.ClaimAllUnclaimedSoloMilestonesRewards();
        EXPECT_EQ(Player().Coins() != coins || UnlimitedLivesMinutes() != lives, theirsKept) << "the starter pays";
        EXPECT_THAT(ToJson(State())["StartersPaid"].Items(), ElementsAre(Json(Friday(8).ToIso())));
    }
}

/// A start whose clock runs a year ahead finds the joined rush over with its checkpoints' rewards to claim, and hears
/// its end there. Put right inside the window, the clock finds the rush going on, its end not yet counted; the end is
/// counted and reported once, when it comes.
TEST_F(StrikeRushControllerTest, ARushFoundOverWithRewardsByAClockAheadGoesOnWhenTheClockIsRightAndEndsOnce) {
    TrackedEvents events;
    Boot().OnLevelCompleted(Won);
    _controller->OnLevelCompleted(Won);
    const int played = State().EventsPlayedCount;

    StrikeRushController& there = RestartAt(Friday(9).AddDays(366));
    EXPECT_EQ(there.StartDate(), Friday(8));
    EXPECT_TRUE(there.HasPendingRewards());
    EXPECT_EQ(State().EventsPlayedCount, played + 1) << "its end heard there";

    StrikeRushController& back = RestartAt(Friday(10));
    ASSERT_EQ(back.StartDate(), Friday(8));
    EXPECT_FALSE(back.IsFinished());
    EXPECT_EQ(State().EventsPlayedCount, played) << "back inside the window";
    EXPECT_FALSE(State().CurrentStrikeRush->HasViewedFinishedEvent);
    back.OnLevelCompleted(Won);
    EXPECT_EQ(back.Model()->Points, 16);

    StrikeRushController& over = RestartAt(Friday(24 + 9));
    EXPECT_TRUE(over.IsFinished());
    EXPECT_EQ(State().EventsPlayedCount, played + 1);
    over.ClaimAllUnclaimedSoloMilestonesRewards();
    over.ClaimUnclaimedLeaderboardRewards();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 16);
    EXPECT_EQ(State().EventsPlayedCount, played + 1);
}

/// A rush whose end the right clock heard, a day or two weeks past its window, with its rewards still to claim, stays
/// over when the clock is then set back inside its window: no win counts into it, and it ends and pays once.
TEST_F(StrikeRushControllerTest, ARushWhoseEndTheRightClockHeardStaysOverWhenTheClockIsSetBackIntoItsWindow) {
    TrackedEvents events;
    for (const int days : {1, 14}) {
        SCOPED_TRACE(days);
        State() = StrikeRushState();
        RestartAt(Friday(9)).OnLevelCompleted(Won);
        _controller->OnLevelCompleted(Won);
        const int played = State().EventsPlayedCount;
        StrikeRushController& over = RestartAt(Friday(9).AddDays(days));
        ASSERT_EQ(over.StartDate(), Friday(8));
        ASSERT_TRUE(over.HasPendingRewards());

        StrikeRushController& back = RestartAt(Friday(10));
        EXPECT_TRUE(back.IsFinished()) << "its end stands";
        EXPECT_EQ(State().EventsPlayedCount, played + 1);
        back.OnLevelCompleted(Won);
        EXPECT_EQ(State().CurrentStrikeRush->Points, 6) << "no win counts into a rush that is over";

        StrikeRushController& again = RestartAt(Friday(9).AddDays(days).AddHours(1));
        again.ClaimAllUnclaimedSoloMilestonesRewards();
        again.ClaimUnclaimedLeaderboardRewards();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const std::vector<Json> ended = events.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0]["players_score"].AsInt(), 6);
        EXPECT_EQ(State().EventsPlayedCount, played + 1);
    }
}

/// A rush joined a year ahead with no rush held over it: a first rush, or one after the last rush's end stood. Back on
/// the right clock, the rush joined ahead is set aside and the real day's rush is offered; when the real clock comes to
/// the window joined ahead, that rush is back as it stood, what was claimed there is paid no second time, and it ends
/// once with every point.
TEST_F(StrikeRushControllerTest, AJoinAYearAheadWithNothingHeldHoldsBackNoRealRush) {
    TrackedEvents events;
    const DateTime ahead = Friday(9).AddDays(366);
    const DateTime real = Friday(24 * 8 + 9);
    for (const bool earlierRush : {false, true}) {
        SCOPED_TRACE(earlierRush ? "after a rush whose end stood" : "a first rush");
        State() = StrikeRushState();
        if (earlierRush) {
            RestartAt(Friday(9)).OnLevelCompleted(Won);
            _controller->ClaimAllUnclaimedSoloMilestonesRewards();
            RestartAt(Friday(24 + 9)).OnLevelFailed();
            RestartAt(Friday(24 + 10));
        }
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        events.Take("live_ops_event_ended");
        const int played = State().EventsPlayedCount;
        StrikeRushController& there = RestartAt(ahead);
        const DateTime aheadStart = there.StartDate();
        const std::string aheadId = "Strike Rush_" + aheadStart.ToString("yy-MM-dd") + "_attempt_1";
        for (int win = 0; win < 4; ++win)
            there.OnLevelCompleted(Won);
        there.ClaimAllUnclaimedSoloMilestonesRewards();
        const int scoreThere = there.Model()->Points;

        StrikeRushController& right = RestartAt(real);
        ASSERT_NE(right.StartDate(), DateTime::MinValue()) << "the real day's rush is offered";
        EXPECT_LT(right.StartDate(), real);
        right.OnLevelCompleted(Won);
        EXPECT_TRUE(right.IsEnrolled());
        EXPECT_EQ(right.Model()->Points, 1);
        EXPECT_EQ(State().EventsPlayedCount, played);
        RestartAt(real.AddDays(2)).ClaimAllUnclaimedSoloMilestonesRewards();
        RestartAt(real.AddDays(2).AddHours(1));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        std::vector<Json> ended = events.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u) << "the real rush's own end only";
        EXPECT_NE(ended[0]["event_id"].AsString(), aheadId);

        StrikeRushController& again = RestartAt(ahead);
        ASSERT_EQ(again.StartDate(), aheadStart);
        EXPECT_TRUE(again.IsEnrolled());
        EXPECT_EQ(again.Model()->Points, scoreThere) << "the rush as it stood there";
        EXPECT_TRUE(again.GetUnclaimedSoloMilestonesRewards().Empty()) << "what was claimed there waits for no claim";
        again.OnLevelCompleted(Won);
        EXPECT_GT(again.Model()->Points, scoreThere);
        const int score = again.Model()->Points;
        RestartAt(ahead.AddDays(3)).ClaimAllUnclaimedSoloMilestonesRewards();
        RestartAt(ahead.AddDays(4));
        EXPECT_EQ(State().EventsPlayedCount, played + 2);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        ended = events.Take("live_ops_event_ended");
        ASSERT_EQ(ended.size(), 1u);
        EXPECT_EQ(ended[0]["event_id"].AsString(), aheadId);
        EXPECT_EQ(ended[0]["players_score"].AsInt(), score);
    }
}

/// A rush joined on the right clock, then a start with the clock set back two months or a year, where that clock's own
/// rush is joined or not, and the right clock again: the rush comes back as it stood and goes on, its end goes once
/// with every point, and its place pays once.
TEST_F(StrikeRushControllerTest, ARushJoinedOnTheRightClockComesBackAsItStoodAfterAClockSetBackMoreThanAMonth) {
    TrackedEvents events;
    const std::string realId = "Strike Rush_26-03-06_attempt_1";
    // With so few opponents the player's place pays.
    const int opponents = StrikeRushTunables::Remote::OpponentsCount().Value();
    StrikeRushTunables::Remote::OpponentsCount().SetValue(3);
    for (const int daysBack : {63, 364})
        for (const bool joinedThere : {false, true}) {
            SCOPED_TRACE(fmt::format("{} days back, {}", daysBack, joinedThere ? "joined there" : "not joined there"));
            State() = StrikeRushState();
            RestartAt(Friday(9)).OnLevelCompleted(Won);
            _controller->OnLevelCompleted(Won);
            _controller->ClaimAllUnclaimedSoloMilestonesRewards();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            events.Take("live_ops_event_ended");
            const int played = State().EventsPlayedCount;

            StrikeRushController& back = RestartAt(Friday(9).AddDays(-daysBack));
            ASSERT_EQ(back.StartDate(), Friday(8).AddDays(-daysBack)) << "that clock's own rush is offered";
            if (joinedThere) back.OnLevelCompleted(Won);
            EXPECT_EQ(back.IsEnrolled(), joinedThere);

            if (joinedThere) {
                // That rush is over on the right clock, its place to claim first.
                StrikeRushController& done = RestartAt(Friday(10));
                ASSERT_EQ(done.StartDate(), Friday(8).AddDays(-daysBack));
                done.ClaimAllUnclaimedSoloMilestonesRewards();
                done.ClaimUnclaimedLeaderboardRewards();
            }
            StrikeRushController& right = RestartAt(Friday(10));
            ASSERT_EQ(right.StartDate(), Friday(8));
            EXPECT_TRUE(right.IsEnrolled());
            EXPECT_EQ(right.Model()->Points, 6) << "the rush as it stood";
            right.OnLevelCompleted(Won);
            EXPECT_EQ(right.Model()->Points, 16);
            RestartAt(Friday(11));
            EXPECT_EQ(State().CurrentStrikeRush->Points, 16);

            StrikeRushController& over = RestartAt(Friday(24 + 9));
            ASSERT_EQ(over.StartDate(), Friday(8));
            ASSERT_TRUE(over.IsFinished());
            over.ClaimAllUnclaimedSoloMilestonesRewards();
            ASSERT_TRUE(over.HasUnclaimedLeaderboardRewards());
            const HeldRewardList place = over.GetUnclaimedLeaderboardRewards();
            const auto holding = [&place] {
                std::vector<double> held;
                for (const RewardAmount& prize : RewardAmountsOf(*place))
                    held.push_back(Player().GetItemInventoryCount(prize.Type, Clock::UtcNow()));
                return held;
            };
            const std::vector<double> before = holding();
            over.ClaimUnclaimedLeaderboardRewards();
            const std::vector<double> paid = holding();
            EXPECT_NE(paid, before) << "its place pays";
            RestartAt(Friday(24 + 10)).ClaimUnclaimedLeaderboardRewards();
            RestartAt(Friday(9)).ClaimUnclaimedLeaderboardRewards();
            RestartAt(Friday(24 * 2 + 9));
            EXPECT_EQ(holding(), paid) << "and pays once";
            EXPECT_EQ(State().EventsPlayedCount, played + (joinedThere ? 2 : 1));

            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            std::vector<Json> real;
            int others = 0;
            for (const Json& ended : events.Take("live_ops_event_ended"))
                if (ended["event_id"].AsString() == realId)
                    real.push_back(ended);
                else
                    ++others;
            ASSERT_EQ(real.size(), 1u) << "one end for the real window";
            EXPECT_EQ(real[0]["players_score"].AsInt(), 16);
            EXPECT_EQ(others, joinedThere ? 1 : 0) << "and one for the rush joined on the clock set back";
        }
    StrikeRushTunables::Remote::OpponentsCount().SetValue(opponents);
}

/// The player's clock may be set back before the rush that the state holds: the morning before its window, the day
/// before with none, or the Friday before with a rush of its own. No rush shows there and no win counts, the held one
/// is kept, and it goes on where it was once the clock is right again.
TEST_F(StrikeRushControllerTest, AClockSetBackBeforeTheHeldRushShowsNoneAndKeepsIt) {
    Boot().OnLevelCompleted(Won);
    _controller->OnLevelCompleted(Won);
    _controller->EndLifetime();
    _controller = nullptr;
    Restart();

    for (const DateTime back : {Friday(7), Friday(9).AddDays(-1), Friday(9).AddDays(-7)}) {
        SCOPED_TRACE(back.ToIso());
        Clock::Set(back);
        EXPECT_FALSE(Boot().IsEnrolled());
        GameEventsProxy::OnLevelCompleted.Raise(Won);
        _controller->EndLifetime();
        _controller = nullptr;
        Restart();
        EXPECT_EQ(State().CurrentStrikeRush->StartDate, Friday(8));
        EXPECT_EQ(State().CurrentStrikeRush->Points, 6);
    }

    Clock::Set(Friday(10));
    StrikeRushController& again = Boot();
    ASSERT_TRUE(again.IsEnrolled());
    EXPECT_EQ(again.Model()->MultiplierIndex, 2);
    again.OnLevelCompleted(Won);
    EXPECT_EQ(again.Model()->Points, 16);
}


/// A rush joined a year ahead, 16 points there, with nothing held over it, or over a rush of the right clock that the
/// start ahead found over and kept (6 points). Back on the right clock, another device's copy comes down by the
/// ordinary exchange (or the older road, or as the progress kept), at the launch before the rush is set up or while the
/// game runs: a rush of the real window or of an earlier one joined there (36 points), another join of the window
/// joined ahead, or an upload of the same join behind (1 point) or further on (40) than here. Then the clock goes past
/// the real window, and to the window joined ahead and past it. No rush played here is lost with its points: the one
/// with nothing held comes back at its window and ends with every point; one joined over a kept rush is let go, as the
/// right clock lets it go. Each join ends once, and the rushes played are counted once each and never below none.
TEST_F(StrikeRushControllerTest, ARushJoinedAYearAheadKeepsItsPointsAndEndsOnceUnderAnotherDevicesCopy) {
    TrackedEvents events;
    const DateTime ahead = Friday(9).AddDays(366);
    enum class Copy { RealWindow, EarlierWindow, AnotherJoinAhead, SameJoinBehind, SameJoinFurther };
    struct Row {
        const char* name;
        bool held;
        /// Where none, both.
        std::optional<bool> atTheLaunch;
        Copy copy;
        /// Each end's window and score.
        std::vector<std::string> ends;
        /// Of the rush shown at the window joined ahead; 0 for none joined.
        int pointsAhead;
        int played;
        /// The copy comes as the older road's player data, or as the other device's progress that the player keeps.
        enum { Exchange, Older, Kept } road = Exchange;
    };
    const Row rows[] = {
        {"nothing held, the real window", false, {}, Copy::RealWindow, {"26-03-06 36", "27-03-07 16"}, 16, 2},
        {"nothing held, an earlier window", false, {}, Copy::EarlierWindow, {"26-02-27 36", "27-03-07 16"}, 16, 2},
        {"nothing held, another join ahead", false, {}, Copy::AnotherJoinAhead, {"27-03-07 16", "27-03-07 36"}, 36, 1},
        {"nothing held, the same join behind", false, {}, Copy::SameJoinBehind, {"27-03-07 16"}, 16, 1},
        {"nothing held, the same join further", false, {}, Copy::SameJoinFurther, {"27-03-07 40"}, 40, 1},
        {"held, the real window, in play",
         true, false, Copy::RealWindow, {"26-03-06 36", "26-03-06 6", "27-03-07 16"}, 0, 1},
        {"held, the real window, at the launch",
         true, true, Copy::RealWindow, {"26-03-06 36", "26-03-06 6", "27-03-07 16"}, 0, 2},
        {"held, an earlier window, in play",
         true, false, Copy::EarlierWindow, {"26-02-27 36", "26-03-06 6", "27-03-07 16"}, 0, 2},
        {"held, an earlier window, at the launch",
         true, true, Copy::EarlierWindow, {"26-02-27 36", "26-03-06 6", "27-03-07 16"}, 0, 2},
        {"held, another join ahead, in play",
         true, false, Copy::AnotherJoinAhead, {"26-03-06 6", "27-03-07 16", "27-03-07 36"}, 36, 2},
        {"held, another join ahead, at the launch",
         true, true, Copy::AnotherJoinAhead, {"26-03-06 6", "27-03-07 16", "27-03-07 36"}, 0, 1},
        {"held, the same join behind", true, {}, Copy::SameJoinBehind, {"26-03-06 6", "27-03-07 16"}, 0, 1},
        {"held, the same join further, in play",
         true, false, Copy::SameJoinFurther, {"26-03-06 6", "27-03-07 16"}, 0, 1},
        {"held, the same join further, at the launch",
         true, true, Copy::SameJoinFurther, {"26-03-06 6", "27-03-07 40"}, 0, 1},
        {"nothing held, the real window, older road",
         false, true, Copy::RealWindow, {"26-03-06 36", "27-03-07 16"}, 16, 2, Row::Older},
        {"held, another join ahead, older road",
         true, false, Copy::AnotherJoinAhead, {"26-03-06 6", "27-03-07 16", "27-03-07 36"}, 36, 2, Row::Older},
        // The progress kept is the other device's: the rush played here does not come back over it, and ends once.
        {"nothing held, the real window, the copy kept",
         false, true, Copy::RealWindow, {"26-03-06 36", "27-03-07 16"}, 0, 1, Row::Kept},
    };
    const auto counted = [](Json copy) {
        copy.Set("EventsPlayedCount", 0);
        return copy;
    };
    for (const Row& row : rows)
        for (const bool atTheLaunch : {false, true}) {
            if (row.atTheLaunch && *row.atTheLaunch != atTheLaunch) continue;
            SCOPED_TRACE(fmt::format("{}, {}", row.name, atTheLaunch ? "at the launch" : "in play"));
            // The other device's rush of its own window, its count short of this device's.
            Json theirs;
            const DateTime theirClock = row.copy == Copy::RealWindow      ? Friday(9, 30)
                                        : row.copy == Copy::EarlierWindow ? Friday(9).AddDays(-7)
                                                                          : ahead.AddMinutes(30);
            if (row.copy == Copy::RealWindow || row.copy == Copy::EarlierWindow || row.copy == Copy::AnotherJoinAhead) {
                State() = StrikeRushState();
                StrikeRushController& there = RestartAt(theirClock);
                for (int win = 0; win < 4; ++win)
                    there.OnLevelCompleted(Won);
                there.ClaimAllUnclaimedSoloMilestonesRewards();
                ASSERT_EQ(there.Model()->Points, 36);
                theirs = counted(*State().CreateServerSnapshot());
            }
            State() = StrikeRushState();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            events.Take("live_ops_event_ended");

            if (row.held) {
                RestartAt(Friday(9)).OnLevelCompleted(Won);
                _controller->OnLevelCompleted(Won);
                _controller->ClaimAllUnclaimedSoloMilestonesRewards();
            }
            StrikeRushController& there = RestartAt(ahead);
            there.OnLevelCompleted(Won);
            if (row.copy == Copy::SameJoinBehind) theirs = counted(*State().CreateServerSnapshot());
            there.OnLevelCompleted(Won);
            there.OnLevelCompleted(Won);
            there.ClaimAllUnclaimedSoloMilestonesRewards();
            ASSERT_EQ(there.Model()->Points, 16);
            if (row.copy == Copy::SameJoinFurther) {
                theirs = counted(*State().CreateServerSnapshot());
                theirs.Set("Points", 40);
            }
            ASSERT_EQ(bool(State().BeforeJoin), row.held);

            const auto download = [&] {
                if (row.road == Row::Older)
                    StrikeRushController::PreloadData(
                        {{StrikeRushController::USER_DATA_STRIKE_RUSH_STATE, theirs.Dump()}});
                else if (row.road == Row::Kept)
                    State().TakeServerSnapshotWhole(theirs.Dump());
                else
                    State().ProcessServerSnapshot(theirs.Dump());
            };
            int least = 0;
            if (atTheLaunch) {
                // The sync of a launch comes before the game scene sets the rush up.
                _controller->EndLifetime();
                _controller = nullptr;
                Restart();
                download();
                Clock::Set(Friday(10));
                Boot();
            } else {
                RestartAt(Friday(10));
                download();
            }
            least = std::min(least, State().EventsPlayedCount);
            std::vector<std::string> ends;
            int pointsAhead = -1;
            for (const DateTime clock : {Friday(11), Friday(24 * 3 + 9), Friday(24 * 3 + 10), ahead.AddHours(2),
                                         ahead.AddDays(6), ahead.AddDays(7)}) {
                StrikeRushController& rush = RestartAt(clock);
                if (clock == ahead.AddHours(2)) pointsAhead = rush.IsEnrolled() ? rush.Model()->Points : 0;
                rush.ClaimAllUnclaimedSoloMilestonesRewards();
                rush.ClaimUnclaimedLeaderboardRewards();
                Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
                least = std::min(least, State().EventsPlayedCount);
                for (const Json& ended : events.Take("live_ops_event_ended"))
                    ends.push_back(fmt::format("{} {}", ended["event_id"].AsString().substr(12, 8),
                                               ended["players_score"].AsInt()));
            }
            std::ranges::sort(ends);
            EXPECT_EQ(ends, row.ends) << "each join ends once, with its points";
            EXPECT_EQ(pointsAhead, row.pointsAhead);
            EXPECT_EQ(State().EventsPlayedCount, row.played);
            EXPECT_EQ(least, 0) << "the rushes played are never counted below none";
        }
}

/// Moves the end records tracked so far into `ends`, each as the device, the day of its rush and its points.
void TakeTheEnds(TrackedEvents& events, std::vector<std::string>& ends, const char* device) {
    for (const Json& ended : events.Take("live_ops_event_ended"))
        ends.push_back(fmt::format("{} {} {}", device, ended["event_id"].AsString().substr(12, 8),
                                   ended["players_score"].AsInt()));
}

/// Two devices take turns on the right clock. A joins the rush of 26-03-06 and plays 16 points; B takes A's copy at
/// its launch the next Friday, finds that rush over, ends it and claims what it won (at that launch or the next
/// start), then joins the new rush and plays 6; A launches later that Friday and B's copy comes down before the rush
/// is set up, by the exchange or the older road, or as the progress that the player keeps on A. Each join ends once,
/// on the device that found it over, the rushes played are counted once each, and A shows the rush of 26-03-13 once
/// it is over, never the one B ended. Where A's copy never went up, B never held A's rush, which ends on A; where only
/// an older copy of it went, at 6 points, B ends that, and B's copy of the rush it ended stops A ending it again.
TEST_F(StrikeRushControllerTest, TwoDevicesTakingTurnsOnTheRightClockEndEachRushOnce) {
    TrackedEvents events;
    const struct Row {
        const char* name;
        bool claimsAtItsLaunch;
        enum { Exchange, Older, Kept } road;
        /// What of A's rush went up before B's launch.
        enum { AllOfIt, AnOlderCopy, Nothing } sent = AllOfIt;
        /// B's copy is taken once it has joined the next rush, or at its launch, of the rush it ended.
        bool bJoins = true;
        std::vector<std::string> ends = {"B 26-03-06 16", "A 26-03-13 6"};
        int played = 2;
        /// B ended A's rush under a build that noted no ends, and was updated before its copy went.
        bool bUpdatedSince = false;
        /// The ends that B notes before its copy goes, past the one of A's rush: of later joins, or of earlier ones
        /// where below 0.
        int bEndsMore = 0;
    } rows[] = {
        {"B updated since", true, Row::Exchange, Row::AllOfIt, true, {"B 26-03-06 16", "A 26-03-13 6"}, 2, true},
        {"B updated since, older road", true, Row::Older, Row::AllOfIt, true, {"B 26-03-06 16", "A 26-03-13 6"}, 2,
         true},
        {"B updated since, the copy kept", true, Row::Kept, Row::AllOfIt, true, {"B 26-03-06 16", "A 26-03-13 6"}, 2,
         true},
        {"B ends 16 later joins", true, Row::Exchange, Row::AllOfIt, true, {"B 26-03-06 16", "A 26-03-13 6"}, 2, false,
         16},
        {"B ends 16 earlier joins since", true, Row::Exchange, Row::AllOfIt, true, {"B 26-03-06 16", "A 26-03-13 6"},
         2, false, -16},
        {"claimed at B's launch", true, Row::Exchange},
        {"claimed at B's next start", false, Row::Exchange},
        {"claimed at B's launch, older road", true, Row::Older},
        {"claimed at B's launch, the copy kept", true, Row::Kept},
        {"A's copy never went", true, Row::Exchange, Row::Nothing, true, {"A 26-03-06 16", "A 26-03-13 6"}},
        {"A's copy never went, older road", true, Row::Older, Row::Nothing, true, {"A 26-03-06 16", "A 26-03-13 6"}},
        {"A's copy never went, the copy kept",
         true, Row::Kept, Row::Nothing, true, {"A 26-03-06 16", "A 26-03-13 6"}},
        {"B ended an older copy", true, Row::Exchange, Row::AnOlderCopy, false, {"B 26-03-06 6"}, 1},
        {"B ended an older copy, older road", true, Row::Older, Row::AnOlderCopy, false, {"B 26-03-06 6"}, 1},
        {"B ended an older copy, the copy kept", true, Row::Kept, Row::AnOlderCopy, false, {"B 26-03-06 6"}, 1},
        {"B ended an older copy and joined on", true, Row::Exchange, Row::AnOlderCopy, true,
         {"B 26-03-06 6", "A 26-03-13 6"}},
    };
    const auto take = [&](std::vector<std::string>& ends, const char* device) { TakeTheEnds(events, ends, device); };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        State() = StrikeRushState();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        events.Take("live_ops_event_ended");
        StrikeRushController& a = RestartAt(Friday(9));
        std::optional<Json> aCopy;
        for (int win = 0; win < 3; ++win) {
            if (win == 2 && row.sent == Row::AnOlderCopy) aCopy = *State().CreateServerSnapshot();
            a.OnLevelCompleted(Won);
        }
        a.ClaimAllUnclaimedSoloMilestonesRewards();
        ASSERT_EQ(a.Model()->Points, 16);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        if (row.sent == Row::AllOfIt) aCopy = *State().CreateServerSnapshot();
        const StrikeRushState onA = State();
        _controller->EndLifetime();
        _controller = nullptr;

        State() = StrikeRushState();
        Restart();
        if (aCopy) State().ProcessServerSnapshot(aCopy->Dump());
        Clock::Set(Friday(24 * 7 + 10));
        StrikeRushController& b = Boot();
        if (row.claimsAtItsLaunch) {
            b.ClaimAllUnclaimedSoloMilestonesRewards();
            b.ClaimUnclaimedLeaderboardRewards();
        }
        std::optional<DateTime> joinedThere;
        Json bCopy;
        if (row.bJoins) {
            StrikeRushController& next = RestartAt(Friday(24 * 7 + 11));
            next.ClaimAllUnclaimedSoloMilestonesRewards();
            next.ClaimUnclaimedLeaderboardRewards();
            for (int win = 0; win < 2; ++win)
                _controller->OnLevelCompleted(Won);
            ASSERT_TRUE(_controller->IsEnrolled());
            ASSERT_EQ(_controller->Model()->Points, 6);
            joinedThere = State().CurrentStrikeRush->StartDate;
        }
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        if (row.bUpdatedSince) {
            State().EndsSent.clear();
            State().EndsSentFrom.reset();
        }
        if (row.bEndsMore != 0) {
            ASSERT_EQ(State().EndsSent.size(), 1u);
            const int64_t ended = State().EndsSent.front();
            for (int i = 1; i <= std::abs(row.bEndsMore); ++i) {
                StrikeRushModel other;
                other.IsEnrolled = true;
                other.EnrollmentDate = ended + (row.bEndsMore > 0 ? 1000 : -1000) * i;
                State().NoteTheEnd(other);
            }
        }
        bCopy = *State().CreateServerSnapshot();
        std::vector<std::string> ends;
        take(ends, "B");
        _controller->EndLifetime();
        _controller = nullptr;

        State() = onA;
        Restart();
        if (row.road == Row::Older)
            StrikeRushController::PreloadData({{StrikeRushController::USER_DATA_STRIKE_RUSH_STATE, bCopy.Dump()}});
        else if (row.road == Row::Kept)
            State().TakeServerSnapshotWhole(bCopy.Dump());
        else
            State().ProcessServerSnapshot(bCopy.Dump());
        Clock::Set(Friday(24 * 7 + 12));
        Boot();
        take(ends, "A");
        std::optional<DateTime> shownOver;
        for (const DateTime clock : {Friday(24 * 7 + 13), Friday(24 * 10 + 10), Friday(24 * 10 + 11),
                                     Friday(24 * 14 + 10), Friday(24 * 14 + 11), Friday(24 * 21 + 10)}) {
            StrikeRushController& rush = RestartAt(clock);
            if (clock == Friday(24 * 10 + 10) && State().CurrentStrikeRush)
                shownOver = State().CurrentStrikeRush->StartDate;
            rush.ClaimAllUnclaimedSoloMilestonesRewards();
            rush.ClaimUnclaimedLeaderboardRewards();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            take(ends, "A");
        }
        EXPECT_EQ(ends, row.ends) << "each join ends once";
        EXPECT_EQ(State().EventsPlayedCount, row.played);
        if (joinedThere) EXPECT_EQ(shownOver, joinedThere) << "the rush just over, not the one the other device ended";
        EXPECT_TRUE(State().RushesSetAside.empty());
    }
}

/// A joins the rush of 26-03-06 and plays 16 points, and its copy goes. B, on a build that noted no ends, takes it,
/// finds the rush over the next day and ends it, and starts again in the next window without joining. Updated, B
/// first starts on a clock set back days before A's join, then on the right clock, and its copy comes down on A.
/// B's list of ends begins no earlier than the window of the rush it holds, so A's rush, which B may have ended and
/// did, ends no second time.
TEST_F(StrikeRushControllerTest, AnUpdateFirstStartedOnAClockSetBackStillCoversTheEndsOfAnEarlierBuild) {
    TrackedEvents events;
    for (const int daysBack : {2, 8, 9, 40}) {
        SCOPED_TRACE(daysBack);
        State() = StrikeRushState();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        events.Take("live_ops_event_ended");
        StrikeRushController& a = RestartAt(Friday(9));
        for (int win = 0; win < 3; ++win)
            a.OnLevelCompleted(Won);
        a.ClaimAllUnclaimedSoloMilestonesRewards();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const Json aCopy = *State().CreateServerSnapshot();
        const StrikeRushState onA = State();
        _controller->EndLifetime();
        _controller = nullptr;

        State() = StrikeRushState();
        Restart();
        State().ProcessServerSnapshot(aCopy.Dump());
        for (const DateTime clock : {Friday(24 + 10), Friday(24 * 7 + 10)}) {
            StrikeRushController& b = RestartAt(clock);
            b.ClaimAllUnclaimedSoloMilestonesRewards();
            b.ClaimUnclaimedLeaderboardRewards();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            State().EndsSent.clear();
            State().EndsSentFrom.reset();
        }
        ASSERT_FALSE(State().CurrentStrikeRush->IsEnrolled);
        RestartAt(Friday(24 * 7 + 11).AddDays(-daysBack));
        RestartAt(Friday(24 * 7 + 12));
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const Json bCopy = *State().CreateServerSnapshot();
        std::vector<std::string> ends;
        TakeTheEnds(events, ends, "B");
        _controller->EndLifetime();
        _controller = nullptr;

        State() = onA;
        Restart();
        State().ProcessServerSnapshot(bCopy.Dump());
        for (const DateTime clock : {Friday(24 * 7 + 13), Friday(24 * 14 + 10), Friday(24 * 21 + 10)}) {
            RestartAt(clock);
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            TakeTheEnds(events, ends, "A");
        }
        EXPECT_EQ(ends, std::vector<std::string>{"B 26-03-06 16"}) << "A's join ends once";
    }
}

/// A joins a rush and plays 6 points, and a clock set back more than a month then sets that rush aside for a rush of
/// its own. B takes A's copy of the rush, finds it over and ends it; B's copy then comes down on A. Where B joined the
/// next rush, the rush set aside on A is named among B's ends; where B did not, B's copy is of that rush's window, and
/// the rush set aside, further on than B's older copy of it, takes its place as ended there. Either way it ends no
/// second time; the rush A joined on the clock set back, and the one B joined, end once each.
TEST_F(StrikeRushControllerTest, ARushSetAsideHereThatTheOtherDeviceEndedEndsNoSecondTime) {
    TrackedEvents events;
    const auto take = [&](std::vector<std::string>& ends, const char* device) { TakeTheEnds(events, ends, device); };
    const struct {
        const char* name;
        /// The wins on A before its copy went, of the two it plays.
        int winsSent;
        bool bJoins;
        std::vector<std::string> endsOnB;
    } rows[] = {
        {"B joined the next rush", 2, true, {"B 26-03-06 6", "A 26-03-13 6"}},
        {"B ended an older copy and joined none", 1, false, {"B 26-03-06 1"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        State() = StrikeRushState();
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        events.Take("live_ops_event_ended");
        StrikeRushController& a = RestartAt(Friday(9));
        std::optional<Json> aCopy;
        for (int win = 1; win <= 2; ++win) {
            a.OnLevelCompleted(Won);
            a.ClaimAllUnclaimedSoloMilestonesRewards();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            if (win == row.winsSent) aCopy = *State().CreateServerSnapshot();
        }
        ASSERT_EQ(a.Model()->Points, 6);
        StrikeRushController& back = RestartAt(Friday(9).AddDays(-63));
        back.OnLevelCompleted(Won);
        ASSERT_EQ(State().RushesSetAside.size(), 1u);
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const StrikeRushState onA = State();
        _controller->EndLifetime();
        _controller = nullptr;
        std::vector<std::string> ends;
        take(ends, "A");

        State() = StrikeRushState();
        Restart();
        State().ProcessServerSnapshot(aCopy->Dump());
        Clock::Set(Friday(24 * 7 + 10));
        StrikeRushController& b = Boot();
        b.ClaimAllUnclaimedSoloMilestonesRewards();
        b.ClaimUnclaimedLeaderboardRewards();
        StrikeRushController& next = RestartAt(Friday(24 * 7 + 11));
        next.ClaimAllUnclaimedSoloMilestonesRewards();
        next.ClaimUnclaimedLeaderboardRewards();
        if (row.bJoins) {
            _controller->OnLevelCompleted(Won);
            _controller->OnLevelCompleted(Won);
        }
        Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
        const Json bCopy = *State().CreateServerSnapshot();
        take(ends, "B");
        _controller->EndLifetime();
        _controller = nullptr;

        State() = onA;
        Restart();
        State().ProcessServerSnapshot(bCopy.Dump());
        Clock::Set(Friday(24 * 7 + 12));
        Boot();
        take(ends, "A");
        for (const DateTime clock : {Friday(24 * 7 + 13), Friday(24 * 10 + 10), Friday(24 * 10 + 11),
                                     Friday(24 * 14 + 10), Friday(24 * 14 + 11), Friday(24 * 21 + 10)}) {
            StrikeRushController& later = RestartAt(clock);
            later.ClaimAllUnclaimedSoloMilestonesRewards();
            later.ClaimUnclaimedLeaderboardRewards();
            Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
            take(ends, "A");
        }
        // The rush joined on the clock set back ends on A, once.
        ASSERT_EQ(std::ranges::count_if(ends, [](const std::string& end) { return end.starts_with("A 26-01-02"); }),
                  1);
        std::erase_if(ends, [](const std::string& end) { return end.starts_with("A 26-01-02"); });
        EXPECT_THAT(ends, testing::UnorderedElementsAreArray(row.endsOnB));
        EXPECT_TRUE(State().RushesSetAside.empty());
    }
}

/// The developers' tools, which only development builds have.
class StrikeRushDebugTest : public StrikeRushControllerTest {
protected:
    StrikeRushDebugTest() { Environment::Current().Build = BuildEnvironment::Development; }
    ~StrikeRushDebugTest() override {
        StrikeRushProxy::ClearDebugTimeOffset();
        Environment::Current().Build = _build;
    }

private:
    BuildEnvironment _build = Environment::Current().Build;
};

TEST_F(StrikeRushDebugTest, TheClockToolsMoveTheRushsTimeRecordTheOffsetAndEndItThroughItsTimer) {
    StrikeRushController& controller = Boot();
    controller.OnLevelCompleted(Won);
    const DateTime end = controller.Model()->EndDate;
    const int threshold = controller.Model()->TimeRemainingThreshold;
    struct Case {
        const char* name;
        std::function<void()> tool;
        DateTime now;
    };
    const Case cases[] = {
        {"30 seconds left", [&] { controller.SetEventWith30SecondsRemaining(); }, end.AddSeconds(-30)},
        {"the threshold", [&] { controller.SetEventTimeRemainingThresholdState(); }, end.AddMinutes(-(threshold + 1))},
        {"an hour on from there", [&] { controller.AddMinutesToTheEvent(60); }, end.AddMinutes(59 - threshold)},
        {"the real clock", [&] { controller.ClearForcedNow(); }, Friday(9)},
    };
    for (const Case& c : cases) {
        c.tool();
        EXPECT_EQ(StrikeRushProxy::GetSecuredDateTime(), c.now) << c.name;
        EXPECT_EQ(State().CurrentStrikeRush->DebugTimeOffsetSeconds, float((c.now - Friday(9)).TotalSeconds()))
            << c.name;
        EXPECT_FALSE(controller.IsFinished()) << c.name;
    }

    controller.EndEvent();
    EXPECT_EQ(StrikeRushProxy::GetSecuredDateTime(), end.AddSeconds(1));
    EXPECT_TRUE(controller.IsFinished());
    EXPECT_TRUE(State().CurrentStrikeRush->HasViewedFinishedEvent) << "its end was raised";
    EXPECT_EQ(State().EventsPlayedCount, 1);
    const int points = controller.Model()->Points;
    controller.OnLevelCompleted(Won);
    EXPECT_EQ(controller.Model()->Points, points) << "a finished rush scores nothing";

    Environment::Current().Build = BuildEnvironment::Production;
    StrikeRushProxy::ClearDebugTimeOffset();
    StrikeRushProxy::SetDebugTimeOffset(3600);
    EXPECT_EQ(StrikeRushProxy::GetSecuredDateTime(), Friday(9)) << "other builds keep the real clock";
}

TEST_F(StrikeRushDebugTest, ARushWhoseTimerRunsOutReportsItsEndOnceThoughClaimingItsPlaceSetsItUpAgain) {
    // With so few opponents the player's place pays, and claiming it sets the finished rush up again.
    const int opponents = StrikeRushTunables::Remote::OpponentsCount().Value();
    StrikeRushTunables::Remote::OpponentsCount().SetValue(3);
    TrackedEvents events;
    StrikeRushController& controller = Boot();
    for (int win = 0; win < 4; ++win)
        controller.OnLevelCompleted(Won);
    controller.EndEvent();
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "its timer ran out with its place still to claim";

    const int points = controller.Model()->Points;
    controller.ClaimAllUnclaimedSoloMilestonesRewards();
    EXPECT_THAT(events.Take("live_ops_event_ended"), IsEmpty()) << "the place is still owed";
    controller.ClaimUnclaimedLeaderboardRewards();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u) << "one rush, one end record";
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "expired");
    EXPECT_EQ(ended[0]["players_score"].AsInt(), points);
    bool place = false;
    for (const Json& reward : ended[0]["rewards_granted"].Items()) {
        EXPECT_TRUE(reward["claimed"].AsBool()) << reward.ToText();
        place = place || reward["step"].AsInt() == 0;
    }
    EXPECT_TRUE(place) << "the place's prize is listed, and paid";
    EXPECT_EQ(State().EventsPlayedCount, 1);
    StrikeRushTunables::Remote::OpponentsCount().SetValue(opponents);
}

TEST_F(StrikeRushDebugTest, CompletingAllCheckpointsFillsEachOnceAndKeepsTheStreak) {
    StrikeRushController& controller = Boot();
    controller.OnLevelCompleted(Won);
    controller.OnLevelCompleted(Won);
    const int multiplier = controller.Model()->MultiplierIndex;
    controller.CompleteAllMilestones();
    for (const auto& milestone : State().CurrentStrikeRush->SoloMilestones)
        EXPECT_TRUE(milestone->IsDone()) << milestone->Id;
    const int points = controller.Model()->Points;
    const int streakAfter = controller.Model()->MultiplierIndex;
    EXPECT_GE(streakAfter, multiplier);
    controller.CompleteAllMilestones();
    EXPECT_EQ(controller.Model()->Points, points) << "nothing is left to earn";
    EXPECT_EQ(controller.Model()->MultiplierIndex, streakAfter) << "and no lost level is counted";
}

/// The same, with the screens that the flows open.
class StrikeRushScreensTest : public StrikeRushControllerTest {
protected:
    StrikeRushScreensTest() {
        UIProxy::Initialize(Spawn(R"({"use": "screens/common/screen_manager"})")->Get<UIScreenManager>());
    }

    /// Opens the popup of checkpoint rewards with those, and counts the cells that show them.
    static int CellsShowing(std::vector<RewardSettings> rewards) {
        const Ref<UIScreenBase> screen = Await(UIProxy::OpenScreenByIdAsync(
            UIScreenId::StrikeRushUnclaimedSoloMilestonesRewardsScreen,
            ScreenParameters{{"StrikeRushUnclaimedRewards", HeldRewardList(std::move(rewards))}}));
        RunSeconds(1);
        int shown = 0;
        for (const auto& cell : screen->GetNode()->GetAllInChildren<VisualRewardInLeaderboard>())
            shown += cell ? 1 : 0;
        screen->Close();
        RunSeconds(1);
        return shown;
    }
};

TEST_F(StrikeRushScreensTest, EachOpeningOfTheRewardsShowsItsOwnRewardsOneCellForEachKind) {
    const RewardSettings coins{.Type = RewardType::Coin, .Quantity = 50};
    const RewardSettings magnet{.Type = RewardType::Bonus_Magnet, .Quantity = 1};
    const RewardSettings chrono{.Type = RewardType::Bonus_Chrono, .Quantity = 1};
    EXPECT_EQ(CellsShowing({coins, coins, magnet}), 2);
    EXPECT_EQ(CellsShowing({chrono}), 1);
    EXPECT_EQ(CellsShowing({coins, magnet, chrono}), 3) << "the cells that the last opening hid show again";
}

/// The page's checkpoint bar shows the points gathered toward the current checkpoint over what that checkpoint needs on
/// its own, the points of the ones before it left out, once its catch-up has played, and again as it opens next.
TEST_F(StrikeRushScreensTest, TheCheckpointBarShowsThePointsTowardTheCurrentCheckpointOverWhatItNeeds) {
    const struct {
        const char* name;
        std::vector<bool> wins;
        bool allClaimed;
        std::string shown;
    } rows[] = {
        {"no win yet", {}, false, "0/1"},
        {"on a checkpoint: 1, 5 and 10 points", {true, true, true}, false, "0/20"},
        {"between checkpoints: a loss, then a win at x1", {true, true, true, false, true}, false, "1/20"},
        {"all claimed", {}, true, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        State() = StrikeRushState();
        StrikeRushController& controller = RestartAt(Friday(9));
        for (const bool win : row.wins)
            win ? controller.OnLevelCompleted(Won) : controller.OnLevelFailed();
        std::string shown = row.shown;
        if (row.allClaimed) {
            controller.OnLevelCompleted(Won);
            controller.CompleteAllMilestones();
            controller.ClaimAllUnclaimedSoloMilestonesRewards();
            const int last = controller.Model()->SoloMilestones.back()->PointsRequired();
            shown = fmt::format("{}/{}", last, last);
        }
        for (int opening = 0; opening < 2; ++opening) {
            const Ref<UIScreenBase> screen = Await(controller.ViewModel()->OpenStrikeRushScreen());
            RunSeconds(30);
            EXPECT_EQ(screen->GetNode()->Find("popup/solo/bar/bar/label")->Get<TextLabel>()->GetText(), shown)
                << "opening " << opening + 1;
            screen->Close();
            RunSeconds(1);
        }
    }
}

TEST_F(StrikeRushScreensTest, AnInvitationClosedByOtherMeansEndsItsFlowAsASkip) {
    TrackedEvents events;
    Boot();
    UIStrikeRushBadge::OnStrikeRushBadgeClicked.Raise();
    ASSERT_TRUE(RunUntil([] { return bool(UIProxy::GetOpenScreen<UIStrikeRushOnboardingScreen>()); }, 10));
    UIProxy::GetOpenScreen<UIStrikeRushOnboardingScreen>()->Close();
    RunSeconds(2);
    const std::vector<Json> invitations = events.Take("live_ops_event_invitation");
    ASSERT_EQ(invitations.size(), 1u) << "the flow saw the screen go, and ended";
    EXPECT_FALSE(invitations[0]["accept_event_participation"].AsBool());
    EXPECT_FALSE(_controller->IsEnrolled());
}

class StrikeRushBadgeViewModelTest : public SavedGameTest {};

TEST_F(StrikeRushBadgeViewModelTest, AFailedAnimationHoldsNoLaterReplayBackAndTheRankSaysWhetherItWins) {
    Clock::Set(Friday(9));
    auto model = std::make_shared<StrikeRushModel>();
    model->MultiplierValues = {1, 5};
    model->EndDate = Friday(32);
    auto timer = std::make_shared<StrikeRushTimer>();
    StrikeRushBadgeViewModel badge(model, PfdSaveGame::TryGet<StrikeRushState>(), nullptr, timer);
    Object view;
    int played = 0;
    badge.OnPointsAnimationRequested.Listen(Owner(&view), [&](int points) -> Task<> {
        if (++played == 1) throw std::runtime_error("the animation broke");
        EXPECT_EQ(points, 5);
        return {};
    });
    badge.OnLeaderboardRankChangedAnimationRequested.Listen(Owner(&view), [](int, int) { return Task<>(); });

    badge.AddOutcomes({{.Points = 1}});
    EXPECT_THROW(Await(badge.ProcessPendingOutcomes()), std::runtime_error);
    badge.AddOutcomes({{.Points = 5},
                       {.OutcomeType = StrikeRushOutcomeType::LeaderboardRankChanged,
                        .LeaderboardRank = 0,
                        .HasVisibleLeaderboardRewards = true}});
    Await(badge.ProcessPendingOutcomes());
    EXPECT_EQ(played, 2);
    EXPECT_THAT(badge.PendingOutcomes(), IsEmpty());
    EXPECT_TRUE(badge.LastViewedHasVisibleLeaderboardRewards()) << "first place shows as winning";
    EXPECT_EQ(badge.LastViewedRank(), 0);
}

} // namespace
} // namespace pitfold
