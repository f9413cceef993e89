/*
 * Opens and closes two kinds of checkpoint button on small spawned nodes, stepping frames to see
 * their tweens start, finish and be cut short. Both button tests record the raised events in one
 * shared list and compare it in order. The last test follows a progress bar separator out of its
 * pool, under another parent, back, and out again.
 */
#include <gmock/gmock.h>

#include "engine/ui/RectTransform.h"
#include "game/meta/races/solorace/RaceSoloProgressBarSeparatorsPool.h"
#include "game/meta/races/solorace/UIRaceSoloCheckpointButtons.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

using States = UIOpenCloseComponent::States;
using testing::ElementsAre;

class RaceSoloCheckpointButtonsTest : public EngineTest {
protected:
    /// Each event the button raises, by name, in order.
    template <class Button>
    Ref<Button> Watch(Ref<Node> node) {
        // Call this before the first Open, or the opening event is missed. The handlers write to
        // the fixture's list, so events of successive openings add up until a test clears it.
        const Ref<Button> button = node->Get<Button>();
        button->onOpening.Subscribe(Owner(node), [this] { heard.push_back("opening"); });
        button->OnOpen.Subscribe(Owner(node), [this] { heard.push_back("open"); });
        button->OnClose.Subscribe(Owner(node), [this] { heard.push_back("close"); });
        return button;
    }

    std::vector<std::string> heard;
};

TEST_F(RaceSoloCheckpointButtonsTest, AClaimButtonGrowsInAndShrinksAwayAndIgnoresWhatItsStateDoesNotAllow) {
    const Ref<Node> root = Spawn(R"({ "children": [ { "name": "claim", "active": false, "Rect": {},
        "UIRaceSoloCheckpointClaimButton": { "openDuration": 0.3, "closeDuration": 0.3 } } ] })");
    const Ref<Node> node = root->Find("claim");
    const auto button = Watch<UIRaceSoloCheckpointClaimButton>(node);

    // Open takes effect within the call: the node is active, the state is Opening and the scale is
    // 0 before a frame has run.
    button->Open();
    EXPECT_TRUE(node->IsActive());
    EXPECT_EQ(button->State(), States::Opening);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 0);
    // Comes inside the 0.3 second opening. The 0.4 seconds that follow outlast the tween, so the
    // state and scale read next are final.
    button->Open();
    RunSeconds(0.4);
    EXPECT_EQ(button->State(), States::Open);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1);
    EXPECT_THAT(heard, ElementsAre("opening", "open")) << "a second open while opening does nothing";

    button->Close();
    EXPECT_EQ(button->State(), States::Closing);
    button->Close();
    RunSeconds(0.4);
    EXPECT_EQ(button->State(), States::Closed);
    EXPECT_FALSE(node->IsActive());
    // Two Close calls give one close event.
    EXPECT_THAT(heard, ElementsAre("opening", "open", "close"));

    // Cut short: the immediate forms finish at once, without a second opening event.
    heard.clear();
    button->Open();
    // No frame runs after Open, so the tween is cut at its very start, and the state and scale
    // must be final without time passing.
    button->OpenImmediate();
    EXPECT_EQ(button->State(), States::Open);
    EXPECT_FLOAT_EQ(node->LocalScale().x, 1);
    button->Close();
    button->CloseImmediate();
    EXPECT_EQ(button->State(), States::Closed);
    EXPECT_FALSE(node->IsActive());
    // Outlasts both 0.3 second tweens: one still alive would add another event to the list.
    RunSeconds(0.4);
    EXPECT_THAT(heard, ElementsAre("opening", "open", "close")) << "the cut tweens call back no more";
}

TEST_F(RaceSoloCheckpointButtonsTest, ARewardButtonJumpsToItsOpenPlaceAndSlidesBack) {
    const Ref<Node> root = Spawn(R"({ "children": [ { "name": "reward", "active": false, "Rect": {},
        "UIRaceSoloCheckpointRewardButton": { "closedAnchoredPosition": [0, -40], "openAnchoredPosition": [0, 0],
                                              "jumpPower": 60, "openDuration": 0.3, "closeDuration": 0 } } ] })");
    const Ref<Node> node = root->Find("reward");
    const auto button = Watch<UIRaceSoloCheckpointRewardButton>(node);
    const Ref<RectTransform> rect = node->Get<RectTransform>();

    button->Open();
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0, -40));
    // Starts at the closed height and keeps the peak. A straight slide from -40 to 0 would never
    // pass 0, so a peak above 20 shows the hop. The 30 frames must cover the 0.3 second opening,
    // since the final place and state are checked right after.
    float highest = -40;
    for (int frame = 0; frame < 30; ++frame) {
        RunFrames(1);
        highest = std::max(highest, rect->AnchoredPosition().y);
    }
    EXPECT_GT(highest, 20) << "it hops above its open place on the way";
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0, 0));
    EXPECT_EQ(button->State(), States::Open);

    // No frame runs before the checks, so the state, the place and the close event must all come
    // within the call.
    button->Close();
    EXPECT_EQ(button->State(), States::Closed) << "no close duration: closed at once";
    EXPECT_EQ(rect->AnchoredPosition(), Vec2(0, -40));
    EXPECT_THAT(heard, ElementsAre("opening", "open", "close"));
}

TEST_F(RaceSoloCheckpointButtonsTest, TheSeparatorPoolReusesWhatIsGivenBackAndRefusesItTwice) {
    const Ref<Node> root = Spawn(R"({ "children": [
        { "name": "bar" },
        { "name": "pool", "RaceSoloProgressBarSeparatorsPool": { "template": "separator" }, "children": [
          { "name": "separator", "active": false, "Rect": {} } ] } ] })");
    const auto pool = root->Find("pool")->Get<RaceSoloProgressBarSeparatorsPool>();

    // The template node is inactive, so Get has to activate what it hands out.
    const Ref<RectTransform> first = pool->Get();
    EXPECT_TRUE(first->GetNode()->IsActive());
    EXPECT_EQ(first->GetNode()->Parent(), root->Find("pool"));
    // Moved away so that the parent check after Return shows that Return itself brings it back.
    first->GetNode()->SetParent(root->Find("bar"));

    pool->Return(first);
    EXPECT_FALSE(first->GetNode()->IsActive());
    EXPECT_EQ(first->GetNode()->Parent(), root->Find("pool")) << "back under the pool";
    EXPECT_EQ(pool->CountInactive(), 1u);
    EXPECT_THROW(pool->Return(first), std::logic_error);

    // The two Gets also show that the refused Return stored nothing: had the separator been kept
    // twice, the second Get would hand it out again while in use.
    EXPECT_EQ(pool->Get(), first);
    EXPECT_NE(pool->Get(), first) << "an empty pool makes a new copy";
}

} // namespace
} // namespace pitfold
