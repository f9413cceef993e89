#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Toggle.h"
#include "game/config/IApp.h"
#include "game/config/Rewards.h"
#include "game/levelplay/compass/Indicator.h"
#include "game/levelplay/compass/OffScreenIndicator.h"
#include "game/levelplay/compass/Target.h"
#include "game/save/states/ApplicationState.h"
#include "game/tooltips/TooltipManager.h"
#include "game/tooltips/TooltipPositionStrategy.h"
#include "game/tooltips/TooltipProxy.h"
#include "game/ui/screens/UIPopup.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/settings/SupportMetadata.h"
#include "game/ui/settings/UISettingsPopup.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/ui/widgets/ConfirmationDialog.h"
#include "game/ui/widgets/TitleObject.h"
#include "game/ui/widgets/UIError.h"
#include "game/ui/widgets/onboarding/OnboardingPopup.h"
#include "game/ui/widgets/onboarding/TutorialHandOverlay.h"
#include "game/ui/widgets/progress/SpritesheetPlayer.h"
#include "game/ui/widgets/props/JumpTween.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"
#include "game/ui/widgets/rewards/RewardsListView.h"
#include "game/ui/widgets/scroll/DotsScrollView.h"
#include "game/util/VibrationsManager.h"
#include "platform/device/Haptics.h"
#include "support/SavedGameTest.h"
#include "support/UiDriving.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

/// One unit is one pixel.
class WidgetsTest : public SavedGameTest {
protected:
    WidgetsTest() { Display::SetSize({1080, 1920}); }

    template <class T>
    Ref<T> Show(const std::string& children) {
        _canvas = Spawn(R"({"use": "kit/canvas", "children": [)" + children + "]}");
        RunFrames();
        return _canvas->GetInChildren<T>(Search::IncludeInactive);
    }
    Ref<RectTransform> RectOf(std::string_view name) const { return _canvas->Find(name)->Get<RectTransform>(); }

    Ref<Node> _canvas;
};

TEST_F(WidgetsTest, SettingsAreSavedAndAPagePaysOnceHoweverOftenItIsTapped) {
    const Ref<UISettingsPopup> settings = Show<UISettingsPopup>(R"({"use": "screens/settings/settings"})");
    settings->Open();
    RunSeconds(1);
    EXPECT_THAT(Ui::Texts(), Contains("Ver. 8.3.0"));
    EXPECT_THAT(Ui::Texts(), Contains(StartsWith("ID : ")));
    Ui::Tap("musicButton");
    EXPECT_TRUE(PfdSaveGame::Instance->IsDirty<ApplicationState>());
    Await(PfdSaveGame::Instance->SaveSingleStateAsync<ApplicationState>("test"));
    OpenSave();
    EXPECT_FALSE(PfdSaveGame::Get<ApplicationState>().IsMusicEnabled);
    EXPECT_TRUE(_canvas->Find("musicButton/off")->IsActive());

    const int coins = Player().Coins();
    for (int visit = 0; visit < 2; ++visit) {
        Ui::Tap("facebookPageButton");
        Ui::Tap("facebookPageButton");
        RunSeconds(2);
        EXPECT_FALSE(settings->IsActive());
        settings->Open();
        RunSeconds(1);
    }
    EXPECT_EQ(Player().Coins(), coins + IApp::Settings().CoinRewardFacebookPage);
    EXPECT_FALSE(_canvas->Find("facebookPageButton/rewardContaineer")->IsActive());
    EXPECT_EQ(GetHelpshiftFAQMetadata()["customMetadata"]["Device Count"], Json("N/A"));
}

TEST_F(WidgetsTest, TheVibrationSwitchOfTheSettingsStopsTheHaptics) {
    int felt = 0;
    Haptics::SetMotor([&](float, float) { ++felt; });
    const Ref<UISettingsPopup> settings = Show<UISettingsPopup>(R"({"use": "screens/settings/settings"})");
    settings->Open();
    RunSeconds(1);
    VibrationsManager::VibrateSuccess();
    EXPECT_GT(felt, 0);
    Ui::Tap("vibrationButton");
    ASSERT_FALSE(PfdSaveGame::Get<ApplicationState>().IsVibrationsEnabled);
    felt = 0;
    VibrationsManager::VibrateSuccess();
    VibrationsManager::VibrateFailure();
    EXPECT_EQ(felt, 0);
    VibrationUtils::VibrateSuccess();
    EXPECT_GT(felt, 0);
    Haptics::SetMotor(nullptr);
}

TEST_F(WidgetsTest, TheSettingsOfferVibrationOnlyWhileSomethingCanShake) {
    bool padConnected = false;
    Haptics::SetMotor([](float, float) {}, [&] { return padConnected; });
    const Ref<UISettingsPopup> settings = Show<UISettingsPopup>(R"({"use": "screens/settings/settings"})");
    for (const bool connected : {false, true, false}) {
        padConnected = connected;
        settings->Open();
        RunSeconds(1);
        EXPECT_EQ(_canvas->Find("vibrationButton")->IsActive(), connected);
        EXPECT_TRUE(_canvas->Find("soundButton")->IsActive());
        settings->Close();
        RunSeconds(1);
    }
    Haptics::SetMotor(nullptr);
    EXPECT_FALSE(Haptics::HasMotor());
}

TEST_F(WidgetsTest, AnOverlayLiftsItsTargetOnlyWhileItShows) {
    const Ref<OnboardingPopup> overlay =
        Show<OnboardingPopup>(R"({"use": "kit/button", "name": "goal", "pos": [200, 400]},
        {"use": "kit/onboarding", "lift": ["goal"]})");
    _canvas->Get<Canvas>()->SetSortingOrder(100);
    int presses = 0;
    overlay->OnPressButton.Subscribe(overlay, [&] { ++presses; });
    for (int round = 1; round <= 2; ++round) {
        overlay->Show();
        overlay->Show();
        RunSeconds(0.5);
        EXPECT_TRUE(UiInspector::FindButton("goal")->IsReachable());
        Ui::Tap("tapToContinue");
        Ui::Tap("tapToContinue");
        EXPECT_EQ(presses, round);
        overlay->Hide();
        EXPECT_FALSE(UiInspector::FindButton("goal")->IsReachable());
        RunSeconds(0.1);
    }
    RunSeconds(0.5);
    EXPECT_FALSE(overlay->IsActive());
}

TEST_F(WidgetsTest, TheTutorialHandFollowsItsTargetAndLeavesWithIt) {
    Show<RectTransform>(R"({"use": "kit/button", "name": "goal", "pos": [-200, 0]})");
    const Ref<Node> screens = Spawn(R"({"use": "screens/common/screen_manager"})");
    UIProxy::Initialize(screens->Get<IUIService>());
    const auto viewModel = std::make_shared<TutorialHandOverlay::VM>();
    viewModel->Target = _canvas->Find("goal");
    const Ref<Node> hand =
        Await(UIProxy::OpenScreenByIdAsync(UIScreenId::TutorialHandOverlay, viewModel))->GetNode()->Find("hand");
    RectOf("goal")->SetAnchoredPosition({200, 0});
    RunSeconds(1);
    EXPECT_EQ(hand->Position(), viewModel->Target->Position());
    EXPECT_EQ(hand->LocalScale().x, -1);
    EXPECT_EQ(hand->LocalScale().y, 1);
    EXPECT_TRUE(UiInspector::FindButton("goal")->IsReachable());
    // At the bottom edge, as a tab of the footer is, the hand points down from above rather than hang off the window.
    RectOf("goal")->SetAnchoredPosition({200, -900});
    RunSeconds(1);
    EXPECT_EQ(hand->Position(), viewModel->Target->Position());
    EXPECT_EQ(hand->LocalScale().y, -1);

    viewModel->Target->SetActive(false);
    RunSeconds(1);
    EXPECT_FALSE(hand->IsActive());
    EXPECT_EQ(UIScreensTracker::OpenedScreensCount(), 0);
}

TEST_F(WidgetsTest, TheTutorialHandStepsAsideForAPopupThatOpensAfterItAndComesBackWhenItCloses) {
    Show<RectTransform>(R"({"use": "kit/button", "name": "goal", "pos": [-200, 0]},
                           {"use": "kit/popup", "name": "before", "active": false, "UIPopup": {}},
                           {"use": "kit/popup", "name": "later", "active": false, "UIPopup": {}})");
    const Ref<UIPopup> before = _canvas->Find("before")->Get<UIPopup>(), later = _canvas->Find("later")->Get<UIPopup>();
    before->Open();
    RunSeconds(1);
    const Ref<Node> screens = Spawn(R"({"use": "screens/common/screen_manager"})");
    UIProxy::Initialize(screens->Get<IUIService>());
    const auto viewModel = std::make_shared<TutorialHandOverlay::VM>();
    viewModel->Target = _canvas->Find("goal");
    const Ref<Node> hand =
        Await(UIProxy::OpenScreenByIdAsync(UIScreenId::TutorialHandOverlay, viewModel))->GetNode()->Find("hand");
    RunSeconds(1);
    EXPECT_TRUE(hand->IsActive()) << "one that was open already stays under the hand";

    later->Open();
    RunSeconds(1);
    EXPECT_FALSE(hand->IsActive());
    EXPECT_FALSE(UiInspector::FindButton("tapToContinue")) << "nor does its dimming take the presses";
    before->Close();
    RunSeconds(1);
    EXPECT_FALSE(hand->IsActive()) << "the later one is still open";
    later->Close();
    RunSeconds(1);
    EXPECT_TRUE(hand->IsActive());
    EXPECT_TRUE(UiInspector::FindButton("goal")->IsReachable());
}

TEST_F(WidgetsTest, AnArrowPointsAtATargetUntilItComesIntoView) {
    Show<OffScreenIndicator>(R"({"use": "screens/compass/compass", "OffScreenIndicator": {"screenBoundOffset": 0.9}})")
        ->Initalize();
    Node::Create("camera")->Add<Camera>();
    const Ref<Node> item = Spawn(R"({"Target": {"needBoxIndicator": false}})");
    const std::tuple<Vec3, Vec2, float> cases[] = {
        {{50, 0, 10}, {1026, 960}, 0}, {{0, 50, 10}, {540, 1824}, 90}, {{-50, 0, -10}, {54, 960}, 180}};
    for (const auto& [position, place, angle] : cases) {
        item->SetPosition(position);
        RunFrames();
        const Ref<Indicator> arrow = _canvas->GetInChildren<Indicator>();
        EXPECT_NEAR(glm::distance(Vec2(arrow->GetNode()->Position()), place), 0, 0.1);
        EXPECT_NEAR(Math::DeltaAngle(arrow->GetNode()->Euler().z, angle), 0, 0.1);
    }
    item->SetPosition({0, 0, 10});
    RunFrames();
    EXPECT_FALSE(_canvas->GetInChildren<Indicator>());

    item->SetPosition({50, 0, 10});
    RunFrames();
    item->Destroy();
    RunFrames(2);
    EXPECT_FALSE(_canvas->GetInChildren<Indicator>());
}

TEST_F(WidgetsTest, ACarouselSnapsToPagesAndFollowsItsDots) {
    const std::string page = R"({"use": "kit/rect", "size": [830, 500]})";
    const auto carousel =
        Show<DotsScrollView>(R"({"use": "kit/carousel", "pages": [)" + page + "," + page + "," + page + "]}");
    const Ref<ScrollView> view = carousel->GetInChildren<ScrollView>();
    RunFrames(3);
    Ui::Swipe({900, 960}, {400, 960});
    RunSeconds(1);
    EXPECT_NEAR(view->HorizontalPosition(), 0.5, 0.001);
    const std::vector<Ref<Toggle>> dots = carousel->GetAllInChildren<Toggle>();
    EXPECT_TRUE(dots.at(1)->IsOn());

    Ui::TapAt(dots.at(2)->Get<RectTransform>()->WorldCenter());
    RunSeconds(1);
    EXPECT_NEAR(view->HorizontalPosition(), 1, 0.001);
}

TEST_F(WidgetsTest, MessagesComeAndGoByThemselves) {
    const Ref<UIError> errors =
        Show<UIError>(R"({"use": "screens/common/toast"}, {"use": "screens/common/error_texts"})");
    AlertMessage::Instance()->ShowMessage("First");
    RunSeconds(2);
    AlertMessage::Instance()->ShowMessage("Second");
    errors->Show("One");
    errors->Show("Two");
    RunSeconds(1.2);
    EXPECT_THAT(Ui::Texts(), ElementsAre("Second", "One", "Two"));
    RunSeconds(2);
    EXPECT_THAT(Ui::Texts(), IsEmpty());
}

TEST_F(WidgetsTest, ADialogWaitsForContinueEvenIfItWasNeverActive) {
    const Task<> answered = Show<ConfirmationDialog>(R"({"use": "kit/fill", "active": false, "ConfirmationDialog": {},
        "children": [{"use": "kit/button", "name": "continueButton"}]})")
                                ->Open();
    EXPECT_FALSE(answered.IsDone());
    Ui::Tap("continueButton");
    EXPECT_TRUE(answered.IsSucceeded());
    EXPECT_THAT(UiInspector::Buttons(), IsEmpty());
}

TEST_F(WidgetsTest, ARewardBubbleListsItsRewardsForAWhile) {
    const Ref<RewardsListView> bubble = Show<RewardsListView>(R"({"use": "kit/bubble.rewards"})");
    bubble->SetRewards({{RewardType::Coin, 150}, {RewardType::Bonus_Magnet, 3}, {RewardType::UnlimitedLives, 90}});
    bubble->Show();
    RunSeconds(1.5);
    EXPECT_THAT(Ui::Texts(), ElementsAre("150", "+", "x3", "+", StartsWith("1")));
    bubble->Show();
    RunSeconds(1.2);
    EXPECT_FALSE(bubble->IsActive());
}

TEST_F(WidgetsTest, SpritesAreFoundByPaddedIdsAndSheetsEndEvenWhenEmpty) {
    const auto avatars = Assets::FromJson<PlayfabSpriteCollectionParameters>(
        Json::Parse(R"({"DefaultSprite": "sprites/star", "Sprites": {"avatar_00012": "sprites/coin"}})"), "avatars");
    EXPECT_EQ(avatars->GetSpriteWithId("avatar_12").Key(), "sprites/coin");
    EXPECT_EQ(avatars->GetSpriteWithId("avatar_x").Key(), "sprites/star");

    const auto player = Show<SpritesheetPlayer>(R"({"use": "kit/icon", "SpritesheetPlayer": {"_loop": true}})");
    for (const auto& [atlas, plays] : {std::pair("sprites/kit/round", true), std::pair("sprites/nothing", false)}) {
        player->Animation = std::make_shared<SpritesheetAnimationModel>(atlas);
        player->Play();
        RunSeconds(1);
        EXPECT_EQ(player->IsPlaying(), plays);
    }
}

TEST_F(WidgetsTest, AJumpStartsOverFromItsFirstPlaceAndMayFinishWhenDisabled) {
    const Ref<JumpTween> jump = Show<JumpTween>(R"({"use": "kit/rect", "name": "stone", "anchor": "top-right"},
        {"use": "kit/rect", "name": "frog", "JumpTween": {"_target": "stone", "_duration": 1, "_completeOnDisable": true}})");
    int landings = 0;
    jump->OnComplete.Subscribe(jump, [&] { ++landings; });
    RunSeconds(2);
    jump->Play();
    EXPECT_EQ(RectOf("frog")->AnchoredPosition(), Vec2());
    RunSeconds(0.5);
    jump->SetActive(false);
    EXPECT_EQ(landings, 2);
    EXPECT_NEAR(glm::distance(jump->GetNode()->Position(), _canvas->Find("stone")->Position()), 0, 0.1);
}

TEST_F(WidgetsTest, TheTitleIsCentredAndTumblesAway) {
    const Ref<TitleObject> title = Spawn(R"({"use": "title/level_title"})")->Get<TitleObject>();
    title->Show();
    title->SetLevel(1234);
    const std::vector<Ref<MeshRenderer>> characters = title->GetAllInChildren<MeshRenderer>();
    ASSERT_EQ(characters.size(), 9u);
    EXPECT_NEAR(characters[0]->GetNode()->Position().x, -characters[4]->GetNode()->Position().x, 0.001);
    title->OnStartGame();
    RunSeconds(2);
    for (const Ref<MeshRenderer>& character : characters)
        EXPECT_LT(character->GetNode()->Position().y, 0);
    RunSeconds(3.1);
    EXPECT_FALSE(title->IsActive());
}

TEST_F(WidgetsTest, OnlyTheNewestTooltipShowsAndItEndsWithATapOrItsScene) {
    const Ref<RectTransform> corner =
        Show<RectTransform>(R"({"use": "kit/rect", "name": "chest", "anchor": "top-left", "pos": [60, 0]})")
            ->GetNode()
            ->Find("chest")
            ->Get<RectTransform>();
    const Ref<Node> scene = Spawn(R"({"use": "screens/tooltips/tooltips"})");
    TooltipManager::Instance()->Initialize();
    TooltipProxy::Initialize(TooltipManager::Instance()->Service());

    for (int round = 0; round < 2; ++round) {
        TooltipProxy::ShowTooltip(corner, "Superseded", "NoSuchStyle");
        TooltipProxy::ShowTooltip(corner, "Prizes", std::vector<RewardSettings>(4, {RewardType::UnlimitedLives, 45}));
        RunSeconds(1);
        EXPECT_THAT(Ui::Texts(), ElementsAre("Prizes", "45 min", "+", "45 min", "+", "45 min", "45 min"));
        EXPECT_THAT(UiInspector::Problems(), IsEmpty());
        Ui::TapAt({900, 100});
        EXPECT_THAT(Ui::Texts(), IsEmpty());
    }
    EXPECT_EQ(scene->Find("RewardItemPool")->ChildCount(), 4);

    TooltipProxy::ShowTooltip(corner, RewardSettings{RewardType::Coin, 5}, TooltipAxis::Horizontal);
    RunSeconds(1);
    EXPECT_THAT(Ui::Texts(), ElementsAre("5"));
    RunSeconds(5);
    EXPECT_THAT(Ui::Texts(), IsEmpty());

    TooltipProxy::ShowTooltip(corner, "Too late");
    scene->DestroyNow();
    RunFrames(3);
    TakeWarnings();
    TooltipProxy::HideTooltip();
    EXPECT_THAT(TakeWarnings(), ElementsAre(HasSubstr("not initialized")));
}

TEST(TooltipPlacementTest, KeepsThePanelOnTheScreenAndTheArrowOnTheTarget) {
    const SimpleTooltipPositionStrategy simple;
    const EnhancedTooltipPositionStrategy enhanced;
    struct Case {
        const ITooltipPositionStrategy& Strategy;
        Vec2 Target;
        TooltipAxis Axis;
        Vec2 Position, Offset;
        float Arrow;
        bool Below;
    };
    const Case cases[] = {
        {enhanced, {540, 960}, TooltipAxis::Vertical, {540, 890}, {}, 0.5f, true},
        {enhanced, {10, 300}, TooltipAxis::Vertical, {10, 370}, {120, 0}, 0.5f, false},
        {enhanced, {700, 1850}, TooltipAxis::Horizontal, {630, 1850}, {0, -50}, 0.75f, false},
        {enhanced, {540, 960}, TooltipAxis::Horizontal, {610, 960}, {}, 0.5f, false},
        {simple, {540, 1750}, TooltipAxis::Vertical, {540, 1690}, {}, 0.5f, true},
        {simple, {30, 300}, TooltipAxis::Vertical, {170, 360}, {}, 0.15f, false},
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(&expected - cases);
        const TooltipTarget target{Rect::FromMinMax(expected.Target - 50.0f, expected.Target + 50.0f), {1080, 1920}};
        const TooltipPositionResult result = expected.Strategy.Calculate(target, {300, 200}, expected.Axis);
        EXPECT_EQ(result.Position, expected.Position);
        EXPECT_EQ(result.ContentOffset, expected.Offset);
        EXPECT_FLOAT_EQ(result.ArrowNormalizedPosition, expected.Arrow);
        EXPECT_EQ(result.ArrowPointsUp, expected.Below);
    }
}

} // namespace
} // namespace pitfold
