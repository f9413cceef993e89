/*
 * Builds small screens from the kit's JSON widgets and checks layout, input, scrolling, text,
 * motion and drawing as a player would meet them. Show puts the widgets on a fresh canvas and runs
 * a frame, the Ui and Input::Inject calls then act as finger, wheel and keyboard, and the result
 * is read from boxes, recorded clicks, visible texts, the inspector's problems or captured pixels.
 * Expected numbers are in the fixture's window of 1080 by 1920 unless a test resizes it.
 */
#include "engine/anim/Animator.h"
#include "engine/render/Display.h"
#include "engine/scene/MotionHold.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasMetrics.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/UiTween.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/Pager.h"
#include "engine/ui/controls/RecyclingList.h"
#include "engine/ui/controls/ScrollView.h"
#include "engine/ui/controls/Slider.h"
#include "engine/ui/controls/TextInput.h"
#include "engine/ui/controls/Toggle.h"
#include "engine/ui/text/TextLabel.h"
#include "support/EngineTest.h"
#include "support/UiDriving.h"

namespace pitfold {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

/// One unit is one pixel.
class UiTest : public EngineTest {
protected:
    UiTest() { Display::SetSize({1080, 1920}); }

    // Takes the widgets as JSON objects with commas between them. The frame lets layout settle
    // before anything is measured. An earlier canvas is not destroyed, only no longer referred to,
    // so a test that shows several has to destroy each one itself.
    void Show(const std::string& children) {
        _canvas = Spawn(R"({"use": "kit/canvas", "children": [)" + children + "]}");
        RunFrames();
    }
    template <class T>
    Ref<T> Find(std::string_view name) const {
        return _canvas->Find(name)->Get<T>();
    }
    // Left, bottom, width and height, with y counted up from the lower edge. Rounding takes out
    // the small errors of floating-point layout.
    std::array<int, 4> Box(std::string_view name) const {
        const Rect box = Find<RectTransform>(name)->WorldRect();
        return {Math::RoundToInt(box.x), Math::RoundToInt(box.y), Math::RoundToInt(box.width),
                Math::RoundToInt(box.height)};
    }
    // Covers the buttons that exist now, the inactive ones included, so that those switched on
    // later are recorded too. A second call would record each click twice.
    void RecordClicks() {
        for (const Ref<Button>& button : _canvas->GetAllInChildren<Button>(Search::IncludeInactive))
            button->OnClick.Subscribe(button, [this, name = button->NodeName()] { _clicks.push_back(name); });
    }

    Ref<Node> _canvas;
    std::vector<std::string> _clicks;
};

TEST_F(UiTest, RectsFollowTheirAnchorsInAnyWindow) {
    Show(R"({"use": "kit/rect", "name": "corner", "anchor": "top-right", "pos": -20, "size": 100},
            {"use": "kit/rect", "name": "strip", "anchor": "fill-bottom", "size": 200, "inset": [10, 0, 30, 0]})");
    // The right edge is at 1080 - 20 = 1060 and the top at 1920 - 20 = 1900, so a box of 100
    // starts at 960 and 1800. The strip loses 10 on the left and 30 on the right, which leaves
    // 1040.
    EXPECT_THAT(Box("corner"), ElementsAre(960, 1800, 100, 100));
    EXPECT_THAT(Box("strip"), ElementsAre(10, 0, 1040, 200));

    // The scale becomes 960 / 1920 = 0.5, so the corner's 100 units are 50 pixels and it starts at
    // 720 - 10 - 50 = 660. No frame runs in between: a rect must be right as soon as it is asked
    // for.
    Display::SetSize({720, 960});
    EXPECT_THAT(Box("corner"), ElementsAre(660, 900, 50, 50));
    EXPECT_THAT(Box("strip"), ElementsAre(5, 0, 700, 100));
}

TEST_F(UiTest, MovingCopyingOrReparentingTheNodeCarriesTheRect) {
    Show(
        R"({"use": "kit/rect", "name": "a", "anchor": "left", "size": 400, "children": [{"use": "kit/rect", "name": "coin"}]},
            {"use": "kit/rect", "name": "b", "anchor": "right", "size": 400})");
    const Ref<RectTransform> coin = Find<RectTransform>("coin");
    // The middle of `a` is (200, 960), so this world position is an offset of (50, 40). A copy put
    // under `b` keeps that offset, not the place on the screen.
    coin->GetNode()->SetPosition({250, 1000, 0});
    EXPECT_EQ(Instantiate(coin, _canvas->Find("b"))->AnchoredPosition(), Vec2(50, 40));
    EXPECT_EQ(Instantiate(coin, Placement({500, 500, 0}, {1, 0, 0, 0}, _canvas))->WorldCenter(), Vec3(500, 500, 0));

    // Keeping the world pose leaves the coin where it is although its parent is now on the other
    // side. Keeping the local pose later carries the offset of zero over to the middle of `a`, and
    // that must work while the coin is inactive too.
    coin->GetNode()->SetParent(_canvas->Find("b"), Keep::WorldPose);
    EXPECT_EQ(coin->WorldCenter(), Vec3(250, 1000, 0));
    coin->SetAnchoredPosition({});
    coin->SetActive(false);
    coin->GetNode()->SetParent(_canvas->Find("a"), Keep::LocalPose);
    EXPECT_EQ(coin->WorldCenter(), Vec3(200, 960, 0));
}

TEST_F(UiTest, BoxesShareRoomAndGrowWithTheirText) {
    Show(
        R"({"use": "kit/vbox", "name": "column", "anchor": "top-left", "size": 500, "padding": 10, "spacing": 20, "children": [
              {"use": "kit/hbox", "spacing": 30, "children": [
                {"use": "kit/rect", "name": "fixed"}, {"use": "kit/rect", "name": "rest", "flex": 1}]},
              {"use": "kit/grid", "cell": 200, "spacing": 0, "children": [
                {"use": "kit/rect"}, {"use": "kit/rect"}, {"use": "kit/rect", "name": "odd"}]},
              {"use": "kit/text", "name": "words", "fontSize": 40, "text": "Short"}]})");
    // The row is 480 wide inside the padding. The fixed box takes 100 and the gap 30, so the
    // flexible one gets 350 from x = 140.
    EXPECT_THAT(Box("rest"), ElementsAre(140, 1810, 350, 100));
    // Two cells of 200 fit in 480, so the third goes to a second row and is centred there: 10 +
    // (480 - 200) / 2 = 150.
    EXPECT_THAT(Box("odd"), ElementsAre(150, 1390, 200, 200));
    // Padding 10, row 100, gap 20, grid 400, gap 20, text 40 and padding 10 add up to 600.
    EXPECT_THAT(Box("column"), ElementsAre(0, 1320, 500, 600));

    Find<TextLabel>("words")->SetText("A text that is far too long for a single line");
    _canvas->Find("fixed")->SetActive(false);
    RunFrames();
    // Without the fixed box its gap is gone as well, so the flexible one takes all 480. The longer
    // text wraps and makes the column 46 taller.
    EXPECT_THAT(Box("rest"), ElementsAre(10, 1810, 480, 100));
    EXPECT_EQ(Box("column")[3], 646);
    EXPECT_THAT(UiInspector::Problems(), IsEmpty());
}

TEST_F(UiTest, TextOnAShrunkCanvasStopsShrinkingWhereItWouldNoLongerRead) {
    Show(R"({"use": "kit/label", "name": "tag", "size": [400, 80], "fontSize": 28, "text": "Level 30"},
            {"use": "kit/label", "name": "big", "size": [900, 200], "fontSize": 120, "text": "Level 30"})");
    const auto pixelsHigh = [&](std::string_view name) {
        RunFrames();
        return Find<TextLabel>(name)->TextBounds().height * CanvasMetrics::ScaleFactor();
    };
    // The scale is 1 here, so these are heights in units, to be compared with later ones once they
    // are multiplied by the new scale.
    const float tag = pixelsHigh("tag") / CanvasMetrics::ScaleFactor();
    const float big = pixelsHigh("big") / CanvasMetrics::ScaleFactor();
    // Wide and low, the canvas is a fifth of its size: the small label is held at a readable height, the large one
    // shrinks with the rest.
    Display::SetSize({1500, 400});
    // At 400 / 1920 a font size of 28 would come to under 6 pixels. The bound is the height that
    // the text has at 9 pixels, less half a pixel for rounding.
    EXPECT_GE(pixelsHigh("tag"), tag * 9 / 28 - 0.5f);
    EXPECT_GT(pixelsHigh("tag"), tag * CanvasMetrics::ScaleFactor() * 1.4f);
    EXPECT_NEAR(pixelsHigh("big"), big * CanvasMetrics::ScaleFactor(), 1);
    // Where its size comes to enough pixels, nothing changes.
    Display::SetSize({1280, 720});
    // 28 units at 720 / 1920 are 10.5 pixels, above the 9 at which the label is held, so it
    // shrinks with the canvas.
    EXPECT_NEAR(pixelsHigh("tag"), tag * CanvasMetrics::ScaleFactor(), 0.5f);
}

TEST_F(UiTest, APressGoesToWhatIsInFront) {
    // The order of 5 has no effect until sorting is overridden further down, so at first the
    // cover, which comes later, lies in front.
    Show(R"({"use": "kit/button", "name": "back", "Canvas": {"order": 5}},
            {"use": "kit/fill", "name": "cover", "CanvasGroup": {}, "children": [{"use": "kit/button", "name": "front"}]})");
    RecordClicks();
    const Vec2 middle(540, 960);
    Ui::TapAt(middle);
    // A group that is not interactive still blocks: this tap reaches neither button. Only when it
    // also lets rays through does the next tap get to `back`.
    Find<CanvasGroup>("cover")->Interactable = false;
    Ui::TapAt(middle);
    Find<CanvasGroup>("cover")->BlocksRaycasts = false;
    Ui::TapAt(middle);
    Find<CanvasGroup>("cover")->BlocksRaycasts = true;
    // Now the order counts and `back` lies in front of a cover that blocks again.
    Find<Canvas>("back")->SetOverrideSorting(true);
    Ui::TapAt(middle);
    // Starts on `back` but ends far away, so it must not count as a click.
    Ui::Swipe(middle, {540, 100});
    // Flattened to nothing, a button still has its box but takes no press.
    Find<CanvasGroup>("cover")->Interactable = true;
    Find<RectTransform>("back")->GetNode()->SetLocalScale({0, 1, 1});
    Ui::TapAt(middle);
    EXPECT_THAT(_clicks, ElementsAre("front", "back", "back", "front"));
}

TEST_F(UiTest, WhatChangesUnderAGroupThatLetsThePointerThroughIsHitOnceItBlocks) {
    Show(R"({"use": "kit/button", "name": "back"},
            {"use": "kit/fill", "name": "cover", "CanvasGroup": {"blocks": false}, "children": [
              {"use": "kit/button", "name": "front", "active": false},
              {"use": "kit/fill", "name": "inner", "children": [
                {"use": "kit/button", "name": "own", "CanvasGroup": {"ignoreParents": true}, "active": false}]}]})");
    RecordClicks();
    const Vec2 middle(540, 960);
    const Ref<CanvasGroup> cover = Find<CanvasGroup>("cover");
    const Ref<Node> front = _canvas->Find("front");
    Ui::TapAt(middle);
    // Becoming active under a group that lets the pointer through does not make the button a
    // target, so the tap still goes to `back`. Once the group blocks, the same button must be hit
    // without any further change to it.
    front->SetActive(true);
    Ui::TapAt(middle);
    cover->BlocksRaycasts = true;
    Ui::TapAt(middle);
    cover->BlocksRaycasts = false;
    // Still under the cover, only one level deeper, so the cover's setting must go on applying.
    // Moved out to the canvas afterwards, the button is hit at once.
    front->SetParent(_canvas->Find("inner"));
    Ui::TapAt(middle);
    front->SetParent(_canvas);
    Ui::TapAt(middle);
    front->SetActive(false);
    // This button's own group ignores its parents, so it takes the press although the cover lets
    // everything through.
    _canvas->Find("own")->SetActive(true);
    Ui::TapAt(middle);
    EXPECT_THAT(_clicks, ElementsAre("back", "back", "front", "back", "front", "own"));
}

TEST_F(UiTest, AScrollViewTakesTheDragMasksItsRowsAndSpringsBack) {
    Show(R"({"use": "kit/scroll", "size": [800, 400], "padding": 0, "spacing": 0, "items": [
              {"use": "kit/button", "name": "first", "size": [600, 400]}, {"use": "kit/button", "name": "second", "size": [600, 400]}]})");
    RecordClicks();
    const Ref<ScrollView> view = Find<ScrollView>("scroll");
    // The view reaches from y = 760 to 1160, and this point is in the middle of the second row,
    // which lies below it. What the mask hides must take no press.
    Ui::TapAt({540, 560});
    EXPECT_FALSE(UiInspector::FindButton("second"));

    // The drag starts on the first button, yet it moves the rows and clicks nothing. The finger
    // goes 300 units where the content has 400 to go, so the last part is left to what the view
    // does after the release, for which the two seconds give time.
    Ui::Swipe({540, 800}, {540, 1100});
    RunSeconds(2);
    EXPECT_NEAR(view->VerticalPosition(), 0, 0.001);
    Ui::Tap("second");
    EXPECT_THAT(_clicks, ElementsAre("second"));

    // A position of 1 is the top and 0 the bottom. The wheel turns further than the content is
    // long and must stop at the top.
    Input::Inject::Wheel(10);
    RunFrames();
    EXPECT_NEAR(view->VerticalPosition(), 1, 0.001);
    view->Locked = true;
    Ui::Swipe({540, 800}, {540, 1100});
    // Read right after the swipe, so a locked view may not give way even for a moment.
    EXPECT_NEAR(view->VerticalPosition(), 1, 0.001);
}

TEST_F(UiTest, ALongListKeepsOnlyTheRowsInView) {
    Show(
        R"({"use": "kit/list", "size": [800, 450], "padding": 0, "spacing": 0, "rows": [{"use": "kit/label", "size": 100}]})");
    const Ref<RecyclingList> list = Find<RecyclingList>("list");
    list->SetSource({10000, [](Ref<Node> row, int index) { row->Get<TextLabel>()->SetText(std::to_string(index)); }});
    // The 0.5 puts the row in the middle of the view, at 960. The view reaches 225 to each side of
    // that. Rows two away start at 150 and still show, rows three away start at 250 and do not, so
    // five remain.
    list->JumpTo(5000, 0.5f);
    EXPECT_NEAR(list->RowAt(5000)->Get<RectTransform>()->WorldCenter().y, 960, 1);
    EXPECT_THAT(Ui::Texts(), testing::UnorderedElementsAre("4998", "4999", "5000", "5001", "5002"));
    EXPECT_EQ(list->SideOf(0), ListSide::Above);
    EXPECT_EQ(_canvas->Find("content")->ChildCount(), 5);

    // The list stands near row 5000 when it shrinks to two rows, so it has to find its way back to
    // where there are rows, and the leftover ones must go.
    list->SetSource({2, [](Ref<Node> row, int) { row->Get<TextLabel>()->SetText("few"); }});
    RunSeconds(1);
    EXPECT_THAT(Ui::Texts(), ElementsAre("few", "few"));
}

TEST_F(UiTest, PagersSlidersAndTabsAnswerTheFinger) {
    Show(R"({"use": "kit/pager", "pages": [{"use": "kit/label", "text": "one"}, {"use": "kit/label", "text": "two"}]},
            {"use": "kit/slider", "anchor": "bottom", "size": [412, 50]},
            {"use": "kit/tabs", "anchor": "top", "children": [{"use": "kit/tab", "name": "a", "isOn": true}, {"use": "kit/tab", "name": "b"}]})");
    // The second swipe is one too many: the pager has to stay on its last page.
    for (int swipe = 0; swipe < 2; ++swipe)
        Ui::Swipe({700, 960}, {400, 960});
    RunSeconds(1);
    EXPECT_THAT(Ui::Texts(), ElementsAre("two"));

    Ui::Swipe({540, 25}, {640, 25});
    // The finger starts at the middle, which is 0.5, and 100 units add 0.25, so the knob travels
    // 400 of the 412 units of width.
    EXPECT_NEAR(Find<Slider>("slider")->Value(), 0.75, 0.001);

    Ui::Tap("b");
    // A second tap on the chosen tab must not switch it off, since one of them has to stay on.
    Ui::Tap("b");
    EXPECT_FALSE(Find<Toggle>("a")->IsOn());
    EXPECT_TRUE(Find<Toggle>("b")->IsOn());
}

TEST_F(UiTest, TypedTextIsNeverReadAsTagsOrKeys) {
    Show(R"({"use": "kit/input", "limit": 8})");
    std::string submitted;
    const Ref<TextInput> input = Find<TextInput>("input");
    input->OnSubmit.Subscribe(input, [&](const std::string& text) { submitted = text; });
    Ui::Tap("input");
    // Six characters, of which Backspace takes the last. The stray byte after that becomes one
    // replacement character, and `y` and one `z` fill the limit of 8. The limit counts characters
    // and not bytes, as the accented letter alone takes two.
    Input::Inject::Text("@<b>éx");
    Input::Inject::KeyPress(Key::Backspace);
    Input::Inject::Text("\xffyzzzz");
    Input::Inject::KeyPress(Key::Enter);
    RunFrames();
    EXPECT_EQ(submitted, "@<b>é\uFFFDyz");
    EXPECT_TRUE(input->IsKeyboardDone());
    EXPECT_FALSE(Input::IsTyping());
    // The copied label must show the same text, so neither the leading @ nor the tag may be read
    // anew when it is copied.
    EXPECT_EQ(Instantiate(Find<TextLabel>("text"), _canvas)->PlainText(), submitted);
}

TEST_F(UiTest, TheStickFollowsTheFingerAndKeysAreMutedUnderAPopup) {
    Show(R"({"use": "kit/joystick"}, {"use": "kit/dim", "active": false})");
    Input::Inject::PointerDown({300, 500});
    Input::Inject::PointerMove({300, 900});
    RunFrames(2);
    EXPECT_NEAR(Input::Stick().y, 1, 0.001);
    Input::Inject::PointerUp({300, 900});
    // The key stays down to the end of the test. The stick is therefore zero under the popup
    // because keys are muted, not because one was released.
    Input::Inject::KeyDown(Key::A);
    RunFrames();
    EXPECT_EQ(Input::Stick(), Vec2(-1, 0));

    _canvas->Find("dim")->SetActive(true);
    RunFrames();
    EXPECT_EQ(Input::Stick(), Vec2());
}

TEST_F(UiTest, TheInspectorNamesWhatIsWrong) {
    const std::pair<std::string, std::string> cases[] = {
        {R"({"use": "kit/label", "size": [100, 40], "text": "Far too many words for such a box"})", "text overflows"},
        {R"({"use": "kit/label", "text": "@no_such_string"})", "missing string"},
        {R"({"use": "kit/label", "text": "<sprite=no_such_sprite>"})", "missing sprite"},
        {R"({"use": "kit/button", "anchor": "left", "pos": [-50, 0]})", "off the screen"},
    };
    for (const auto& [widget, problem] : cases) {
        Show(widget);
        EXPECT_THAT(UiInspector::Problems(), ElementsAre(HasSubstr(problem)));
        // The inspector looks at everything on the screen, so the faulty widget has to go before
        // the next one is shown.
        _canvas->DestroyNow();
    }
    // With auditing on, the missing string that was only reported above makes the spawn itself
    // fail.
    Assets::SetAuditing(true);
    EXPECT_THROW(Spawn(cases[1].first), JsonError);
}

TEST_F(UiTest, TheInspectorJudgesAButtonAgainstTheScreenEdgeOnceItRests) {
    // A row whose button stands half across the left edge, as a row sliding in from beyond it passes.
    Show(R"({"use": "kit/rect", "name": "row", "anchor": "left", "pos": [-50, 0], "size": [200, 100], "children": [
                {"use": "kit/button", "name": "b", "anchor": "fill"}]})");
    const Ref<RectTransform> row = Find<RectTransform>("row");
    ASSERT_THAT(UiInspector::Problems(), ElementsAre(HasSubstr("off the screen")));

    // Lets the given time pass first and then counts the problems. With 0 it judges the moment
    // right after a tween was started.
    const auto sees = [](float seconds) {
        RunSeconds(seconds);
        return UiInspector::Problems().size();
    };
    UiTween::AnchoredMoveX(row, 300, 0.5f);
    EXPECT_EQ(sees(0), 0u) << "on its way in";
    EXPECT_EQ(sees(1), 0u) << "in place";
    // The row goes back to where it was reported at first. Nothing is reported on the way, and the
    // problem returns once it has come to rest.
    UiTween::AnchoredMoveX(row, -50, 0.5f);
    EXPECT_EQ(sees(0.2f), 0u);
    EXPECT_EQ(sees(1), 1u) << "come to rest across the edge";
    // A part that moves for ever never rests, and is judged as it goes.
    UiTween::AnchoredMoveX(row, 300, 0.5f).Loops(Tween::Endless, LoopType::Yoyo);
    EXPECT_EQ(sees(0), 1u);
}

TEST_F(UiTest, AttractedParticlesEachReportTheirArrival) {
    Show(R"({"use": "kit/rect", "name": "counter"},
            {"use": "kit/rect", "name": "coins", "UiParticles": {"sprites": ["sprites/coin"], "burst": 5, "attractor": "counter"}})");
    const Ref<UiParticles> coins = Find<UiParticles>("coins");
    std::string heard;
    coins->ParticleArrived.Subscribe(coins, [&] { heard += "a"; });
    coins->Finished.Subscribe(coins, [&] { heard += "!"; });
    coins->Play();
    RunSeconds(3);
    // One letter for each of the five particles, and the end just once, after the last has
    // arrived.
    EXPECT_EQ(heard, "aaaaa!");
}

TEST_F(UiTest, HeldDecorationStandsWhereItIsAndGoesOnFromThereWhileWhatFliesSomewhereGoesOn) {
    Show(R"({"use": "kit/rect", "name": "page", "children": [
              {"use": "kit/icon", "name": "idle", "size": 100, "IdleMotion": {"spin": 90, "bob": [0, 20]}},
              {"use": "kit/icon", "name": "looping", "size": 100, "Animator": {"states": {"Beat": {"loop": true,
                "tracks": {".scale": [[0, [1, 1, 1]], [0.5, [1.5, 1.5, 1]], [1, [1, 1, 1]]]}},
                "Big": {"loop": true, "tracks": {".scale": [[0, [2, 2, 1]], [1, [3, 3, 1]]]}}}}},
              {"use": "kit/rect", "name": "sparkles", "UiParticles": {"sprites": ["sprites/coin"], "burst": 8, "lifetime": [2, 2]}},
              {"use": "kit/rect", "name": "counter"},
              {"use": "kit/rect", "name": "coins", "UiParticles": {"sprites": ["sprites/coin"], "burst": 5,
                "attractor": "counter"}}]})");
    Find<UiParticles>("sparkles")->Play();
    RunSeconds(0.3);
    const auto pose = [this] {
        // Six values for the two icons, then two for each particle. The first column of a matrix
        // shows spin and scale, and the height in the last column shows the bob.
        std::vector<float> values;
        for (const char* name : {"idle", "looping"}) {
            const Mat4 world = _canvas->Find(name)->WorldMatrix();
            values.insert(values.end(), {world[0][0], world[0][1], world[3][1]});
        }
        for (const UiParticles::Particle& particle : Find<UiParticles>("sparkles")->Particles())
            values.insert(values.end(), {particle.Position.x, particle.Position.y});
        return values;
    };
    int arrived = 0;
    const Ref<UiParticles> coins = Find<UiParticles>("coins");
    coins->ParticleArrived.Subscribe(coins, [&] { ++arrived; });

    // Held before the coins start: particles that fly to an attractor must still set out and
    // arrive, while the sparkles in the same page stand still.
    MotionHold::Hold(*_canvas->Find("page"), true);
    coins->Play();
    const std::vector<float> held = pose();
    // Longer than the sparkles' lifetime of 2 seconds, so their age must stand still as well, or
    // they would be gone by the comparison.
    RunSeconds(3);
    EXPECT_EQ(pose(), held);
    EXPECT_EQ(arrived, 5);

    MotionHold::Hold(*_canvas->Find("page"), false);
    RunFrames(1);
    const std::vector<float> next = pose();
    ASSERT_EQ(next.size(), held.size()) << "no particle was lost or thrown while held";
    // The motions' values first, then the particles', which fly some pixels a frame.
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_NEAR(next[i], held[i], i < 6 ? 3 : 12) << "one frame on from where it stood, " << i;
    // The tolerances above would also accept a pose that never moved again, so this makes sure
    // that it did.
    EXPECT_NE(next, held);

    // A held animator still changes its state, and shows the first pose of the loop that it enters, which then stands.
    MotionHold::Hold(*_canvas->Find("page"), true);
    const Ref<Animator> animator = Find<Animator>("looping");
    animator->SetTrigger("Big");
    RunSeconds(0.5);
    EXPECT_EQ(animator->CurrentState().Name, "Big");
    // Exactly the first key of the new loop. Had it been running for the half second, the scale
    // would have left 2.
    EXPECT_FLOAT_EQ(_canvas->Find("looping")->LocalScale().x, 2);
}

TEST_F(UiTest, DrawsInOrderThroughMasksFillsAndGroups) {
    Display::SetSize({108, 192});
    Show(R"({"use": "kit/image", "color": "#000"},
            {"use": "kit/rect", "size": 800, "Mask": {"radius": 400}, "children": [
              {"use": "kit/image", "color": "#f00", "Image": {"fill": 0.75, "direction": "Clockwise"}}]},
            {"use": "kit/image", "anchor": "fill-bottom", "size": 200, "CanvasGroup": {"alpha": 0.5}},
            {"use": "kit/label", "anchor": "top", "size": [1000, 500], "fontSize": 500, "text": "I", "color": "#0f0"})");
    // The scale is 0.1, and the picture's rows count from the top. The mask is a circle of radius
    // 40 around (54, 96): (70, 80) lies in its first quarter turn and is red, (38, 80) in the last
    // and is left unfilled, and (91, 59) is about 52 from the middle and so outside.
    const Bitmap picture = Display::Capture();
    EXPECT_EQ(picture.At(70, 80), (Color32{255, 0, 0, 255}));
    EXPECT_EQ(picture.At(38, 80).r, 0) << "the last quarter is not filled";
    EXPECT_EQ(picture.At(91, 59).r, 0) << "the corner is masked";
    // The strip takes the lowest 20 rows, and its half opacity over black gives 127.5. The 2
    // allows for rounding.
    EXPECT_NEAR(picture.At(54, 185).b, 128, 2);
    EXPECT_EQ(picture.At(54, 25), (Color32{0, 255, 0, 255}));
}

} // namespace
} // namespace pitfold
