/*
 * Drives the logic service through joining, playing levels and claiming rewards, and checks what
 * each step leaves in the saved state. The fixture joins one model and one service over the shared
 * State(), while tests that depend on remote values build their own pair after setting them.
 * Failures are part of the picture: a resources manager that throws in the middle of a claim, and
 * a ladder of steps that does not parse.
 */
#include "game/config/Rewards.h"
#include "game/meta/template/MetaFeatureLogicService.h"
#include "features/testfeature/TestFeatureLogicService.h"
#include "game/meta/template/MetaFeatureAnalyticsHandler.h"
#include "game/meta/template/MetaFeatureTestSupport.h"
#include "game/progression/LevelCompletedData.h"
#include "support/TrackedEvents.h"

namespace pitfold {
namespace {

using enum MetaFeatureStatus;
using Kind = enum MetaFeatureResult::Kind;

/// Fails to grant boosters.
class BrokenResources : public GameResourcesManager {
public:
    void GrantRewards(const RewardSettings& reward, const std::string& source, ResourceFlowReason reason,
                      const EventId& eventId, bool trackAnalytics) override {
        // Throws before the reward is recorded, so granted holds just the rewards that went
        // through.
        if (reward.Type == RewardType::Bonus_Magnet) throw std::runtime_error("the magnets are gone");
        granted.push_back(reward);
    }

    std::vector<RewardSettings> granted;
};

struct Analytics : MetaFeatureAnalyticsHandler {
    using MetaFeatureAnalyticsHandler::MetaFeatureAnalyticsHandler;
    std::string FeatureAnalyticsId() const override { return "test_feature"; }
};

class MetaFeatureLogicServiceTest : public MetaFeatureTest {
protected:
    MetaFeatureLogicServiceTest() : model(MakeModel()), service(model, std::make_shared<Analytics>(model)) {}

    // Declared before service because members are initialised in declaration order and the service
    // is constructed from this model.
    std::shared_ptr<TestFeatureModel> model;
    MetaFeatureLogicService service;
};

TEST_F(MetaFeatureLogicServiceTest, ARewardThatFailsToGrantKeepsOnlyItselfAndThoseAfterItPending) {
    const auto resources = std::make_shared<BrokenResources>();
    IGameResourcesManager::Instance = resources;
    const RewardSettings coins{RewardType::Coin, 100}, magnet{RewardType::Bonus_Magnet, 1},
        lives{RewardType::UnlimitedLives, 30};
    State()->PendingRewards = {coins, magnet, lives};
    EXPECT_THROW(service.ClaimPendingRewards("TeamGardening"), std::runtime_error);
    EXPECT_EQ(resources->granted, std::vector{coins});
    // A reward leaves the pending list once it is granted: coins is gone, while magnet, which
    // threw, and lives behind it remain in their old order. The outer parentheses are needed
    // because braces do not stop the macro from splitting its arguments at the comma.
    EXPECT_EQ(State()->PendingRewards, (std::vector{magnet, lives}));
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<TestFeatureState>()) << "what was granted must not come back";

    // Claimed again, nothing is granted twice.
    State()->PendingRewards.erase(State()->PendingRewards.begin());
    // With the failing magnet taken out by hand, the second claim gets through to lives. An empty
    // pending list and a stamped claim time mark a claim that ran to its end.
    service.ClaimPendingRewards("TeamGardening");
    EXPECT_EQ(resources->granted, (std::vector{coins, lives}));
    EXPECT_TRUE(State()->PendingRewards.empty());
    EXPECT_EQ(State()->LastClaimedRewardTime, Now());
}

TEST_F(MetaFeatureLogicServiceTest, JoiningStartsACycleAndCountsIt) {
    TrackedEvents events;
    // Left set as if by an earlier cycle, so that the check below proves that joining clears it.
    State()->PostFinishProgressionStepDone = true;
    service.Onboard();
    service.Onboard();
    EXPECT_EQ(State()->TotalEventsPlayed, 2);
    EXPECT_EQ(State()->LastOnboardingTime, Now());
    EXPECT_EQ(State()->LastResult->Kind, Kind::NoResult);
    EXPECT_FALSE(State()->PostFinishProgressionStepDone);
    EXPECT_EQ(model->GetCurrentFeatureStatus(), Ongoing);
    RunFrames();
    const std::vector<Json> started = events.Take("live_ops_event_started");
    ASSERT_EQ(started.size(), 2u);
    EXPECT_EQ(started[1]["event_count"], Json(2));
    // The id is built from the feature's name and a date and time. The time is 08:00:00, when the
    // window opens, and not the later moment at which the player joined.
    EXPECT_EQ(started[1]["event_id"], Json("team_gardening_04/01/2027_08:00:00"));
    EXPECT_TRUE(started[1]["hours_gap"].IsNull());
}

TEST_F(MetaFeatureLogicServiceTest, ACountedLevelIsStampedUntilItEnds) {
    service.Onboard();
    service.LevelStarted(true);
    EXPECT_TRUE(model->IsInLevel());
    EXPECT_EQ(State()->LastAttemptTime, Now());
    service.LevelCompleted(LevelCompletedData{});
    EXPECT_FALSE(model->IsInLevel());
    // The stamp is what makes the model report a level in progress, so completing the level has to
    // remove it and not just overwrite it.
    EXPECT_FALSE(State()->LastAttemptTime.has_value());

    service.LevelStarted(false);
    EXPECT_FALSE(model->IsInLevel()) << "a level that does not count leaves no stamp";
}

TEST_F(MetaFeatureLogicServiceTest, LevelsJoinTheFeatureOnlyInTheirOnboardingMode) {
    struct Case {
        MetaFeatureOnboardingMode mode;
        bool atSetup;
    };
    using enum MetaFeatureOnboardingMode;
    const Case cases[] = {{Manual, false}, {AutoPopup, false}, {ItemSpawnEvent, true}, {LevelEvent, false}};
    UseLevels({"normal", "breaktime"});
    for (const Case& test : cases) {
        *State() = TestFeatureState();
        Remote("_ONBOARDING_MODE", int(test.mode));
        const auto model = MakeModel();
        // This model and service hide the fixture's members of the same name. The analytics
        // handler is null, and LevelSetup still has to onboard without it in the ItemSpawnEvent
        // case.
        MetaFeatureLogicService service(model, nullptr);
        service.LevelSetup();
        EXPECT_EQ(model->IsOnboarded(), test.atSetup) << EnumName(test.mode);
    }
    // Nobody joins at a break.
    *State() = TestFeatureState();
    Player().SetLevel(1);
    ProgressionService::Instance()->UpdatePackProgression();
    ASSERT_EQ(ProgressionService::Instance()->GetActiveLevelData()->Type, "breaktime");
    const auto model = MakeModel();
    MetaFeatureLogicService(model, nullptr).LevelSetup();
    EXPECT_FALSE(model->IsOnboarded());
}

TEST_F(MetaFeatureLogicServiceTest, TheTestFeatureClimbsTheLadderOfItsRemoteValues) {
    const RewardSettings five{RewardType::Coin, 5}, magnet{RewardType::Bonus_Magnet, 1};
    struct Case {
        const char* name;
        std::string steps;
        std::vector<RewardSettings> pendingAfterTwo;
        Kind resultAfterTwo;
        bool logged = false;
    };
    // In the first case two completed levels reach the steps at 1 and 2 xp, so both rewards wait
    // in ladder order and the last step wins the cycle. In the text, type 8 comes out as Coin and
    // type 4 as Bonus_Magnet. The broken text must cost one logged error and give no rewards.
    const Case cases[] = {
        {"two steps",
         R"([{"step": 1, "xp_required": 1, "rewards": [{"Type": 8, "Quantity": 5}]},
             {"step": 2, "xp_required": 2, "rewards": [{"Type": 4, "Quantity": 1}]}])",
         {five, magnet},
         Kind::Won},
        {"none: three stars for 50 coins", "", {}, Kind::NoResult},
        {"a text that does not parse", R"([{"step": 1,)", {}, Kind::NoResult, true},
    };
    for (const Case& test : cases) {
        Remote("_PROGRESSION_STEPS", test.steps);
        // Progress, rewards and result of the case before would otherwise count towards this one,
        // since all cases write to the same state.
        State()->Stars.SetCurrent(0);
        State()->PendingRewards.clear();
        State()->LastResult = {};
        // Built after the steps are set, so that the model and the service on top of it start from
        // this case's ladder.
        const std::shared_ptr<TestFeatureModel> climbing = MakeModel();
        TestFeatureLogicService logic(climbing, std::make_shared<Analytics>(climbing));
        logic.Onboard();
        for (int level = 0; level < 2; ++level) {
            logic.LevelStarted(true);
            logic.LevelCompleted(LevelCompletedData{3});
        }
        EXPECT_EQ(State()->PendingRewards, test.pendingAfterTwo) << test.name;
        EXPECT_EQ(State()->LastResult->Kind, test.resultAfterTwo) << test.name;
        EXPECT_EQ(TakeErrors().size(), test.logged ? 1u : 0u) << test.name;
    }
}

} // namespace
} // namespace pitfold
