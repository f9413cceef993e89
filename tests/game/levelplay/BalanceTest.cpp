/*
 * Checks the rules that balance a level: state changes and their events, star thresholds, the
 * easing after defeats, the difficulty tiers and the magnet's arithmetic. Most cases write to the
 * player's saved data or to a tunable first and then ask a service for its answer, so the services
 * and the save are shared state. The difficulty service in particular needs its tunables set
 * before Initialize. The magnet job stands apart, as it computes an output from its inputs without
 * any saved game.
 */
#include "game/config/App.h"
#include "game/config/tunables/DVR.h"
#include "game/levelplay/balance/BalanceTunables.h"
#include "game/levelplay/balance/DynamicDifficultyService.h"
#include "game/levelplay/balance/EaseMechService.h"
#include "game/levelplay/balance/StarCalculator.h"
#include "game/levelplay/balance/StarThresholdsConfig.h"
#include "game/levelplay/magnet/HoleMagnetJob.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/levelplay/state/GameplayProxy.h"
#include "game/progression/PlayerDataProgression.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class BalanceTest : public SavedGameTest {
protected:
    /// Wins each level up to `last`, in `seconds` for each.
    static void WinUpTo(int last, int seconds) {
        DynamicDifficultyService& difficulty = DynamicDifficultyService::Instance();
        // The attempt is recorded and judged before the level goes up, so the evaluation still
        // sees the level that was won. From level 0 with last = 3 this makes three wins.
        while (Player().Level() < last) {
            difficulty.RecordAttempt(seconds, true, 0);
            difficulty.EvaluatePlayerTier();
            Player().SetLevel(Player().Level() + 1);
        }
    }
    // Hands out a reference into the saved data, so a test can blank the record or set its tier
    // directly.
    static DynamicDifficultyPlayerData& Record() { return PlayerDataProgression::Instance()->DynamicDifficultyData(); }
};

TEST_F(BalanceTest, StatesRunTheirEntryWorkBeforeAnyoneHearsOfTheChange) {
    std::vector<std::string> heard;
    GameplayProxy::Initialize();
    GameplayProxy::StateChanged.Subscribe(Forever, [&](GameState state) { heard.push_back(EnumName(state)); });
    GameplayProxy::SubscribeTimeAdded(Forever, [&](int seconds) { heard.push_back(fmt::format("+{}", seconds)); });
    GameEventsProxy::OnLevelStarted.Subscribe(Forever,
                                              [&](bool revived) { heard.push_back(revived ? "again" : "start"); });
    GameEventsProxy::OnLevelFailed.Subscribe(Forever, [&] { heard.push_back("failed"); });
    GameEventsProxy::OnPlayerRevived.Subscribe(Forever, [&] { heard.push_back("revived"); });
    GameplayProxy::AddNextLevelExtraTime(10);
    GameplayProxy::AddNextLevelExtraTime(5);

    // The second Playing in a row must add nothing to the list. The two extra times arrive as a
    // single +15 and are then used up, so the revival brings no time. The first Initialize ran
    // before anyone subscribed, so only the last one is heard as Waiting.
    for (const GameState state : {GameState::Playing, GameState::Playing, GameState::Lost, GameState::Playing})
        GameplayProxy::ChangeState(state);
    GameplayProxy::Initialize();
    EXPECT_THAT(heard,
                ElementsAre("start", "+15", "Playing", "failed", "Lost", "again", "revived", "Playing", "Waiting"));
    EXPECT_EQ(Player().NextLevelExtraTime, 0);
}

TEST_F(BalanceTest, PacksAreMatchedExactlyOrByTheContainCheck) {
    const auto config =
        StarThresholdsConfig::ParseFromJson(BalanceTunables::StarCalculationConfig(*ABTestManager::Instance));
    EXPECT_EQ(config->GetThresholds("fruits", "NormalPlus")->ThreeStarThreshold, 70);
    EXPECT_EQ(config->GetThresholds("Winter_ENDLESS_2", "extrahard")->ThreeStarThreshold, 30);
    EXPECT_FALSE(config->GetThresholds("Fruits", "normal"));
    EXPECT_FALSE(config->GetThresholds("fruits", "tutorial"));

    EXPECT_FALSE(StarThresholdsConfig::ParseFromJson("{}"));
    EXPECT_FALSE(StarThresholdsConfig::ParseFromJson("{"));
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("Failed to parse StarThresholdsConfig")));
    // The thresholds are shares of the total time: 10 of 100 is below 0.2 and earns no star, 30
    // passes only 0.2, and 90 passes all three.
    for (const auto [left, stars] : {std::pair(10, 0), {30, 1}, {90, 3}})
        EXPECT_EQ(StarCalculator::CalculateStarsBasedOnTimeLegacy(left, 100, std::array{0.2f, 0.5f, 0.8f}), stars);
}

TEST_F(BalanceTest, DefeatsEaseGrowthByBracketAndHoleLevel) {
    const struct {
        int playerLevel, defeats, holeLevel, aps, xp;
    } cases[] = {{250, 2, 3, 5, 92}, {250, 0, 6, 5, 100}, {10, 3, 1, 0, 100}, {10, 25, 30, 1, 40}, {10, -1, 6, 1, 100}};
    // The expected value is what remains of a requirement of 100. No defeats, or a negative count,
    // leave it whole, while 25 defeats at hole level 30 bring it down to 40.
    for (const auto& c : cases) {
        Player().SetLevel(c.playerLevel);
        Player().EaseMechanicDefeatCount = c.defeats;
        EXPECT_EQ(EaseMechService::Instance().ApplyEaseMechanic(100, c.holeLevel, c.aps), c.xp) << c.defeats;
    }

    Player().EaseMechanicDefeatCount = 1;
    EXPECT_FLOAT_EQ(EaseMechService::Instance().GetBombModifier(9), 0.6f);
    EXPECT_THAT(TakeErrors(), ElementsAre(HasSubstr("No APS Config for 9")));
    EXPECT_EQ(EaseMechService("{}").ApplyEaseMechanic(100, 6, 1), 100);
}

TEST_F(BalanceTest, TheLastWinOfABracketMovesTheTier) {
    DVR::DynamicDifficultyEnabled().SetValue(true);
    DynamicDifficultyService& difficulty = DynamicDifficultyService::Instance();
    difficulty.Initialize();

    const struct {
        int secondsPerLevel, tier, timer;
    } cases[] = {{60, 1, -5}, {100, 0, 0}, {130, -1, 5}};
    for (const auto& c : cases) {
        Player().SetLevel(0);
        // The record is blanked for each case, since its tier and counters would otherwise carry
        // over. Three quick wins of 60 seconds raise the tier and take 5 seconds off the timer;
        // slow ones of 130 do the reverse.
        Record() = {};
        difficulty.RecordAttempt(10, false, 0); // Too short to count.
        WinUpTo(3, c.secondsPerLevel);
        EXPECT_EQ(difficulty.ActiveDifficultyModifier().Id, c.tier);
        EXPECT_EQ(difficulty.ActiveDifficultyModifier().TimerAdjustment, c.timer);
        EXPECT_EQ(Record().EvaluationStartedAtLevel, 4);
        EXPECT_EQ(Record().AttemptsInCurrentBracket, 0);
    }

    // The looping bracket is judged every hundred levels, once its counters cover it.
    Player().SetLevel(1050);
    Record() = {};
    // Level 1100 is passed with only 50 wins on the counters, so the tier holds. The stretch to
    // 1300 then passes two full hundreds, 1200 and 1300, and each adds one.
    WinUpTo(1199, 60);
    EXPECT_EQ(Record().DifficultyTier, 0);
    WinUpTo(1300, 60);
    EXPECT_EQ(Record().DifficultyTier, 2);
}

TEST_F(BalanceTest, ModifiersAddToTheTierAndAGapInTheTiersIsNeutral) {
    DVR::DynamicDifficultyEnabled().SetValue(true);
    DVR::DynamicDifficultyTiers().SetValue(R"([{"id": 1, "timer_adjustment": -5}, {"id": 3}])");
    DynamicDifficultyService& difficulty = DynamicDifficultyService::Instance();
    difficulty.Initialize();
    int updates = 0;
    difficulty.OnModifiersUpdated.Subscribe(Forever, [&] { ++updates; });
    difficulty.SetDifficultyTierModifier("event", DifficultyTierModifier{20, true});
    // A second modifier under a key already in use is ignored and raises no update. The tier's -5
    // and the first modifier's 20 therefore give 15, with malus items disabled.
    difficulty.SetDifficultyTierModifier("event", DifficultyTierModifier{99, false});
    EXPECT_EQ(updates, 1);

    Record().DifficultyTier = 1;
    EXPECT_EQ(difficulty.ActiveDifficultyModifier(),
              (DifficultyTier{.Id = 1, .TimerAdjustment = 15, .DisableMalusItems = true}));
    difficulty.RemoveDifficultyTierModifier("event");
    Record().DifficultyTier = 2;
    EXPECT_EQ(difficulty.ActiveDifficultyModifier(), DifficultyTier());
    EXPECT_EQ(TakeErrors().size(), 1);
}

TEST(HoleMagnetJob, LimitsSpeedRelativeToTheHoleAndLiftsOnlyWhatIsStillAboveIt) {
    HoleMagnetJob job({.AttractionYCurve = Curve::Linear(0, 2, 1, 0), .AttractionXZMaxSpeedCurve = Curve::Constant(3)});
    job.HoleVelocity = {0, 0, 5};

    // Seen from the hole, which moves at 5 in z, a resting item drifts at -5. That is capped to
    // -3, and adding the hole's 5 back gives 2.
    const MagnetOutputModel resting = job.Execute({.CenterPosition = {4, 1.5f, 0}, .AttractionSpeed = 7});
    EXPECT_EQ(resting.NewVelocity, Vec3(0, 0, 2));
    EXPECT_EQ(resting.Force, Vec3(-7, 5, 0));

    // The sideways speed of 1 is under the cap and the fall of -9 is left alone. An item below the
    // hole gets no lift.
    const MagnetOutputModel falling = job.Execute({.CenterPosition = {0, -1, 0}, .Velocity = {1, -9, 5}});
    EXPECT_EQ(falling.NewVelocity, Vec3(1, -9, 5));
    EXPECT_EQ(falling.Force, Vec3(0));
}

} // namespace

} // namespace pitfold
