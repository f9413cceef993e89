/*
 * Pins down how the model turns saved state, remote values and the clock into a status, and how
 * its timer moves a cycle on to its end. Tests write State() and Remote directly, move the clock,
 * then ask the model for a status and often for the reason text that names the rule applied. The
 * window used here closes at At(5, 8). Once it has closed, a cycle stays open until the player has
 * seen the end and the step after it is done; only then does finalizing clear the state for the
 * next one.
 */
#include "core/time/Clock.h"
#include "game/config/Rewards.h"
#include "game/meta/template/MetaFeatureTestSupport.h"
#include "game/save/states/DebugState.h"
#include "game/util/async/Timer.h"

namespace pitfold {
namespace {

using enum MetaFeatureStatus;
using Kind = enum MetaFeatureResult::Kind;

using MetaFeatureModelTest = MetaFeatureTest;

TEST_F(MetaFeatureModelTest, StatusFollowsTheRulesInTheirOrder) {
    struct Case {
        const char* name;
        std::function<void(MetaFeatureState&)> setUp;
        std::function<void()> remote = [] {};
        MetaFeatureStatus status;
        std::string reason;
    };
    const auto joined = [](MetaFeatureState& state) { state.LastOnboardingTime = At(4, 8, 30); };
    const auto result = [joined](Kind kind, DateTime time) {
        return [=](MetaFeatureState& state) {
            joined(state);
            state.LastResult = MetaFeatureResult(kind, {time, 0, 0});
        };
    };
    // With the cooldown of 30 minutes, a failure at 8:50 blocks until 9:20 and one at 8:20 is over
    // by 8:50. A cooldown of 24 * 60 minutes from 8:50 ends at 8:50 the next day, after the window
    // closes at 8:00, so the player cannot return in this window: Hidden, or Locked if the feature
    // is permanent. A deadline of 23 * 60 + 1 minutes before the close falls at 8:59, already too
    // late to join.
    const Case cases[] = {
        {"not joined", [](MetaFeatureState&) {}, [] {}, WaitingToOnboard, "Player has not yet onboarded"},
        {"joined", joined, [] {}, Ongoing, "Event is ongoing"},
        {"joined exactly at the end", [](MetaFeatureState& state) { state.LastOnboardingTime = At(5, 8); }, [] {},
         Ongoing, "Event is ongoing"},
        {"won", result(Kind::Won, At(4, 8, 50)), [] {}, Finished, "Player has won"},
        {"won in an earlier window", result(Kind::Won, At(3, 8)), [] {}, Ongoing, "Event is ongoing"},
        {"failed, cooling down", result(Kind::Failed, At(4, 8, 50)), [] {}, Cooldown,
         "Player has failed and is on cooldown"},
        {"failed, cooled down", result(Kind::Failed, At(4, 8, 20)), [] {}, CooldownFinished,
         "Player has failed and the cooldown has ended"},
        {"failed, cooldown past the end", result(Kind::Failed, At(4, 8, 50)), [] { Remote("_COOLDOWN", 24 * 60); },
         Hidden, "Player has failed and cooldown exceeds the event's duration"},
        {"the same, permanent", result(Kind::Failed, At(4, 8, 50)),
         [] {
             Remote("_COOLDOWN", 24 * 60);
             Remote("_IS_PERMANENT", true);
         },
         Locked, "Player has failed and cooldown exceeds the event's duration"},
        {"too late to join", [](MetaFeatureState&) {}, [] { Remote("_ONBOARDING_DEADLINE", 23 * 60 + 1); }, Hidden,
         "Player has not yet onboarded and it's too late to onboard"},
        {"below the level", [](MetaFeatureState&) {}, [] { Remote("_MIN_LEVEL", 10); }, Finished,
         "Player level is 1, minimum level is 10"},
        {"below the level, permanent", [](MetaFeatureState&) {},
         [] {
             Remote("_MIN_LEVEL", 10);
             Remote("_IS_PERMANENT", true);
         },
         Locked, "Player level is 1, minimum level is 10"},
        {"switched off", [](MetaFeatureState&) {}, [] { Remote("_ENABLED", false); }, Finished,
         "Event is disabled in Config"},
    };
    for (const Case& test : cases) {
        *State() = TestFeatureState();
        // Remote values stay set from one case to the next, so each of the five that a case may
        // change gets its default back before the case applies its own.
        Remote("_COOLDOWN", 30);
        Remote("_IS_PERMANENT", false);
        Remote("_ONBOARDING_DEADLINE", 0);
        Remote("_MIN_LEVEL", 1);
        Remote("_ENABLED", true);
        test.remote();
        test.setUp(*State());
        std::string reason;
        // The model is built last, after both the remote values and the state of the case are in
        // place.
        EXPECT_EQ(MakeModel()->GetCurrentFeatureStatus(reason), test.status) << test.name;
        EXPECT_EQ(reason, test.reason) << test.name;
    }
}

TEST_F(MetaFeatureModelTest, AWindowThatEndedShowsItsEndUntilItHasBeenSeen) {
    // Joined last week, and the end of that window was never shown.
    State()->LastOnboardingTime = At(4, 8, 30);
    Clock::Set(At(11, 9));
    std::string reason;
    EXPECT_EQ(MakeModel()->GetCurrentFeatureStatus(reason), Finished);
    EXPECT_EQ(reason, "Previous event end-flow pending");

    // The window ran out while a counted level that began in it was being played.
    Clock::Set(At(4, 9));
    // Built while the clock is inside the window and kept across the jump to 8:01 the next day, so
    // the same model sees its own window run out.
    const auto model = MakeModel();
    State()->LastAttemptTime = At(4, 9);
    Clock::Set(At(5, 8, 1));
    EXPECT_EQ(model->GetCurrentFeatureStatus(reason), OngoingExpired);
    // The attempt stamp alone holds the status at OngoingExpired. Without it, the same model at
    // the same time reports the end.
    State()->LastAttemptTime.reset();
    EXPECT_EQ(model->GetCurrentFeatureStatus(reason), Finished);
    EXPECT_EQ(reason, "Event has run out of time");

    // After the cycle's end, its window stays in view until it has been seen and a level played after it.
    Clock::Set(At(6, 9));
    State()->LastOnboardingTime = {};
    // Two minutes after the window closed at 8:00, so its end counts as seen. The status still
    // stays Finished until the step after it is done as well.
    State()->MainScreenTimestamp = {At(5, 8, 2), 0, 0};
    EXPECT_EQ(MakeModel()->GetCurrentFeatureStatus(reason), Finished);
    EXPECT_EQ(reason, "Event is not available at this DateTime and player was not onboarded on the previous one");
    State()->PostFinishProgressionStepDone = true;
    EXPECT_EQ(MakeModel()->GetCurrentFeatureStatus(), Hidden);
}

TEST_F(MetaFeatureModelTest, OneShotFeaturesShowTheirEndOnlyInTheSessionAndLevelOfTheResult) {
    Remote("_ONE_SHOT_MODE", 3);
    Player().SetSessionsCount(12);
    PfdSaveGame::Get<PlayerState>().SetLevel(40);
    State()->LastOnboardingTime = At(4, 8, 30);
    // The result carries the level, 40, and the session, 12, in which it was won; both match the
    // player's values set above. Raising the session to 13 is enough to hide the end.
    State()->LastResult = MetaFeatureResult(Kind::Won, {At(4, 8, 50), 40, 12});
    const auto model = MakeModel();
    EXPECT_EQ(model->GetCurrentFeatureStatus(), Finished);
    Player().SetSessionsCount(13);
    EXPECT_EQ(model->GetCurrentFeatureStatus(), Hidden);

    Remote("_ONE_SHOT_MODE", 1);
    // The session goes back to 12, so the different status comes from the changed mode and not
    // from a mismatch of sessions.
    Player().SetSessionsCount(12);
    EXPECT_EQ(MakeModel()->GetCurrentFeatureStatus(), Ongoing) << "a win outside the one-shot flags shows nothing";
}

TEST_F(MetaFeatureModelTest, AFeatureForcedOnRunsTodayAtAnyLevel) {
    Remote("_MIN_LEVEL", 500);
    Remote("_START_DATE_AND_DURATION", std::string("3_8_1"));
    // Forcing the feature on overrides both values above: the minimum level of 500 no longer
    // counts, and the configured start gives way to a window from midnight to midnight of the
    // current day. The next start lies one minute after that window's end.
    PfdSaveGame::Get<DebugState>().SetMetaFeatureEnabled(Id, MetaFeatureMatrixState::ForcedOn);
    const auto model = MakeModel();
    std::string reason;
    EXPECT_TRUE(model->IsAvailable(reason));
    EXPECT_EQ(reason, "Event is forced on");
    EXPECT_EQ(model->StartDate, At(4, 0));
    EXPECT_EQ(model->EndDate, At(5, 0));
    EXPECT_EQ(model->NextStartDate, At(5, 0, 1));
}

TEST_F(MetaFeatureModelTest, TheTimerRunsToTheNextChangeAndEndsTheCycle) {
    State()->LastOnboardingTime = At(4, 8, 30);
    const auto model = MakeModel();
    std::vector<MetaFeatureModel::EndReasonType> ended;
    // The subscription covers everything that follows, so the single Expired checked below also
    // proves that CheckEventExpiration did not end the cycle early.
    model->Ended.Subscribe(Forever, [&](auto reason) { ended.push_back(reason); });
    model->InitTimer();
    model->CheckEventExpiration();
    EXPECT_EQ(model->TimerStatus, Ongoing);
    EXPECT_EQ(model->Timer->TargetTime(), At(5, 8));

    // At the end the cycle stays open, and the timer stopped, until the player has seen it.
    int gated = 0;
    Log::Listener listener([&](LogSeverity, std::string_view text) {
        // The search result is a bool that adds 0 or 1, so gated counts the matching log lines.
        gated += text.find("end-flow gating active") != std::string_view::npos;
    });
    Clock::Set(At(5, 8).AddSeconds(-1));
    // The clock has just jumped to one second before the end, so the timer must work out its
    // remaining time again before two seconds of running can carry it past the target.
    model->Timer->CalculateRemainingTime();
    RunSeconds(2);
    EXPECT_THAT(ended, testing::ElementsAre(MetaFeatureModel::EndReasonType::Expired));
    EXPECT_TRUE(State()->LastEventEndedTime.has_value());
    EXPECT_EQ(model->TimerStatus, Finished);
    // One line in two seconds shows that the timer stopped at the gate instead of firing again.
    EXPECT_EQ(gated, 1);

    // Seeing the main screen after the end and finishing the step that follows are the two things
    // the gate waits for. Finalizing then clears the step flag too, so the next cycle has to earn
    // it again.
    State()->MainScreenTimestamp = MetaFeatureTimestamp::New();
    State()->PostFinishProgressionStepDone = true;
    model->TryFinalizeCycleIfPossible("FinishedScreenClosed");
    EXPECT_EQ(State()->LastOnboardingTime, DateTime());
    EXPECT_EQ(State()->LastResult->Kind, Kind::NoResult);
    EXPECT_FALSE(State()->PostFinishProgressionStepDone);
    EXPECT_FALSE(State()->LastEventEndedTime.has_value());
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<TestFeatureState>());
}

TEST_F(MetaFeatureModelTest, ATimerAimedAtThePastWaitsOneSecondInstead) {
    Remote("_COOLDOWN", 10);
    State()->LastOnboardingTime = At(4, 8, 30);
    // Failing at 8:40 with a cooldown of 10 minutes puts its end at 8:50, which has already passed
    // when the timer starts.
    State()->LastResult = MetaFeatureResult(Kind::Failed, {At(4, 8, 40), 0, 0});
    const auto model = MakeModel();
    model->InitTimer();
    EXPECT_EQ(model->TimerStatus, CooldownFinished);
    EXPECT_EQ(model->Timer->TargetTime(), Now().AddSeconds(1));
    const auto warnings = TakeWarnings();
    ASSERT_FALSE(warnings.empty());
    EXPECT_THAT(warnings.back(), testing::HasSubstr("attempted to start timer to past time (CooldownEnd="));
    // The gate of a window that has not been seen keeps moving it on by a second, without a loop.
    RunSeconds(3);
    EXPECT_EQ(model->TimerStatus, CooldownFinished);
    // A lower bound, because the restarts depend on the frame in which each second runs out.
    EXPECT_GE(TakeWarnings().size(), 2u);
}

TEST_F(MetaFeatureModelTest, AHardResetClearsTheCycleAndTheCount) {
    State()->TotalEventsPlayed = 4;
    State()->PendingRewards.push_back({RewardType::Coin, 5});
    State()->LastOnboardingTime = At(4, 8, 30);
    // Declared before the listener so that it outlives it. The text arrives as a view, so each
    // match is copied into a string of its own.
    std::vector<std::string> resets;
    Log::Listener listener([&](LogSeverity, std::string_view text) {
        if (text.find("Progression reset at") != std::string_view::npos) resets.emplace_back(text);
    });
    MakeModel()->HardResetState();
    // One hard reset logs the message twice, so a change to the steps inside the reset shows up
    // here.
    EXPECT_EQ(resets.size(), 2u);
    EXPECT_EQ(State()->TotalEventsPlayed, 0);
    EXPECT_TRUE(State()->PendingRewards.empty());
    EXPECT_EQ(State()->LastOnboardingTime, DateTime());
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<TestFeatureState>());
}

TEST_F(MetaFeatureModelTest, TheOnboardingPopUpRuleCountsTheGamesOfTheSession) {
    const auto model = MakeModel();
    EXPECT_TRUE(model->ShouldShowOnboardPopUp()) << "never joined";
    State()->TotalEventsPlayed = 3;
    EXPECT_FALSE(model->ShouldShowOnboardPopUp());
    EXPECT_FALSE(model->IsEndDateGraceTime());
    // The window closes at 8:00:00. At 4.9 seconds before that the grace time applies; five
    // seconds after it, it is over again.
    Clock::Set(At(5, 8).AddSeconds(-4.9));
    EXPECT_TRUE(model->IsEndDateGraceTime());
    Clock::Set(At(5, 8).AddSeconds(5));
    EXPECT_FALSE(model->IsEndDateGraceTime());
}

} // namespace
} // namespace pitfold
