#include "core/object/Event.h"
#include "core/time/Clock.h"
#include "features/testfeature/TestFeatureController.h"
#include "features/testfeature/TestFeatureLogicService.h"
#include "game/config/Rewards.h"
#include "game/framework/IPopupManager.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/gameflow/GameManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/template/MetaFeatureLogicService.h"
#include "game/meta/template/MetaFeatureTestSupport.h"
#include "game/progression/LevelCompletedData.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/ApplicationState.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::HasSubstr;
using enum MetaFeatureStatus;

/// Keeps what the features ask for.
struct RecordingPopupManager : IPopupManager {
    Task<> OnHomeAsync() override { return Task<>::Completed(); }
    Task<> RegisterRequest(AutoPopupRequest request) override {
        requests.push_back(std::move(request));
        return Task<>::Completed();
    }
    void Clear() override { requests.clear(); }

    std::vector<AutoPopupRequest> requests;
};

class MetaFeatureControllerTest : public MetaFeatureTest {
protected:
    MetaFeatureControllerTest() {
        Config::Initialized = true;
        MetaFeatureManager::RestoreBackendData({});
        IPopupManager::Instance = popups;
        _logListener.emplace([this](LogSeverity, std::string_view text) { logged.emplace_back(text); });
    }

    /// A scene's start, as the boot runs it: a new manager with the features registered so far.
    std::shared_ptr<TestFeatureController> StartScene() {
        if (MetaFeatureManager::Instance) MetaFeatureManager::Instance->Dispose();
        Await(MetaFeatureManager::GetOrCreate().LoadOrCreateStatesAsync());
        Await(MetaFeatureManager::Instance->Initialize());
        return MetaFeatureManager::Instance->GetFeature<TestFeatureController>();
    }
    bool Logged(std::string_view line) const { return std::ranges::find(logged, line) != logged.end(); }

    std::shared_ptr<RecordingPopupManager> popups = std::make_shared<RecordingPopupManager>();
    std::vector<std::string> logged;

private:
    std::optional<Log::Listener> _logListener;
};

TEST_F(MetaFeatureControllerTest, AFeatureSwitchedOnStartsWithEveryScene) {
    TestFeatureController::Register();
    const auto feature = StartScene();
    ASSERT_TRUE(feature);
    EXPECT_TRUE(feature->IsInitialized());
    EXPECT_TRUE(Logged("MetaFeatureController: TeamGardening initialized successfully"));
    EXPECT_EQ(feature->Model()->TimerStatus, WaitingToOnboard);
    EXPECT_EQ(feature->BackendIdentifier(), "teamGardening");

    // Twenty reloads leave nothing behind.
    StartScene();
    const int objects = Object::LiveCount(), subscriptions = EventBase::LiveCount(),
              tasks = detail::Coroutine::LiveCount();
    for (int reload = 0; reload < 20; ++reload)
        StartScene();
    RunFrames(2);
    EXPECT_EQ(Object::LiveCount(), objects);
    EXPECT_EQ(EventBase::LiveCount(), subscriptions);
    EXPECT_EQ(detail::Coroutine::LiveCount(), tasks);
}

TEST_F(MetaFeatureControllerTest, AFeatureSwitchedOffOrWithABrokenScheduleStaysOutAndTheBootGoesOn) {
    TestFeatureController::Register();
    Remote("_ENABLED", false);
    EXPECT_FALSE(StartScene());
    EXPECT_TRUE(Logged("MetaFeatureManager: TeamGardening is disabled in Config"));
    EXPECT_FALSE(Logged("MetaFeatureController: Preinitializing Model for TeamGardening"));

    Remote("_ENABLED", true);
    Remote("_START_DATE_AND_DURATION", std::string("5_8"));
    EXPECT_FALSE(StartScene());
    EXPECT_THAT(TakeErrors(), Contains(HasSubstr("Invalid StartDateAndDuration format")));
}

TEST_F(MetaFeatureControllerTest, OfTwoFeaturesInAGroupOnlyTheEarlierStartedOneRuns) {
    DVR::Document("FEATURE_GROUPING_CONFIG").SetValue(R"({"1": ["team_gardening", "team_battle"]})");
    ABTestManager::Create();
    for (const char* key : {"TEAM_BATTLE_ENABLED"})
        DVR::Bool(key, false).SetValue(true);
    DVR::Int("TEAM_BATTLE_MIN_LEVEL", 0).SetValue(1);
    DVR::String("TEAM_BATTLE_START_DATE_AND_DURATION", "").SetValue("1_6_24");
    DVR::String("TEAM_BATTLE_WEEK_APPEARANCE", "").SetValue(DVR::WeekFlags(54, 1));
    TestFeatureController::Register(FeatureId::TeamGardening);
    // The test feature stands in for the shipped team battle under its id, with its own look.
    FeatureRegistry::Global().Remove("TeamBattle");
    DVR::String("TEAM_BATTLE_ASSET_VARIANT_LABEL", "").SetValue("Theme-Test");
    TestFeatureController::Register(FeatureId::TeamBattle);
    StartScene();
    const auto features = MetaFeatureManager::Instance->Features();
    ASSERT_EQ(features.size(), 1u);
    EXPECT_EQ(features[0]->Name(), "TeamBattle");
    EXPECT_TRUE(features[0]->IsInitialized());
    EXPECT_TRUE(Logged("MetaFeatureManager: Blocking feature TeamGardening from group 1"));
}

TEST_F(MetaFeatureControllerTest, ABackendSnapshotReplacesTheStateUnlessItIsNotOne) {
    TestFeatureController::Register();
    State()->TotalEventsPlayed = 5;
    TestFeatureState won;
    won.TotalEventsPlayed = 2;
    won.LastResult = MetaFeatureResult(MetaFeatureResult::Kind::Won, {At(4, 8, 30), 1, 1});
    const std::string snapshot = ToJson(won).Dump();

    for (const char* broken : {"null", "[]", "{\"TotalEventsPlayed\": ", "7"}) {
        MetaFeatureManager::RestoreBackendData({{"teamGardening", broken}});
        StartScene();
        EXPECT_EQ(State()->TotalEventsPlayed, 5) << broken;
        EXPECT_FALSE(TakeErrors().empty()) << broken;
    }
    MetaFeatureManager::RestoreBackendData({{"teamGardening", snapshot}});
    const auto feature = StartScene();
    EXPECT_EQ(State()->TotalEventsPlayed, 2);
    EXPECT_EQ(State()->LastResult, won.LastResult);
    EXPECT_EQ(Json::Parse(feature->GetBackendSnapshot())["LastResult"]["$type"].AsString(),
              MetaFeatureResult::Tag(MetaFeatureResult::Kind::Won));
}

TEST_F(MetaFeatureControllerTest, AHomeVisitAsksForTheScreensThatAreDue) {
    UseLevels({"normal"});
    Remote("_ONBOARDING_MODE", int(MetaFeatureOnboardingMode::AutoPopup));
    TestFeatureController::Register();
    auto feature = StartScene();
    Await(MetaFeatureManager::Instance->CheckScreensToOpenAsync());
    ASSERT_EQ(popups->requests.size(), 1u);
    EXPECT_EQ(popups->requests[0].Entry().ToString(), "TeamGardening_Mandatory") << "a first cycle must be offered";
    // Seen once and closed, it is offered again at the next start of the game, but as a start that waits its turn.
    feature->LogicService()->OnboardingOpened();
    Clock::Advance(TimeSpan::FromHours(1));
    PfdSaveGame::Get<ApplicationState>().LaunchTime = Clock::UtcNow();
    popups->Clear();
    feature = StartScene();
    Await(MetaFeatureManager::Instance->CheckScreensToOpenAsync());
    ASSERT_EQ(popups->requests.size(), 1u);
    EXPECT_EQ(popups->requests[0].Entry().ToString(), "TeamGardening_EventStart");
    popups->Clear();

    // Once joined and won, the reward is due; the request of a feature that has gone answers false.
    feature->LogicService()->Onboard();
    for (int level = 0; level < 3; ++level) {
        GameEventsProxy::OnLevelStarted.Raise(false);
        GameEventsProxy::OnLevelCompleted.Raise(LevelCompletedData{3});
    }
    EXPECT_EQ(feature->Model()->GetCurrentFeatureStatus(), Finished);
    EXPECT_EQ(State()->PendingRewards.size(), 1u);
    popups->Clear();
    feature = StartScene();
    Await(MetaFeatureManager::Instance->CheckScreensToOpenAsync());
    ASSERT_EQ(popups->requests.size(), 2u);
    EXPECT_EQ(popups->requests[0].Entry().ToString(), "TeamGardening_UnclaimedRewards");
    EXPECT_EQ(popups->requests[1].Entry().ToString(), "TeamGardening_EventEnd");
    const auto show = popups->requests[0].TryShowPopupCallback;
    StartScene();
    EXPECT_FALSE(Await(show()));
}

TEST_F(MetaFeatureControllerTest, LevelsCountOnlyForAPlayerWhoJoined) {
    UseLevels({"normal"});
    TestFeatureController::Register();
    const auto feature = StartScene();
    const auto completeLevel = [](bool breakTime) {
        GameEventsProxy::OnLevelStarted.Raise(false);
        GameEventsProxy::OnLevelCompleted.Raise(LevelCompletedData{1, breakTime});
    };
    completeLevel(false);
    EXPECT_EQ(State()->Stars.Current(), 0);
    feature->LogicService()->Onboard();
    completeLevel(true);
    EXPECT_EQ(State()->Stars.Current(), 0) << "a break does not count";
    completeLevel(false);
    EXPECT_EQ(State()->Stars.Current(), 1);
    GameEventsProxy::OnLevelStarted.Raise(false);
    EXPECT_TRUE(feature->Model()->IsInLevel());
    GameManager::OnGameQuit.Raise();
    EXPECT_FALSE(feature->Model()->IsInLevel());
}

} // namespace
} // namespace pitfold
