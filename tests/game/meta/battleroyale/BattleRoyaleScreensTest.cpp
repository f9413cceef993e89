/*
 * Checks the battle royale's screens from plain arithmetic up to saved runs. The first tests call
 * view models and static helpers directly with tables of inputs; the rest use a fixture that joins
 * the model, bots, analytics and main screen around one saved state. Those tests write the state
 * by hand, move the clock, then look at what a view model, an instantiated screen or the tracked
 * events make of it. The order matters: state and clock must be in place before a badge is built,
 * because the badge works out its state while it is constructed.
 */
#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/social/bots/BotProfileService.h"
#include "game/meta/battleroyale/BattleRoyaleAnalyticsHandler.h"
#include "game/meta/battleroyale/BattleRoyaleBotsBehaviour.h"
#include "game/meta/battleroyale/BattleRoyaleBotsSystem.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/meta/battleroyale/ui/BattleRoyaleAnimation.h"
#include "game/meta/battleroyale/ui/BattleRoyaleBadgeViewModel.h"
#include "game/meta/battleroyale/ui/BattleRoyaleEndOfLevel.h"
#include "game/meta/battleroyale/ui/BattleRoyaleMainScreenViewModel.h"
#include "game/meta/battleroyale/ui/UIBattleRoyaleMatchmakingScreen.h"
#include "game/meta/battleroyale/ui/UIBattleRoyalePopups.h"
#include "game/startup/identity/PlatformPreferencesPlayerIdentity.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "support/SavedGameTest.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using Result = BattleRoyaleState::Result;
using Source = BattleRoyaleScreenSource;
using enum BattleRoyaleBadgeState;

/// Friday 6 March 2026; the day's window runs from 08:00 to 07:00 the next morning.
DateTime Friday(int hour, int minute = 0) {
    // Times after midnight still belong to the window of the 6th but carry the date of 7 March, so
    // the tests write those out with DateTime::Utc.
    return DateTime::Utc(2026, 3, 6, hour, minute);
}

// The thresholds compare the total of 7 stages less the wins. With 3 wins 4 stages are left, which
// is within four but not within two; with 5 wins 2 are left and both hold. The intermediate stage
// leaves out both ends, 0 wins and all 7.
TEST(BattleRoyaleEndOfLevelTest, TheStagesLeftSayHowUrgentTheWarningIs) {
    struct Case {
        int wins;
        bool intermediate, withinTwo, withinFour;
    };
    const Case cases[] = {{0, false, false, false}, {1, true, false, false}, {3, true, false, true},
                          {5, true, true, true},    {6, true, true, true},   {7, false, true, true}};
    for (const Case& c : cases) {
        const DebugBattleRoyaleEndOfLevelScreenViewModel model(true, 7, c.wins, true);
        EXPECT_EQ(model.IsInIntermediateStage(), c.intermediate) << c.wins;
        EXPECT_EQ(model.IsStagesThresholdBeforeFinalStage(2), c.withinTwo) << c.wins;
        EXPECT_EQ(model.IsStagesThresholdBeforeFinalStage(4), c.withinFour) << c.wins;
    }
    // The threshold is inclusive down to zero: 7 wins of 7 leave 0 stages, and 0 counts as within
    // 0.
    EXPECT_TRUE(DebugBattleRoyaleEndOfLevelScreenViewModel(true, 7, 7, true).IsStagesThresholdBeforeFinalStage(0));
}

TEST(BattleRoyaleRewardScreenTest, TheOtherWinnersFillTheFirstRowWithTheOddOne) {
    struct Case {
        int winners, firstRow, secondRow, shownFirst, shownSecond;
    };
    // The arguments are the winners and the places in each row. Nine winners split 5 and 4, so the
    // odd one goes to the first row, and eleven are cut to the ten places there are. Ten winners
    // over rows of 3 and 5 give 3 and 4: what a short first row cannot hold is not moved down to
    // the second.
    const Case cases[] = {{0, 5, 5, 0, 0}, {9, 5, 5, 5, 4}, {11, 5, 5, 5, 5}, {10, 3, 5, 3, 4}, {1, 5, 5, 1, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(UIBattleRoyaleRewardScreen::RowCounts(c.winners, c.firstRow, c.secondRow),
                  std::pair(c.shownFirst, c.shownSecond))
            << c.winners << " winners";
}

// Steps count from zero, so the last of 20 is step 19 and must land on the full 100, while step 0
// already shows one even share, 100 / 20 = 5.
TEST(BattleRoyaleMatchmakingTest, TheCounterClimbsInEvenStepsAndEndsOnEveryone) {
    std::vector<int> counts;
    for (int step = 0; step < 20; ++step)
        counts.push_back(UIBattleRoyaleMatchmakingScreen::CountAtStep(step, 100, 20));
    EXPECT_EQ(counts.front(), 5);
    EXPECT_EQ(counts.back(), 100);
    EXPECT_TRUE(std::ranges::is_sorted(counts));
    // An even share would be 3 * 3 / 20 = 0.45 here, yet the counter has to show 1 and not drop to
    // 0.
    EXPECT_EQ(UIBattleRoyaleMatchmakingScreen::CountAtStep(2, 3, 20), 1) << "fewer players than faces";
    EXPECT_EQ(UIBattleRoyaleMatchmakingScreen::CountAtStep(6, 7, 7), 7);
}

TEST(BattleRoyaleAnimatorTest, OnlyTwoWholeNumbersAroundOneSlashAreACounter) {
    struct Case {
        const char* text;
        bool counter;
        int current, total;
    };
    // Both sides of the slash must be present and numeric, and a second slash spoils the text. A
    // half that could be read is not kept: "a/7" has to give a total of 0, not 7.
    const Case cases[] = {{"12/100", true, 12, 100}, {"0/7", true, 0, 7}, {"", false, 0, 0},   {"7", false, 0, 0},
                          {"1/2/3", false, 0, 0},    {"a/7", false, 0, 0}, {"/7", false, 0, 0}, {"3/", false, 0, 0}};
    for (const Case& c : cases) {
        // Starting from -1 proves that the parser writes both outputs even when it refuses the
        // text; had it left them alone, the zeros expected below would not match.
        int current = -1, total = -1;
        EXPECT_EQ(BattleRoyaleAnimator::TryParseCounterText(c.text, current, total), c.counter) << c.text;
        EXPECT_EQ(current, c.current) << c.text;
        EXPECT_EQ(total, c.total) << c.text;
    }
}

// Holds one complete set of battle royale objects for each test, all looking at the same saved
// state. The clock starts at Friday 09:00, inside the window, and nobody has joined yet; a test
// that needs a run calls Enrol or goes through the badge's button.
class BattleRoyaleScreensTest : public SavedGameTest {
protected:
    BattleRoyaleScreensTest() {
        Clock::Set(Friday(9));
        Player().SetLevel(60);
        IPlayerIdentity::Default = std::make_shared<PlatformPreferencesPlayerIdentity>(IPlatformPreferences::Default());
        IPlayerIdentity::Default->SetToken("tester");
        // From here the order is fixed: the bots need the model, and the analytics and the main
        // screen take raw pointers to the model, the state and the bots, so these must exist
        // first.
        Model = BattleRoyaleModel::CreateFromConfig();
        Bots = std::make_unique<BattleRoyaleBotsSystem>(
            std::make_shared<BattleRoyaleBotsBehaviour>(Model->BotsConfig, Model->NumberOfStages),
            std::make_shared<DefaultBotProfileService>(), Model.get());
        Analytics = std::make_unique<BattleRoyaleAnalyticsHandler>(Model.get(), &State(), Bots.get());
        MainScreen = std::make_shared<BattleRoyaleMainScreenViewModel>(Model.get(), &State(), Bots.get());
    }

    // Looks the state up on each call instead of keeping a reference, so a test that has replaced
    // the state or opened the save again gets the one held now.
    BattleRoyaleState& State() { return PfdSaveGame::Get<BattleRoyaleState>(); }

    // Puts a run into the state without the badge's own enrolment. Only these three fields and the
    // bots are set; results, wins, level start and the end record flag keep what they had, so a
    // test that needs other values writes them itself.
    void Enrol(DateTime at) {
        State().LastEnrollmentTime = at;
        State().AttemptsToday = 1;
        State().TotalEventsPlayed = 1;
        Bots->Initialize(Model->BotsConfig.BotsCount, 7);
    }

    // Builds a new badge on each call, around the shared main screen. Its cached state comes from
    // the saved state and the clock at that moment, so both must be arranged before the call.
    std::shared_ptr<BattleRoyaleBadgeViewModel> Badge() {
        return std::make_shared<BattleRoyaleBadgeViewModel>(Model.get(), MainScreen, &State(), Bots.get(),
                                                            Analytics.get(), "BattleRoyale", nullptr);
    }

    // Members are destroyed in reverse order, so the model outlives the bots, and both outlive the
    // analytics and the main screen that hold raw pointers to them. Keep this order when adding a
    // member.
    std::unique_ptr<BattleRoyaleModel> Model;
    std::unique_ptr<BattleRoyaleBotsSystem> Bots;
    std::unique_ptr<BattleRoyaleAnalyticsHandler> Analytics;
    std::shared_ptr<BattleRoyaleMainScreenViewModel> MainScreen;
};

TEST_F(BattleRoyaleScreensTest, UnseenWinsPlayAsOneStepAndASeenProgressBecomesNone) {
    Enrol(Friday(9));
    State().LastConsecutiveWins = 3;
    State().LastDisplayedConsecutiveWins = 1;
    State().LastResult = Result::Progressed;
    // The view model answers 2 although the save holds 1: the two unseen wins are shown as a
    // single step, from 2 to 3.
    EXPECT_EQ(MainScreen->LastDisplayedConsecutiveWins(), 2);
    MainScreen->Source = Source::Badge;
    EXPECT_TRUE(MainScreen->ShouldPlayAnimation()) << "wins that were not seen play from the badge too";

    // Starting the animation is what marks the wins as seen. It writes 3 to the save and drops the
    // progress, so asking again finds nothing left to play.
    MainScreen->OnAnimationStarted();
    EXPECT_EQ(State().LastResult, Result::None);
    EXPECT_EQ(State().LastDisplayedConsecutiveWins, 3);
    EXPECT_EQ(MainScreen->LastDisplayedConsecutiveWins(), 3);
    EXPECT_FALSE(MainScreen->ShouldPlayAnimation());

    // A win has to stay in the state, because the badge reads it to tell that a reward is still to
    // be claimed.
    State().LastResult = Result::Won;
    MainScreen->OnAnimationStarted();
    EXPECT_EQ(State().LastResult, Result::Won) << "only a progress is forgotten once shown";
}

// The displayed wins and result already equal the real ones, so nothing is unseen and the source
// alone decides whether the fall plays.
TEST_F(BattleRoyaleScreensTest, AFallIsReplayedAfterTheLevelButNotFromTheBadge) {
    Enrol(Friday(9));
    State().LastConsecutiveWins = 4;
    State().LastDisplayedConsecutiveWins = 4;
    State().LastResult = Result::Failed;
    State().LastDisplayedResult = Result::Failed;
    State().LastBattleRoyaleResultTime = Friday(10);
    // The first element names std::pair so that the list's type can be deduced; the bare braces
    // after it are then converted to that type.
    for (const auto& [source, plays] : {std::pair{Source::Badge, false}, {Source::LevelFailed, true},
                                        {Source::LevelQuit, true}}) {
        MainScreen->Source = source;
        EXPECT_EQ(MainScreen->ShouldPlayAnimation(), plays) << EnumName(source);
    }
    EXPECT_EQ(MainScreen->GetParticipantsAmount(4), Bots->GetParticipantsAmountAtEndOfStage(4) - 1)
        << "the player is out";
    EXPECT_FALSE(MainScreen->ShouldEnableParticipants());
    // The cooldown lasts 30 minutes and the answer is a moment, not a duration: a fall at 10:00
    // gives 10:30.
    EXPECT_EQ(MainScreen->GetTimeUntilNextAttempt(), Friday(10, 30));

    // 06:45 plus 30 minutes is 07:15, past the window's end at 07:00, so there is no next attempt
    // to name.
    State().LastBattleRoyaleResultTime = DateTime::Utc(2026, 3, 7, 6, 45);
    EXPECT_EQ(MainScreen->GetTimeUntilNextAttempt(), std::nullopt) << "the cooldown would end after the window";
}

// A task that is done at once means there was no popup to wait for. Each case lacks a condition:
// the first two have no win, and the last has a win but comes from the badge.
TEST_F(BattleRoyaleScreensTest, TheRewardFollowsOnlyAWinInTheLevelFlow) {
    Enrol(Friday(9));
    State().LastResult = Result::Progressed;
    for (const Source source : {Source::LevelCompleted, Source::Badge}) {
        MainScreen->Source = source;
        EXPECT_TRUE(MainScreen->TryOpenRewardPopup().IsDone()) << EnumName(source);
    }
    State().LastResult = Result::Won;
    MainScreen->Source = Source::Badge;
    EXPECT_TRUE(MainScreen->TryOpenRewardPopup().IsDone());
}

TEST_F(BattleRoyaleScreensTest, TheRewardHidesTheLevelBehindItOnlyWhenTheGameReloadsAfterIt) {
    const Ref<Node> canvas = Prefab<>(std::string("kit/canvas")).Instantiate();
    const Ref<UIBattleRoyaleRewardScreen> screen =
        Prefab<UIBattleRoyaleRewardScreen>(std::string("screens/battleroyale/reward")).Instantiate(canvas);
    // The level flow last: closing it would reload the game.
    for (const bool levelComplete : {false, true}) {
        auto viewModel = std::make_shared<UIBattleRoyaleRewardScreenVM>();
        viewModel->TotalPrizeAmount = 10000;
        viewModel->PlayerPrizeAmount = 10000;
        viewModel->IsLevelCompleteFlow = levelComplete;
        Await(screen->OpenWith(viewModel));
        RunSeconds(1);
        // An alpha of 1 covers the level completely, while 0.78 lets it show through.
        EXPECT_FLOAT_EQ(screen->Background()->Tint.a, levelComplete ? 1.0f : 0.78f) << levelComplete;
        if (levelComplete) continue;
        screen->Close();
        RunSeconds(1);
    }
}

TEST_F(BattleRoyaleScreensTest, TheRewardOfAPotPaidAlreadySaysSoAndShowsNoShare) {
    const Ref<Node> canvas = Prefab<>(std::string("kit/canvas")).Instantiate();
    const Ref<UIBattleRoyaleRewardScreen> screen =
        Prefab<UIBattleRoyaleRewardScreen>(std::string("screens/battleroyale/reward")).Instantiate(canvas);
    // Finds labels by their node path inside the prefab, so renaming or moving one of those nodes
    // breaks this test.
    const auto text = [&](const char* path) { return screen->GetNode()->Find(path)->Get<TextLabel>()->PlainText(); };
    auto viewModel = std::make_shared<UIBattleRoyaleRewardScreenVM>();
    viewModel->TotalPrizeAmount = 10000;
    // PlayerPrizeAmount is left unset: the share must read 0 while the pot above it still shows
    // its full 10000.
    viewModel->PotPaidAlready = true;
    Await(screen->OpenWith(viewModel));
    RunSeconds(1);
    EXPECT_EQ(text("card/pot/amount/label"), "10000");
    EXPECT_EQ(text("share/amount/label"), "0");
    EXPECT_EQ(text("card/info"), "You have had this Battle Royale's pot already, so this win pays no coins.");
    screen->Close();
    RunSeconds(1);
}

TEST_F(BattleRoyaleScreensTest, ContinuingFromTheMatchmakingClosesItOnceEvenWhenTheNextScreenClosedItFirst) {
    const Ref<Node> canvas = Prefab<>(std::string("kit/canvas")).Instantiate();
    const Ref<UIBattleRoyaleMatchmakingScreen> screen =
        Prefab<UIBattleRoyaleMatchmakingScreen>(std::string("screens/battleroyale/matchmaking")).Instantiate(canvas);
    for (const bool closedByTheNextScreen : {false, true}) {
        int continued = 0;
        auto viewModel = std::make_shared<UIBattleRoyaleMatchmakingScreenVM>();
        // In the second pass the handler closes the screen itself, as a following screen might,
        // before the click has been fully handled. The screen's own close must then do nothing
        // more: one call of the handler and no warning.
        viewModel->OnContinueButtonClicked = [&] {
            ++continued;
            if (closedByTheNextScreen) screen->Close();
        };
        Await(screen->OpenWith(viewModel));
        RunSeconds(10);
        screen->GetNode()->Find("continueArea/continueButton")->Get<Button>()->Click();
        // Checked before any time runs, so the click itself must start the closing; a second later
        // the screen has to be inactive.
        EXPECT_TRUE(screen->IsClosing()) << closedByTheNextScreen;
        RunSeconds(1);
        EXPECT_EQ(continued, 1) << closedByTheNextScreen;
        EXPECT_FALSE(screen->IsActive()) << closedByTheNextScreen;
        EXPECT_THAT(TakeWarnings(), testing::IsEmpty()) << closedByTheNextScreen;
    }
}

TEST_F(BattleRoyaleScreensTest, TheBadgeFollowsARunThroughItsStates) {
    struct Case {
        const char* what;
        std::function<void(BattleRoyaleState&)> arrange;
        DateTime now;
        BattleRoyaleBadgeState state;
    };
    const auto enrolled = [](BattleRoyaleState& state) { state.LastEnrollmentTime = Friday(9); };
    // The returned lambda outlives this call, so it captures the time by value.
    const auto failedAt = [](DateTime time) {
        return [time](BattleRoyaleState& state) {
            state.LastEnrollmentTime = Friday(9);
            state.LastResult = Result::Failed;
            state.LastBattleRoyaleResultTime = time;
        };
    };
    // The late cases depend on the window's end at 07:00. At 06:40 a new run is refused though 20
    // minutes remain. A fall at 22:50 cools down until 23:20, so 23:00 shows the cooldown; a fall
    // at 06:45 would cool down until 07:15, so the badge shows the event as not available instead.
    const Case cases[] = {
        {"new", [](BattleRoyaleState&) {}, Friday(9), WaitingToEnrollPopupNotOpened},
        {"invited", [](BattleRoyaleState& state) { state.LastEnrollPopupOpenedTime = Friday(9); }, Friday(9, 5),
         WaitingToEnrollPopupOpened},
        {"too late to start", [](BattleRoyaleState&) {}, DateTime::Utc(2026, 3, 7, 6, 40), NotAvailable},
        {"playing", enrolled, Friday(10), BattleRoyaleOngoing},
        {"fell", failedAt(Friday(22, 50)), Friday(23), BattleRoyaleCooldown},
        {"fell too late for another run", failedAt(DateTime::Utc(2026, 3, 7, 6, 45)), DateTime::Utc(2026, 3, 7, 6, 50),
         NotAvailable},
        {"won",
         [](BattleRoyaleState& state) {
             state.LastEnrollmentTime = Friday(9);
             state.LastResult = Result::Won;
             state.LastBattleRoyaleResultTime = Friday(12);
         },
         Friday(13), BattleRoyaleFinishedRewardNotClaimed},
        {"claimed",
         [](BattleRoyaleState& state) {
             state.LastEnrollmentTime = Friday(9);
             state.LastResult = Result::Won;
             state.LastBattleRoyaleResultTime = Friday(12);
             state.LastClaimedRewardTime = Friday(12, 1);
         },
         Friday(13), BattleRoyaleFinishedRewardClaimed},
    };
    for (const Case& c : cases) {
        // Each case starts from a default state, or a claim or a result set by an earlier one
        // would decide the next badge.
        PfdSaveGame::Instance->Replace<BattleRoyaleState>(std::make_shared<BattleRoyaleState>());
        c.arrange(State());
        Clock::Set(c.now);
        EXPECT_EQ(Badge()->CachedBadgeState, c.state) << c.what;
    }
}

TEST_F(BattleRoyaleScreensTest, TheEndOfACooldownClearsTheRunAndOffersANewOne) {
    State().LastEnrollmentTime = Friday(9);
    State().LastResult = Result::Failed;
    State().LastBattleRoyaleResultTime = Friday(22, 50);
    State().LastEnrollPopupOpenedTime = Friday(9);
    State().LevelStartTime = Friday(22, 40);
    // 22:50 plus the 30 minutes of cooldown is exactly 23:20, so this also fixes the boundary: at
    // that very minute the cooldown is over.
    Clock::Set(Friday(23, 20));
    // Building the badge is enough to clear the old run; no button is pressed and no time passes.
    const auto badge = Badge();
    EXPECT_EQ(badge->CachedBadgeState, WaitingToEnrollPopupNotOpened);
    EXPECT_EQ(State().LastResult, Result::None);
    EXPECT_EQ(State().LastEnrollPopupOpenedTime, DateTime());
    EXPECT_FALSE(State().LevelStartTime) << "the old run's level must not fail the next one";
}

TEST_F(BattleRoyaleScreensTest, EnrollingStartsAFreshRunWithItsOwnField) {
    // Leftovers of an earlier run, each of which enrolling has to overwrite. The last attempt, on
    // 5 March at 20:00, belongs to the previous day's window, so its count of 3 must not go on to
    // 4.
    State().LevelStartTime = Friday(8, 30);
    State().LastConsecutiveWins = 4;
    State().LastAttemptTime = DateTime::Utc(2026, 3, 5, 20);
    State().AttemptsToday = 3;
    const auto badge = Badge();
    badge->OnEnrollButtonClicked();
    TakeErrors();
    EXPECT_EQ(badge->CachedBadgeState, BattleRoyaleOngoing);
    EXPECT_EQ(State().LastEnrollmentTime, Friday(9));
    EXPECT_EQ(State().LastConsecutiveWins, 0);
    EXPECT_EQ(State().TotalEventsPlayed, 1);
    EXPECT_EQ(State().AttemptsToday, 1) << "a new day counts from one";
    EXPECT_FALSE(State().LevelStartTime);
    EXPECT_TRUE(Bots->IsInitialized());
    // The seed in use must be the one written to the save, so that the saved run and its field of
    // bots belong together.
    EXPECT_EQ(Bots->Seed(), State().LastBotSystemSeed);
    // The id carries the day of the join as year, month and day, followed by the number of the
    // attempt.
    EXPECT_EQ(Analytics->GetEventId(), "RovidodiRov_26-03-06_attempt_1");
}

/// The start record of a run goes only once the disk holds the join, and again under the same id at each start until
/// the collector has it: a kill right after the tap sends none for a join that the disk lost.
TEST_F(BattleRoyaleScreensTest, TheStartOfARunGoesOnceTheJoinIsWrittenAndAgainUnderItsIdUntilTheCollectorHasIt) {
    TrackedEvents events;
    // Killed before the tap's write: no start goes, and the next launch finds no join.
    KillTheWrites();
    Badge()->OnEnrollButtonClicked();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    TakeErrors();
    // Kept as the baseline for the later count, because EXPECT does not stop the test when it
    // fails.
    const size_t sentAtTheTap = events.Ids("live_ops_event_started").size();
    EXPECT_EQ(sentAtTheTap, 0u) << "a start record went for a join that the disk lost";
    OpenSave();
    // A launch comes with the player's level, which the event asks for.
    Player().SetLevel(60);
    // The save was read back from a disk that never got the join, so the enrolment time of 09:00
    // must be gone.
    EXPECT_NE(State().LastEnrollmentTime, Friday(9));
    Clock::Set(Friday(9));

    PfdSaveGame::Instance->Replace<BattleRoyaleState>(std::make_shared<BattleRoyaleState>());
    // The analytics and the main screen were given the address of the state when they were built,
    // so both are made again for the one now in the save, before Badge() passes them on.
    Analytics = std::make_unique<BattleRoyaleAnalyticsHandler>(Model.get(), &State(), Bots.get());
    MainScreen = std::make_shared<BattleRoyaleMainScreenViewModel>(Model.get(), &State(), Bots.get());
    Badge()->OnEnrollButtonClicked();
    TakeErrors();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    RunSeconds(1);
    // A copy, so its size still marks how many records had gone out before the next start. The
    // ASSERT after it also guards sent.back() below, which must not be called on an empty vector.
    const std::vector<EventId> sent = events.Ids("live_ops_event_started");
    ASSERT_EQ(sent.size(), sentAtTheTap + 1) << "the join's write lets its start record go";
    OpenSave();
    EXPECT_EQ(State().LastEnrollmentTime, Friday(9));
    // Plays the part of the next start: static, so it works from what was kept and needs no
    // handler built on the reopened save.
    BattleRoyaleAnalyticsHandler::SendKeptEndRecord();
    const std::vector<EventId>& again = events.Ids("live_ops_event_started");
    ASSERT_GE(again.size(), sent.size());
    for (size_t resent = sent.size(); resent < again.size(); ++resent)
        EXPECT_EQ(again[resent], sent.back()) << "sent again under its own id";
}

/// A run that is neither lost nor won ends when its window closes: once, under the id of the day it was joined, however
/// often its end is looked for after that and whatever a later level does to it.
TEST_F(BattleRoyaleScreensTest, ARunThatOutlivesItsWindowEndsOnceUnderTheIdItStartedWith) {
    TrackedEvents events;
    Enrol(Friday(23));
    State().LastResult = Result::Progressed;
    State().LastConsecutiveWins = 2;
    Analytics->SendEventStartAnalytics();
    Clock::Set(Friday(23, 30));
    Analytics->SendEndIfRunExpired();
    EXPECT_THAT(events.Take("live_ops_event_ended"), testing::IsEmpty()) << "the window is still open";

    State().LevelStartTime = Friday(23, 40);
    // 23:00 plus 9 hours is 08:00 on Saturday, an hour after the window closed. Only the level
    // start time still set above holds the end back.
    Clock::Set(Friday(23).AddHours(9));
    Analytics->SendEndIfRunExpired();
    EXPECT_THAT(events.Take("live_ops_event_ended"), testing::IsEmpty()) << "a level of the run is still in play";

    State().LevelStartTime.reset();
    // Asked for twice, and then followed by a failure, the run must still yield one end. The first
    // reason stands, which is why the record is expected to say "expired" although the result is
    // Failed by then.
    Analytics->SendEndIfRunExpired();
    Analytics->SendEndIfRunExpired();
    State().LastResult = Result::Failed;
    Analytics->SendEventEndAnalytics();
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_THAT(events.Take("live_ops_event_ended"), testing::IsEmpty()) << "held until a later start tells the end";
    // A later start past the window lets the end stand.
    Clock::Set(Friday(23).AddHours(10));
    // The clock now reads 09:00, later than the 08:00 at which the end was noted, so the end is
    // not taken back and the next call can send it.
    Analytics->TakeBackAnEndOfAClockThatRanAhead(true);
    BattleRoyaleAnalyticsHandler::SendKeptEndRecord();
    const std::vector<Json> ended = events.Take("live_ops_event_ended");
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0]["event_id"].AsString(), "RovidodiRov_26-03-06_attempt_1");
    EXPECT_EQ(ended[0]["end_reason"].AsString(), "expired");
    // The score is the run's consecutive wins, set to 2 at the start of the test.
    EXPECT_EQ(ended[0]["players_score"].AsInt(), 2);
    EXPECT_EQ(events.Take("live_ops_event_started")[0]["event_id"], ended[0]["event_id"]);

    // The next run has an end of its own.
    Enrol(Friday(23).AddHours(11));
    // Enrol leaves this flag alone, so it is cleared by hand; otherwise the new run would count as
    // one whose end is already told.
    State().EndRecordSent = false;
    State().LastResult = Result::Failed;
    Analytics->SendEventEndAnalytics();
    // The end of a lost run goes out once the save is written, with no later start needed, unlike
    // the expired one above.
    Await(PfdSaveGame::Instance->SaveDirtyStatesNowAsync("test"));
    EXPECT_EQ(events.Take("live_ops_event_ended").size(), 1u);
}

TEST_F(BattleRoyaleScreensTest, ACounterRollsThroughTheNumbersBetween) {
    const auto label = Prefab<TextLabel>(std::string("kit/label")).Instantiate();
    label->SetPlainText("12/100");
    std::set<std::string> seen;
    // The label's present text gives the starting number, so the counter runs down from 12 to 7
    // within half a second.
    const Tween roll = BattleRoyaleAnimator::AnimateNumberText(label, "7/100", 0.5f);
    label->GetNode()->SetActive(true);
    // Notes the text at each check, the last one included, and stops when the tween is no longer
    // active. The set keeps distinct texts only; from 12 down to 7 there are six, so asking for
    // more than three leaves room for skipped numbers.
    RunUntil([&] {
        seen.insert(label->GetText());
        return !roll.IsActive();
    });
    EXPECT_EQ(label->GetText(), "7/100");
    EXPECT_GT(seen.size(), 3u) << "it passes through numbers in between";

    // No time runs between this call and the check, so the text must be in place when the call
    // returns.
    BattleRoyaleAnimator::AnimateNumberText(label, "Out!", 0.5f);
    EXPECT_EQ(label->GetText(), "Out!") << "a text that is no counter is set at once";
}

} // namespace
} // namespace pitfold
