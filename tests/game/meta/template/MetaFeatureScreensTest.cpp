/*
 * Opens the feature's screens, badge and banner from their prefabs and drives them with taps,
 * checking what is shown and which callbacks answer. The fixture starts a screen manager and one
 * model with a running timer; Command wraps a view model and a prefab, and Open runs that command
 * and gives the screen a second to settle. Closed screens go back to a pool and may come out
 * again, so callbacks must not pile up. Where a test changes State() behind the model's back, it
 * calls RefreshTimer before looking at the result.
 */
#include "engine/render/Display.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/Rewards.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureTestSupport.h"
#include "game/meta/template/ui/MetaFeatureBadgeViewModel.h"
#include "game/meta/template/ui/MetaFeatureOpenScreenCommand.h"
#include "game/meta/template/ui/MetaFeatureScreenViewModels.h"
#include "game/meta/template/ui/UIMetaFeatureBadge.h"
#include "game/meta/template/ui/UIMetaFeatureBanner.h"
#include "game/meta/template/ui/UIMetaFeatureLossWarnings.h"
#include "game/meta/template/ui/UIMetaFeatureScreens.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenManager.h"
#include "support/UiDriving.h"

namespace pitfold {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;
using enum MetaFeatureStatus;

// Designated initialisers must follow the order in which RewardSettings declares its fields.
// Fields not named here keep their defaults.
RewardSettings Reward(RewardType type, int quantity, ContainerStyle style = ContainerStyle::None) {
    return {.Type = type, .Quantity = quantity, .ContainerStyle = style};
}

class MetaFeatureScreensTest : public MetaFeatureTest {
protected:
    MetaFeatureScreensTest() {
        Display::SetSize({1080, 1920});
        UIProxy::Initialize(Spawn(R"({"use": "screens/common/screen_manager"})")->Get<UIScreenManager>());
        // Made after the screen manager is in place. Its timer runs from the start, so tests can
        // change the state and just refresh it.
        _model = MakeModel();
        _model->InitTimer();
    }

    std::shared_ptr<MetaFeatureOpenScreenCommand> Command(std::shared_ptr<MetaFeatureScreenViewModel> viewModel,
                                                          const char* screen) {
        auto command = std::make_shared<MetaFeatureOpenScreenCommand>(
            std::move(viewModel), Prefab<>(fmt::format("screens/meta/template/{}", screen)));
        // Kept in a list as well as returned, because view models that open other screens are
        // given the whole list.
        _commands.push_back(command);
        return command;
    }
    static void Open(const std::shared_ptr<MetaFeatureOpenScreenCommand>& command) {
        Await(MetaFeatureOpenScreenCommand::Run(command, false));
        RunSeconds(1);
    }
    static std::vector<std::string> Showing() {
        std::vector<std::string> names;
        for (Ref<UIScreenBase> screen : Node::FindAll<UIScreenBase>()) {
            std::string name = screen->GetNode()->Name();
            // Cuts an instance's name at its first bracket, so it can be compared with the bare
            // screen name. Without a bracket, find gives npos and the whole name stays.
            names.push_back(name.substr(0, name.find('(')));
        }
        return names;
    }

    std::shared_ptr<MetaFeatureModel> _model;
    MetaFeatureOpenScreenCommands _commands;
};

TEST_F(MetaFeatureScreensTest, TheOnboardingScreenStartsOrDeclinesAndTheInfoScreenClosesOnContinue) {
    auto onboarding = std::make_shared<MetaFeatureOnboardingScreenViewModel>(_model);
    int started = 0, declined = 0;
    onboarding->OnStart = [&] { ++started; };
    onboarding->OnDecline = [&] { ++declined; };
    const auto openOnboarding = Command(onboarding, "onboarding");

    Open(openOnboarding);
    EXPECT_THAT(Showing(), Contains("FeatureOnboarding"));
    Ui::Tap("startButton");
    RunSeconds(1);
    EXPECT_EQ(started, 1);
    EXPECT_THAT(Showing(), Not(Contains("FeatureOnboarding")));

    // Opened again from the pool, its buttons answer once each.
    Open(openOnboarding);
    // The path names the screen because other screens have a closeButton too. If reopening had
    // connected the buttons a second time, this tap would make declined 2.
    Ui::Tap("FeatureOnboarding/closeButton");
    RunSeconds(1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(declined, 1);

    auto main = std::make_shared<MetaFeatureMainScreenViewModel>(_model);
    // Command adds the info screen to _commands, so this has to come before RegisterCommands hands
    // the list to main. The main view model then opens the info screen itself.
    const auto openInfo = Command(std::make_shared<MetaFeatureInfoScreenViewModel>(_model), "info");
    main->RegisterCommands(_commands);
    Await(main->ShowInfoScreenAsync());
    RunSeconds(1);
    EXPECT_THAT(Showing(), Contains("FeatureInfo"));
    Ui::Tap("continueButton");
    RunSeconds(1);
    EXPECT_THAT(Showing(), Not(Contains("FeatureInfo")));
}

TEST_F(MetaFeatureScreensTest, TheMainScreenCountsDownOnlyWhileTheFeatureRuns) {
    auto main = std::make_shared<MetaFeatureMainScreenViewModel>(_model);
    ASSERT_EQ(_model->GetCurrentFeatureStatus(), WaitingToOnboard);
    EXPECT_FALSE(main->ShouldShowTimer());
    Open(Command(main, "main"));
    // This node is kept and checked again after the screen has been closed and reopened, which
    // works because the pool hands the same instance back.
    const Ref<Node> screen = Node::FindFirst<UIMetaFeatureMainScreen>()->GetNode();
    EXPECT_TRUE(screen->Find("timer/finished")->IsActive());
    Ui::Tap("FeatureMain/closeButton");
    RunSeconds(1);
    EXPECT_THAT(Showing(), Not(Contains("FeatureMain")));

    State()->LastOnboardingTime = Now();
    // The joining time was written straight into the state, so the model has to refresh before its
    // status and the screen's timer follow.
    _model->RefreshTimer();
    EXPECT_TRUE(main->ShouldShowTimer());
    Open(Command(main, "main"));
    EXPECT_TRUE(screen->Find("timer/label")->IsActive());
    EXPECT_FALSE(screen->Find("timer/finished")->IsActive());
}

TEST_F(MetaFeatureScreensTest, PendingRewardsShowChestsFirstAndOneRowForEachOtherKind) {
    const std::vector<RewardSettings> pending = {Reward(RewardType::Coin, 100),
                                                 Reward(RewardType::RewardContainer, 1, ContainerStyle::Rare),
                                                 Reward(RewardType::Coin, 50), Reward(RewardType::Bonus_Magnet, 1)};
    // The chest moves to the front although it came second. The two coin rewards merge into 100 +
    // 50 = 150 at the place of the first, and the magnet keeps its place behind them.
    EXPECT_THAT(MergeRewardsForDisplay(pending),
                ElementsAre(Reward(RewardType::RewardContainer, 1, ContainerStyle::Rare), Reward(RewardType::Coin, 150),
                            Reward(RewardType::Bonus_Magnet, 1)));
    EXPECT_TRUE(MergeRewardsForDisplay({}).empty());
}

TEST_F(MetaFeatureScreensTest, LossWarningsAreNamedAfterTheFeature) {
    const MetaFeatureEndOfLevelViewModel endOfLevel(_model);
    // The two names differ in form: the revive popup uses the joined-up feature name, and the
    // button popup the lower-case one with a suffix.
    EXPECT_EQ(endOfLevel.AnalyticsRevivePopupName(), "TeamGardening");
    EXPECT_EQ(endOfLevel.AnalyticsButtonPopupName(), "team_gardening_loss_warning");
    EXPECT_FALSE(endOfLevel.IsActive());
}

TEST_F(MetaFeatureScreensTest, MoreRewardsThanRowsShowWhatFitsAndTheClaimStillAnswers) {
    // Seven different kinds, so merging cannot reduce them and they outnumber the six rows by one.
    for (const RewardType type : {RewardType::Coin, RewardType::Life, RewardType::Bonus_Magnet, RewardType::Bonus_Compass,
                                  RewardType::Bonus_Enlarge, RewardType::Bonus_TimeFreeze, RewardType::Star})
        State()->PendingRewards.push_back(Reward(type, 2));
    auto reward = std::make_shared<MetaFeatureRewardScreenViewModel>(_model);
    int claimed = 0;
    // The callback just counts and leaves the rewards pending, so the screen must close on the tap
    // by itself.
    reward->OnClaim = [&] { ++claimed; };
    Open(Command(reward, "reward"));
    const Ref<Node> screen = Node::FindFirst<UIMetaFeatureRewardScreen>()->GetNode();
    int shown = 0;
    for (int row = 1; row <= 6; ++row)
        shown += screen->Find(fmt::format("rewards/row{}", row))->IsActiveSelf();
    EXPECT_EQ(shown, 6);
    Ui::Tap("claimButton");
    RunSeconds(1);
    EXPECT_EQ(claimed, 1);
    EXPECT_THAT(Showing(), Not(Contains("FeatureReward")));
}

TEST_F(MetaFeatureScreensTest, TheBadgeDrawsItsStatusAndATapOnboardsWhileThePlayerMayJoin) {
    int onboarded = 0;
    // The model is taken by value and moved into the view model, so the caller's own pointer stays
    // valid. Each call spawns its own canvas and badge, but all of them raise the same onboarded
    // counter.
    const auto show = [&](std::shared_ptr<MetaFeatureModel> model) {
        const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas", "children": [{"use": "screens/meta/template/badge"}]})");
        RunFrames();
        const Ref<UIMetaFeatureBadge> badge = canvas->GetInChildren<UIMetaFeatureBadge>(Search::IncludeInactive);
        auto viewModel = std::make_shared<MetaFeatureBadgeViewModel>(std::move(model));
        // Not a coroutine, as it contains no co_await or co_return: the count goes up as soon as
        // the command is called, and a default task is returned.
        viewModel->RegisterCommands([&]() -> Task<> {
            ++onboarded;
            return {};
        }, {});
        // The data is cached before Init, so the badge has a status to draw from the moment it
        // receives its view model.
        viewModel->CacheData();
        badge->Init(viewModel);
        RunFrames(2);
        return badge;
    };
    const auto active = [](const Ref<UIMetaFeatureBadge>& badge, std::string_view path) {
        return badge->GetNode()->Find(path)->IsActiveSelf();
    };

    const Ref<UIMetaFeatureBadge> invitation = show(_model);
    EXPECT_TRUE(invitation->ShouldBeVisible());
    EXPECT_TRUE(active(invitation, "disc/icon"));
    EXPECT_TRUE(active(invitation, "startCta"));
    EXPECT_TRUE(active(invitation, "glow")) << "a new invitation is highlighted";
    EXPECT_FALSE(active(invitation, "timer"));
    invitation->GetButton()->Click();
    RunFrames(2);
    EXPECT_EQ(onboarded, 1);

    Remote("_MIN_LEVEL", 40);
    Remote("_IS_PERMANENT", true);
    // A new model built after the remote values: level 40 is out of reach and the feature is
    // permanent, which gives Locked instead of Finished and so a greyed badge that stays visible.
    const Ref<UIMetaFeatureBadge> locked = show(MakeModel());
    EXPECT_EQ(locked->ViewModel()->FeatureStatus, Locked);
    EXPECT_TRUE(locked->ShouldBeVisible());
    EXPECT_TRUE(active(locked, "disc/greyedIcon"));
    EXPECT_FALSE(active(locked, "disc/icon"));
    EXPECT_FALSE(active(locked, "startCta"));
    EXPECT_EQ(locked->GetNode()->Find("disc/greyedIcon/unlockText")->Get<TextLabel>()->GetText(), "Level 40");
    locked->GetButton()->Click();
    RunFrames(2);
    EXPECT_EQ(onboarded, 1) << "a locked badge does nothing";
}

// Supplies the priority so that the banner's view model can be created without a concrete feature.
class TestBannerViewModel final : public MetaFeatureBannerViewModel {
public:
    using MetaFeatureBannerViewModel::MetaFeatureBannerViewModel;
    int Priority() const override { return 10; }
};

TEST_F(MetaFeatureScreensTest, AnInvitationOnTheBannerThatGoesUnansweredCountsAsDeclinedOnce) {
    const Ref<Node> canvas = Spawn(R"({"use": "kit/canvas", "children": [
        {"use": "kit/rect", "name": "slot", "size": [920, 200]}, {"use": "screens/meta/template/banner"}]})");
    RunFrames();
    const Ref<UIMetaFeatureBanner> banner = canvas->GetInChildren<UIMetaFeatureBanner>(Search::IncludeInactive);
    // Without a view model the banner has nothing to offer and must refuse to show.
    EXPECT_FALSE(banner->CanShow());
    auto viewModel = std::make_shared<TestBannerViewModel>(_model);
    int joined = 0, declined = 0;
    viewModel->OnJoin.Subscribe(Owner(), [&] { ++joined; });
    viewModel->OnDecline.Subscribe(Owner(), [&] { ++declined; });
    banner->Initialize(viewModel);

    EXPECT_TRUE(Await(banner->ShowAsync(canvas->Find("slot")->Get<RectTransform>())));
    EXPECT_TRUE(banner->GetNode()->Find("card/waitingOnboard")->IsActiveSelf());
    EXPECT_FALSE(banner->GetNode()->Find("card/ongoing")->IsActiveSelf());
    Await(banner->HideAsync());
    // Hiding a second time must not raise OnDecline again, since the unanswered invitation was
    // already counted by the first.
    Await(banner->HideAsync());
    EXPECT_EQ(declined, 1);

    EXPECT_TRUE(Await(banner->ShowAsync(canvas->Find("slot")->Get<RectTransform>())));
    RunFrames();
    Ui::Tap("joinButton");
    // The subscriber just counts, so joining has no effect on the state. The lines below do that
    // part by hand: set the time, refresh the model, then raise OnOnboarded, which switches the
    // open banner to its ongoing card.
    EXPECT_EQ(joined, 1);
    State()->LastOnboardingTime = Now();
    _model->RefreshTimer();
    viewModel->OnOnboarded.Raise();
    EXPECT_TRUE(banner->GetNode()->Find("card/ongoing")->IsActiveSelf());
    Await(banner->HideAsync());
    EXPECT_EQ(declined, 1) << "a player who joined has not declined";
}

} // namespace
} // namespace pitfold
