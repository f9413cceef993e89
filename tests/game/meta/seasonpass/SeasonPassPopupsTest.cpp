/*
 * Opens the season pass popups and widgets for real and reads the result from their node trees.
 * The fixture spawns a screen manager and hands it to UIProxy, through which screens are then
 * opened by id with a set of parameters. Await and RunSeconds drive the asynchronous work before
 * the tests look at labels, sprites and the count of open screens.
 */
#include <gmock/gmock.h>

#include "core/time/Clock.h"
#include "engine/ui/Image.h"
#include "engine/ui/text/Strings.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/GameSettings.h"
#include "game/config/Rewards.h"
#include "game/meta/seasonpass/commands/SeasonPassCommands.h"
#include "game/meta/seasonpass/model/BasePassReward.h"
#include "game/meta/seasonpass/model/SeasonPassModel.h"
#include "game/meta/seasonpass/ui/UISeasonPassPopups.h"
#include "game/meta/seasonpass/ui/UISeasonPassReward.h"
#include "game/ui/screens/UIProxy.h"
#include "game/ui/screens/UIScreenId.h"
#include "game/ui/screens/UIScreenManager.h"
#include "game/ui/screens/UIScreensTracker.h"
#include "support/SavedGameTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;

class SeasonPassPopupsTest : public SavedGameTest {
protected:
    SeasonPassPopupsTest() {
        // 2 March lies before the end date of 31 March that the invitation test gives its model.
        Clock::Set(DateTime::Utc(2026, 3, 2, 9));
        // Has to come before any screen is opened, since UIProxy works with the manager it
        // receives here.
        UIProxy::Initialize(Spawn(R"({"use": "screens/common/screen_manager"})")->Get<UIScreenManager>());
    }

    /// What the cells of an open screen show, "amount" each, in order.
    static std::vector<std::string> ShownCells(const Ref<UIScreenBase>& screen) {
        std::vector<std::string> shown;
        for (int i = 0;; ++i) {
            const Ref<Node> cell = screen->GetNode()->Find(fmt::format("popup/card/grid/cell{}", i));
            // The first missing number ends the list, so cells must be numbered without gaps.
            // Inactive cells are passed over and do not end it.
            if (!cell) return shown;
            if (cell->IsActiveSelf()) shown.push_back(cell->Find("amount")->Get<TextLabel>()->GetText());
        }
    }
};

/// Notes that the chain went on past the command before it.
class Reached final : public BaseCommand {
public:
    // Stays false unless the chain really executes this command.
    bool Ran = false;

protected:
    void CleanUp() override {}
    Task<bool> ExecuteCommand(std::any) override {
        Ran = true;
        co_return true;
    }
};

TEST_F(SeasonPassPopupsTest, ARewardWritesCoinsBareTimesInMinutesAndAnythingElseAsACount) {
    const Ref<UISeasonPassReward> widget = Spawn(R"({"use": "screens/seasonpass/reward_cell"})")->Get<UISeasonPassReward>();
    const Ref<Node> amount = widget->GetNode()->Find("amount");
    const std::pair<RewardSettings, std::string> cases[] = {
        {{RewardType::Coin, 250}, "250"},
        {{RewardType::UnlimitedLives, 30}, "30 min"},
        {{RewardType::UnlimitedBonus, 90}, "90 min"},
        {{RewardType::UnlimitedBonusChrono, 15}, "15 min"},
        {{RewardType::UnlimitedBonusLightning, 45}, "45 min"},
        {{RewardType::Bonus_Magnet, 2}, "x2"},
        {{RewardType::Life, 3}, "x3"},
    };
    for (const auto& [reward, text] : cases) {
        // Hidden before each case, so the check below proves that SetItem shows the amount and not
        // that an earlier case left it visible.
        amount->SetActive(false);
        widget->SetItem(reward);
        EXPECT_TRUE(amount->IsActiveSelf()) << text;
        EXPECT_EQ(amount->Get<TextLabel>()->GetText(), text);
        // Compares sprite keys with the settings, so new artwork for a reward needs no change
        // here.
        EXPECT_EQ(widget->GetNode()->Find("icon")->Get<Image>()->GetSprite().Key(),
                  IApp::Settings().GetRewardSprite(reward.Type).Key())
            << text;
    }
}

TEST_F(SeasonPassPopupsTest, TheUnclaimedRewardsShowOneCellForEachKindInTheOrderTheyCameIn) {
    // The chest gets no cell of its own: its contents count as if they had been given singly.
    const RewardSettings chest{.Type = RewardType::RewardContainer, .Quantity = 1,
                               .ContainedRewards = {{RewardType::Life, 1}, {RewardType::Coin, 20}}};
    const std::vector<std::shared_ptr<BasePassReward>> rewards = {
        std::make_shared<BasePassReward>(RewardSettings{RewardType::Coin, 100}, RewardState::Granted),
        std::make_shared<BasePassReward>(RewardSettings{RewardType::Coin, 50}, RewardState::Granted),
        std::make_shared<BasePassReward>(chest, RewardState::Granted)};
    const Ref<UIScreenBase> screen = Await(UIProxy::OpenScreenByIdAsync(
        UIScreenId::SeasonPassUnclaimedRewardsPopup,
        ScreenParameters{{UISeasonPassUnclaimedRewardsScreen::SeasonPassUnclaimedRewards, rewards}}));
    ASSERT_TRUE(screen);
    // Coins add up to 100 + 50 + 20 = 170 and come first because they were met first; the one life
    // from the chest follows as "x1".
    EXPECT_THAT(ShownCells(screen), ElementsAre("170", "x1"));
    EXPECT_EQ(screen->GetNode()->Find("popup/card/grid/cell1/icon")->Get<Image>()->GetSprite().Key(),
              IApp::Settings().GetRewardSprite(RewardType::Life).Key());
}

TEST_F(SeasonPassPopupsTest, TheBareInvitationClosesAtOnceAndAnswersNothingForAnEarlierOne) {
    const auto model = std::make_shared<SeasonPassModel>();
    model->EndDate = DateTime::Utc(2026, 3, 31, 23, 59, 59);
    // Counts uses of the continue action, which closing the invitation must not trigger.
    int joins = 0;
    const Ref<UIScreenBase> invitation = Await(UIProxy::OpenScreenByIdAsync(
        UIScreenId::SeasonPassOnBoarding,
        ScreenParameters{{UISeasonPassOnBoardingScreen::SeasonPassUIModel, model},
                         {UISeasonPassOnBoardingScreen::IsFirstSeasonPass, true},
                         {UISeasonPassOnBoardingScreen::OnContinueClickActionAction, Action([&] { ++joins; })}}));
    ASSERT_TRUE(invitation);
    invitation->Close();
    // Gives the closing a second to finish, so the invitation is no longer open when the command
    // runs.
    RunSeconds(1);

    // The command is given no model. It is expected to report that as an error and still let the
    // next command run, so the chain does not get stuck.
    const auto bare = std::make_shared<OpenOnboardingPopupCommand>();
    const auto next = std::make_shared<Reached>();
    bare->SetNext(next);
    Await(bare->Execute());
    EXPECT_TRUE(next->Ran);
    EXPECT_THAT(TakeErrors(), ElementsAre("The season pass model couldn't be retrieved."));
    // The earlier invitation must neither come back nor have its continue action run on behalf of
    // the bare one, so `joins` stays 0.
    EXPECT_FALSE(invitation->IsActive());
    EXPECT_FALSE(UIProxy::GetOpenScreen<UISeasonPassOnBoardingScreen>());
    EXPECT_EQ(UIScreensTracker::OpenedScreensCount(), 0);
    EXPECT_EQ(joins, 0);
}

} // namespace
} // namespace pitfold
