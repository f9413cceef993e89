/*
 * The progression widgets are spawned on a canvas and fed with small milestone models, and their
 * labels, fills and row states are read back. Show builds the canvas, runs frames and returns the
 * widget; a test then sets up its model, initializes the widget and lets time pass for animations.
 * Ladder derives each milestone's state from its index and Current, and the steps it holds carry a
 * coin reward equal to their points, so a reward label tells which milestone is shown. The button
 * tests need no model and set values on the component directly.
 */
#include "engine/render/Display.h"
#include "engine/ui/Image.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/Rewards.h"
#include "game/meta/shared/MetaButtonAnimation.h"
#include "game/meta/shared/RewardIconView.h"
#include "game/meta/shared/progression/UIMilestoneBar.h"
#include "game/meta/shared/progression/UIProgressionBar.h"
#include "game/meta/shared/progression/UIRewardsTooltip.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using testing::ElementsAre;

RewardSettings Coins(int quantity) {
    return {.Type = RewardType::Coin, .Quantity = quantity};
}

class Step final : public IProgressionBarMilestone {
public:
    // The reward amount equals the points, so "30" on a reward label can only come from the step
    // that needs 30.
    explicit Step(int points) : _points(points), _rewards{Coins(points)} {}
    int PointsRequired() const override { return _points; }
    const std::vector<RewardSettings>& Rewards() const override { return _rewards; }

private:
    int _points;
    std::vector<RewardSettings> _rewards;
};

std::vector<ProgressionBarMilestone> Steps(std::vector<int> points) {
    std::vector<ProgressionBarMilestone> steps;
    for (int point : points)
        steps.push_back(std::make_shared<Step>(point));
    return steps;
}

/// Milestones before `Current` are reached, and the one just before it is claimed too.
class Ladder final : public IProgressionBarViewModel {
public:
    int LastViewedProgress() const override { return LastViewed; }
    int CurrentProgress() const override { return Progress; }
    // Milestones must be filled before a widget asks for this, as the index is not checked and an
    // empty list has no element 0.
    ProgressionBarMilestone LastViewedMilestone() const override { return Milestones[size_t(LastViewedIndex)]; }
    bool HasCompletedAndViewedAllMilestones() const override { return false; }
    int CurrentMilestoneIndex() const override { return Current; }
    // The four answers overlap on purpose. With Current at 3, steps 0 to 2 are completed, step 2
    // is also claimed, step 3 is active and later ones are inactive.
    bool IsActive(const IProgressionBarMilestone& m) const override { return IndexOf(m) == Current; }
    bool IsInactive(const IProgressionBarMilestone& m) const override { return IndexOf(m) > Current; }
    bool IsClaimed(const IProgressionBarMilestone& m) const override { return IndexOf(m) == Current - 1; }
    bool IsCompleted(const IProgressionBarMilestone& m) const override { return IndexOf(m) < Current; }

    // Steps are told apart by address, so two with equal points stay distinct, and a widget has to
    // pass back the very object it was given. A foreign one gets -1, which is below Current and so
    // counts as completed.
    int IndexOf(const IProgressionBarMilestone& m) const {
        for (size_t i = 0; i < Milestones.size(); ++i)
            if (Milestones[i].get() == &m) return int(i);
        return -1;
    }

    std::vector<ProgressionBarMilestone> Milestones;
    // LastViewed belongs to the milestone at LastViewedIndex, Progress to the one at Current. A
    // catch-up runs from the first pair to the second.
    int LastViewedIndex = 0, LastViewed = 0, Current = 0, Progress = 0;
};

class ProgressionWidgetsTest : public EngineTest {
protected:
    // The size is set before Show spawns a canvas.
    ProgressionWidgetsTest() { Display::SetSize({1080, 1920}); }

    template <class T>
    Ref<T> Show(const std::string& child) {
        // The child is given as JSON and pasted into the canvas text. _canvas keeps the latest
        // tree, and TextOf looks up its paths there.
        _canvas = Spawn(R"({"use": "kit/canvas", "children": [)" + child + "]}");
        RunFrames();
        return _canvas->GetInChildren<T>(Search::IncludeInactive);
    }
    std::string TextOf(std::string_view path) const { return _canvas->Find(path)->Get<TextLabel>()->GetText(); }

    Ref<Node> _canvas;
};

TEST_F(ProgressionWidgetsTest, TheBarNeverShowsMoreThanTheMilestoneNeeds) {
    const Ref<UIProgressionBar> bar = Show<UIProgressionBar>(R"({"use": "screens/meta/progression/bar"})");
    auto ladder = std::make_shared<Ladder>();
    ladder->Milestones = Steps({10});
    // Progress of 12 against a need of 10 is cut to 10 in the label and to a full slider.
    ladder->LastViewed = 12;
    bar->Initialize(ladder);
    EXPECT_EQ(TextOf("bar/label"), "10/10");
    EXPECT_FLOAT_EQ(_canvas->Find("bar/bar")->Get<Slider>()->Value(), 1);
}

TEST_F(ProgressionWidgetsTest, ACatchUpOverThreeMilestonesEndsOnTheProgressOfNowAndTheCurrentReward) {
    const Ref<UIProgressionBar> bar = Show<UIProgressionBar>(R"({"use": "screens/meta/progression/bar"})");
    auto ladder = std::make_shared<Ladder>();
    ladder->Milestones = Steps({10, 20, 30});
    // The bar was last seen at 4 of 10 on step 0 and is now at 7 of 30 on step 2, so the animation
    // has to pass the first two steps.
    ladder->LastViewed = 4;
    ladder->Current = 2;
    ladder->Progress = 7;
    bar->Initialize(ladder);
    // Initialize shows the state last seen, not the current one; the reward is still that of step
    // 0.
    EXPECT_EQ(TextOf("bar/label"), "4/10");
    EXPECT_EQ(TextOf("reward/amount"), "10");

    bool done = false;
    Await(bar->AnimateProgress(ladder->Progress, ladder->Milestones, [&] { done = true; }));
    // Time goes on after the awaited animation, so the final label and reward are read once the
    // widget is at rest.
    RunSeconds(2);
    EXPECT_TRUE(done);
    EXPECT_EQ(TextOf("bar/label"), "7/30");
    EXPECT_EQ(TextOf("reward/amount"), "30");
}

TEST_F(ProgressionWidgetsTest, EachCheckpointFillsItsOwnSegmentOfTheButtonsBar) {
    // The component finds its parts by child name. One image can serve as fill, source and target,
    // because the test reads nothing but Fill().
    const Ref<MetaButtonAnimation> button = Show<MetaButtonAnimation>(R"(
        { "use": "kit/rect", "size": 200, "MetaButtonAnimation": {
            "progressFillImage": "fill", "iconContainer": "fill", "animationTemplate": "flyer", "animationSource": "fill",
            "animationTarget": "fill" },
          "children": [ { "use": "kit/image", "name": "fill" }, { "use": "kit/image", "name": "flyer", "active": false } ] })");
    struct Case {
        std::vector<int> checkpoints;
        bool filledOnReach;
        int value;
        float fill;
    };
    // The fill is counted from the checkpoint before: with 10 and 30, a value of 20 gives (20 -
    // 10) / (30 - 10) = 0.5. A value exactly on 10 opens the next segment at 0, or shows the
    // finished one at 1 when the flag is set. Values past the last checkpoint stay at 1.
    for (const Case& c : {Case{{10}, false, 5, 0.5f}, Case{{10}, false, 0, 0}, Case{{10}, false, 12, 1},
                          Case{{10, 30}, false, 20, 0.5f}, Case{{10, 30}, false, 10, 0}, Case{{10, 30}, true, 10, 1}}) {
        // The checkpoints and the flag are set before SetValue, so each fill is worked out from
        // the case's own values.
        button->maxValues = c.checkpoints;
        button->displayBarFilledOnCheckpointReach = c.filledOnReach;
        button->SetValue(c.value);
        EXPECT_FLOAT_EQ(button->Fill(), c.fill) << c.value << " of " << c.checkpoints.back();
    }
}

/// A badge's bar with its label and the template of its flying icons.
constexpr const char* FlyingIconsButton = R"(
    { "use": "kit/rect", "size": 200, "MetaButtonAnimation": {
        "progressFillImage": "fill", "iconContainer": "fill", "quantityLabel": "label", "animationTemplate": "flyer",
        "animationSource": "fill", "animationTarget": "fill", "maxValues": [100] },
      "children": [ { "use": "kit/image", "name": "fill" }, { "use": "kit/label", "name": "label" },
                    { "use": "kit/image", "name": "flyer", "active": false } ] })";

TEST_F(ProgressionWidgetsTest, AGainFliesAtMostTenIconsInAndALossCountsDown) {
    const Ref<MetaButtonAnimation> button = Show<MetaButtonAnimation>(FlyingIconsButton);
    std::vector<int> shown;
    button->ValueChangedDuringAnimation.Subscribe(button, [&](int value) { shown.push_back(value); });
    int continued = 0, completed = 0;
    // Taken before any icon flies, as the number to which the children must return.
    const int children = button->GetNode()->ChildCount();
    button->AnimateProgress("test", 0, 25, false, [&] { ++continued; }, [&] { ++completed; });
    RunSeconds(4);
    // The start value is reported first and then one step per icon. With ten icons that is 0 to
    // 10, although the gain is 25.
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(button->GetNode()->ChildCount(), children) << "no icon stays behind once it has landed";
    EXPECT_EQ(continued, 1);
    EXPECT_EQ(completed, 1);

    // What a button that has gone asked to hear of its landing is dropped; the flow still goes on.
    auto gone = std::make_unique<Object>();
    // The first argument ties the landing callback to an object. It is destroyed after the call
    // but before the icons land, so completed stays at 1 while continued still rises to 2.
    button->AnimateProgress(gone.get(), "test", 25, 27, false, [&] { ++continued; }, [&] { ++completed; });
    gone.reset();
    RunSeconds(4);
    EXPECT_EQ(continued, 2);
    EXPECT_EQ(completed, 1);

    // The gain from 25 to 27 went through the same subscription, so its values are removed first.
    shown.clear();
    // A loss reports both ends and each value between. Empty callbacks are allowed here.
    button->AnimateProgress("test", 5, 2, false, {}, {});
    RunSeconds(1);
    EXPECT_EQ(shown, (std::vector<int>{5, 4, 3, 2}));
    EXPECT_EQ(button->CurrentValue(), 2);
}

TEST_F(ProgressionWidgetsTest, ACollectedItemTakesOffATenthOfASecondAfterItsIconHasTurned) {
    const Ref<MetaButtonAnimation> button = Show<MetaButtonAnimation>(FlyingIconsButton);
    button->SetValue(10);
    // The delays in the next comment add up to 0.15 + 0.1 + 0.02 + 0.1 + 0.3 = 0.67 s. The two
    // checks, at 0.62 s and 0.82 s, lie on either side of the landing.
    button->AnimateSpecialItems("test", 1, false, true, {});
    // The icon appears in 0.15 s, turns 0.1 s later and starts 0.02 s after that; its move of 0.3 s waits 0.1 s more.
    RunSeconds(0.62);
    EXPECT_EQ(button->CurrentValue(), 10) << "still on its way";
    RunSeconds(0.2);
    EXPECT_EQ(button->CurrentValue(), 11);
}

TEST_F(ProgressionWidgetsTest, MilestoneMarkersAreSpreadEvenlyWhateverTheirPoints) {
    const Ref<UIMilestoneBar> bar = Show<UIMilestoneBar>(R"({"use": "screens/meta/progression/milestone_bar"})");
    // Inside this local class, Ladder means the list member and not the class declared above.
    class Shared final : public IMilestoneBarViewModel {
    public:
        int LastViewedProgress() const override { return 0; }
        int CurrentProgress() const override { return 30; }
        std::vector<ProgressionBarMilestone> Milestones() const override { return Ladder; }
        bool IsClaimed(const IProgressionBarMilestone&) const override { return false; }
        // With 30 points, the steps at 5 and 10 can be claimed. Those at 60 and 100 are neither
        // claimed nor claimable and so come out as Locked.
        bool IsClaimable(const IProgressionBarMilestone& m) const override { return m.PointsRequired() <= 30; }
        bool IsUnclaimable(const IProgressionBarMilestone&) const override { return false; }
        bool LocalPlayerContributed() const override { return true; }
        std::vector<ProgressionBarMilestone> Ladder = Steps({5, 10, 60, 100});
    };
    bar->Initialize(std::make_shared<Shared>());
    RunFrames();
    const Ref<Node> markers = _canvas->Find("track/markers");
    // Both ends of the track are brought into the markers' local space, because the views are
    // measured by LocalPosition.
    const float left = markers->ToLocalPoint(_canvas->Find("track/start")->Position()).x;
    const float right = markers->ToLocalPoint(_canvas->Find("track/end")->Position()).x;
    std::vector<float> places;
    // Places are whole percentages of the track, so rounding takes up small float errors. Four
    // markers stand at quarters, while by their points the first would stand at 5.
    for (const Ref<UIMilestoneView>& view : bar->MilestoneViews())
        places.push_back(std::round((view->GetNode()->LocalPosition().x - left) / (right - left) * 100));
    EXPECT_THAT(places, ElementsAre(25, 50, 75, 100));
    std::vector<MilestoneViewState> states;
    for (const Ref<UIMilestoneView>& view : bar->MilestoneViews())
        states.push_back(view->State());
    EXPECT_THAT(states, ElementsAre(MilestoneViewState::Claimable, MilestoneViewState::Claimable,
                                    MilestoneViewState::Locked, MilestoneViewState::Locked));
}

TEST_F(ProgressionWidgetsTest, TheTooltipListsTheLastMilestoneFirstAndCentresTheCurrentOne) {
    const Ref<UIRewardsTooltip> tooltip =
        Show<UIRewardsTooltip>(R"({"use": "screens/meta/progression/tooltip", "size": [400, 600]})");
    // A call before Initialize, when there are no milestones yet, must pass without failing.
    tooltip->CenterOnMilestone();
    auto ladder = std::make_shared<Ladder>();
    ladder->Milestones = Steps({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    ladder->Current = 3;
    tooltip->Initialize(ladder, ladder->Current, ladder->Milestones, false);
    tooltip->CenterOnMilestone();
    RunFrames();
    // The list runs backwards: of ten milestones, index 3 lands in row 10 - 1 - 3 = 6.
    EXPECT_EQ(tooltip->InvertedRankIndex(), 6);

    const Ref<RecyclingList> list = _canvas->Find("list")->Get<RecyclingList>();
    const Ref<Node> current = list->RowAt(6);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->Find("number/label")->Get<TextLabel>()->GetText(), "4");
    EXPECT_TRUE(current->Find("next")->IsActiveSelf());
    EXPECT_TRUE(current->Find("connector")->IsActiveSelf());
    // Row 7 holds index 2, the step just before the current one, which Ladder reports as completed
    // and claimed.
    ASSERT_TRUE(list->RowAt(7));
    EXPECT_TRUE(list->RowAt(7)->Find("done")->IsActiveSelf());

    // Row 0 holds the last milestone. It is the first row, so it shows no connector, and its index
    // 9 lies beyond Current, hence the lock.
    list->JumpTo(0);
    RunFrames();
    EXPECT_EQ(list->RowAt(0)->Find("number/label")->Get<TextLabel>()->GetText(), "10");
    EXPECT_FALSE(list->RowAt(0)->Find("connector")->IsActiveSelf());
    EXPECT_TRUE(list->RowAt(0)->Find("lock")->IsActiveSelf());
}

TEST_F(ProgressionWidgetsTest, FloatingRewardIconsShowAChestsContentsOrTheFirstRewardsThatFit) {
    _canvas = Spawn(R"({"use": "kit/canvas", "children": [
        {"use": "screens/rewards/RewardIcon", "name": "a"}, {"use": "screens/rewards/RewardIcon", "name": "b"},
        {"use": "screens/rewards/RewardIcon", "name": "c"}, {"use": "screens/rewards/RewardIcon", "name": "d"} ]})");
    RunFrames();
    std::vector<Ref<RewardIconView>> icons;
    for (const char* name : {"a", "b", "c", "d"})
        icons.push_back(_canvas->Find(name)->Get<RewardIconView>());
    // An icon can be hidden by its node or by its disabled image, so both have to be on for it to
    // count as shown.
    const auto shown = [&] {
        std::vector<bool> visible;
        for (const char* name : {"a/icon", "b/icon", "c/icon", "d/icon"})
            visible.push_back(_canvas->Find(name)->IsActiveSelf() && _canvas->Find(name)->Get<Image>()->IsEnabled());
        return visible;
    };

    // The chest is a single reward, yet it fills three icons, one for each thing inside, and
    // leaves the fourth hidden.
    const RewardSettings chest{.Type = RewardType::RewardContainer,
                               .Quantity = 1,
                               .ContainerStyle = ContainerStyle::Rare,
                               .ContainedRewards = {Coins(1), Coins(2), Coins(3)}};
    UIRewardsExtensions::SetupFloatingRewardIcons({chest}, icons);
    RunFrames();
    EXPECT_THAT(shown(), ElementsAre(true, true, true, false));

    // Five rewards meet four icons: the fifth is left out, and "d", hidden by the chest before,
    // has to come back with the fourth reward.
    UIRewardsExtensions::SetupFloatingRewardIcons({Coins(1), Coins(2), Coins(3), Coins(4), Coins(5)}, icons);
    RunFrames();
    EXPECT_THAT(shown(), ElementsAre(true, true, true, true));
    EXPECT_EQ(_canvas->Find("d/amount")->Get<TextLabel>()->GetText(), "4");
}

} // namespace
} // namespace pitfold
