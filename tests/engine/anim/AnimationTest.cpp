/*
 * Runs tweens, sequences, eases, curves, splines, timelines and animators frame by frame and
 * compares where they end up with values worked out by hand. Tween tests move one shared node and
 * have callbacks append letters to a log, so a single string shows both which callbacks ran and in
 * what order. Clip tests spawn nodes from JSON, where tracks and events reach the Lamp component
 * by its registered names. The expected numbers rest on a frame of a sixtieth of a second, so 30
 * frames are half a second.
 */
#include "core/math/Random.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Gradient.h"
#include "engine/anim/Octree.h"
#include "engine/anim/Spline.h"
#include "engine/anim/SplineFollower.h"
#include "engine/anim/Timeline.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Handlers.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

class Lamp : public Component {
public:
    // The names given here, not the members' own, are what a timeline track uses:
    // ".AnimatedLamp.color.a" reaches Tint.a.
    void Describe(Fields& fields) override {
        fields("color", Tint);
        fields("label", Label);
    }
    void Ring() { ++Rings; }

    Color Tint;
    std::string Label;
    int Rings = 0;
};
REGISTER_TYPE_AS(Lamp, "AnimatedLamp");
// Lets clips call Ring by name from their events.
REGISTER_HANDLER(Lamp, Ring);

class TweenTest : public EngineTest {
protected:
    // The callback writes to the fixture's log through this, so it must not run after the fixture
    // is gone.
    Action Note(std::string word) {
        return [this, word] { _log += word; };
    }

    Ref<Node> _node = Node::Create("node");
    std::string _log;
};
using ClipTest = EngineTest;

TEST_F(TweenTest, StartsFromTheValueAfterItsDelayAndEndsExactly) {
    // An inactive node does not hold its tweens up.
    _node->SetActive(false);
    Tween tween =
        Tween::LocalMoveX(_node, 0.3f, 1).Delay(0.5f).Ease(Ease::Linear).OnStart(Note("s")).OnComplete(Note("c"));
    // Moved after the tween was made but before its delay is over: the tween must start from
    // 100.3, not from where the node stood when it was created.
    _node->SetLocalPosition({100.3f, 7, 0});
    RunFrames(60);
    // One second has passed, half of it delay, so the linear move is halfway from 100.3 to 0.3.
    // Only x is animated, and y stays 7.
    EXPECT_NEAR(_node->LocalPosition().x, 50.3f, 0.01f);
    Await(tween.OnKill(Note("k")).Ended());
    EXPECT_EQ(_node->LocalPosition(), Vec3(0.3f, 7, 0));
    // Completing a tween also calls its OnKill, after OnComplete.
    EXPECT_EQ(_log, "sck");
    EXPECT_EQ(Tween::LiveCount(), 0);
}

TEST_F(TweenTest, EveryKindEndsWhereItShould) {
    Vec3 start(1, 2, 3);
    Vec3 end(4, 0, -2);
    // Punches, shakes and an even number of yoyo loops come back to the start, and From runs from
    // the given end to where the node stood. Three incremental relative loops add up: (1, 2, 3) +
    // 3 * (4, 0, -2) = (13, 2, -3).
    const std::vector<std::pair<std::function<Tween()>, Vec3>> cases = {
        {[&] { return Tween::Jump(_node, end, 3, 2, 0.3f); }, end},
        {[&] { return Tween::Path(_node, {{9, 9, 9}, end}, 0.3f, PathType::CatmullRom); }, end},
        {[&] { return Tween::PunchPosition(_node, end, 0.3f, 0, 0); }, start},
        {[&] { return Tween::ShakePosition(_node, 0.5f, Vec3(5)); }, start},
        {[&] { return Tween::Move(_node, end, 0.1f).Loops(2, LoopType::Yoyo); }, start},
        {[&] { return Tween::Move(_node, end, 0.1f).Relative().Loops(3, LoopType::Incremental); }, start + 3.0f * end},
        {[&] { return Tween::Move(_node, end, 0.1f).From(); }, start},
        {[&] { return Tween::Sequence(_node).Append(Tween::Move(_node, end, 0.1f)).Loops(2, LoopType::Yoyo); }, start},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        _node->SetPosition(start);
        Tween tween = cases[i].first();
        RunFrames(3);
        // Without this check the cases that end at the start would also pass if the tween never
        // moved the node.
        EXPECT_NE(_node->Position(), start) << "case " << i;
        Await(tween.Ended());
        EXPECT_EQ(_node->Position(), cases[i].second) << "case " << i;
    }
}

TEST_F(TweenTest, ASequencePlaysInOrderHoweverCoarseTheFrames) {
    auto build = [&] {
        return Tween::Sequence(_node)
            .AppendCallback(Note("a"))
            .Append(Tween::Scale(_node, 2, 0.2f).OnComplete(Note("c")))
            .Join(Tween::MoveY(_node, 1, 0.1f).OnStart(Note("b")))
            .AppendInterval(0.1f)
            .Append(Tween::Scale(_node, 5, 0.1f).OnStart(Note("d")))
            .AppendCallback(Note("e"))
            .Loops(2)
            .OnComplete(Note("!"));
    };
    Tween sequence = build();
    // One pass takes 0.2 + 0.1 + 0.1 seconds, as the joined move runs beside the first scale and
    // adds nothing; two passes make 0.8.
    EXPECT_FLOAT_EQ(sequence.Duration(), 0.8f);
    Await(sequence.Ended());
    // The second pass gives only "ace": callbacks and OnComplete repeat with each loop, while
    // OnStart, which writes b and d, is called once.
    EXPECT_EQ(std::exchange(_log, {}), "abcdeace!");
    build().Complete();
    // Completed in one step, the first scale runs to its end before the move joined to it begins,
    // so c comes before b.
    EXPECT_EQ(_log, "acbdeace!");
    EXPECT_EQ(_node->LocalScale(), Vec3(5));
}

TEST_F(TweenTest, KillingCallsBackAtOnceButDyingDoesNot) {
    Task<> killed = Tween::Scale(_node, 3, 9).OnComplete(Note("c")).OnKill(Note("k")).Ended();
    Tween::Kill(_node);
    // The task of a killed tween succeeds and does not hang or fail, so code awaiting it goes on;
    // OnComplete is not called.
    EXPECT_TRUE(killed.IsSucceeded());
    EXPECT_EQ(std::exchange(_log, {}), "k");

    // An endless tween cannot finish by itself, so the task can end only through the node's
    // destruction.
    Task<> orphaned = Tween::Scale(_node, 3, 9).Loops(Tween::Endless).OnKill(Note("k")).Ended();
    _node->Destroy();
    Await(orphaned, 1);
    EXPECT_EQ(_log, "");
}

TEST_F(TweenTest, ATweenGivenAnOwnerEndsSilentlyWithIt) {
    const Ref<Node> owner = Node::Create("owner");
    Tween::Scale(_node, 3, 1).Ease(Ease::Linear).Target(owner).OnComplete(Note("c")).OnKill(Note("k"));
    RunSeconds(0.5);
    owner->Destroy();
    // Gives the tween a frame to notice that its owner is gone before the scale is read.
    RunFrames(1);
    const float reached = _node->LocalScale().x;
    RunSeconds(1);
    EXPECT_EQ(_log, "") << "what the owner asked for is not called back";
    EXPECT_EQ(_node->LocalScale().x, reached) << "and the node stays where it was";
}

TEST_F(TweenTest, KillingATargetEndsTheTweensItHasNowInTheOrderTheyBegan) {
    const Ref<Node> other = Node::Create("other");
    const Tween first = Tween::After(other, 9, {}).OnKill(Note("1"));
    // This callback starts a tween on the same node while that node's tweens are being killed. The
    // new one is not part of that kill and falls to the next.
    Tween::After(_node, 9, {}).OnKill([this] {
        _log += "2";
        Tween::After(_node, 9, {}).OnKill(Note("late"));
    });
    // Retargeting keeps a tween's place in the order: begun before the second, it is killed before
    // it.
    first.Target(_node);
    // The last target given counts, so this one belongs to the other node again and survives.
    Tween::After(other, 9, {}).Target(_node).Target(other).OnKill(Note("moved"));
    // A tween inside a sequence goes with the sequence, whose target is the other node, so killing
    // its own node leaves it alone.
    Tween::Sequence(other).Append(Tween::After(_node, 9, {}).OnKill(Note("nested")));
    Tween::Kill(_node);
    EXPECT_EQ(std::exchange(_log, {}), "12");
    Tween::Kill(_node);
    EXPECT_EQ(_log, "late");
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    Tween sequence = Tween::Sequence(_node);
    // Kills the sequence from inside its own callback and adds a hundred tweens while tweens are
    // being updated. The callback after it must then not run.
    sequence.AppendCallback([&] {
        sequence.Kill();
        for (int i = 0; i < 100; ++i)
            Tween::After(_node, 0, Note("."));
    });
    sequence.AppendCallback(Note("never"));
    RunFrames();
    // Even tweens with no delay wait for the frame after the one they were started in.
    EXPECT_EQ(_log, "");
    RunFrames();
    EXPECT_EQ(_log, std::string(100, '.'));
}

TEST_F(TweenTest, OnlyUnscaledTweensRunWhileTimeStandsStill) {
    Time::SetScale(0);
    Tween::After(_node, 0.1f, Note("scaled"));
    Tween::After(_node, 0.1f, Note("unscaled")).Unscaled();
    // Half a second of real frames, well past the 0.1 that either tween waits.
    RunFrames(30);
    EXPECT_EQ(_log, "unscaled");
}

TEST(Eases, AreContinuousAndMatchKnownValues) {
    // Sampling just beside 0, 0.5 and 1 finds jumps at both ends and in the middle, where the
    // halves of the in-out eases meet.
    for (Ease ease : EnumValues<Ease>())
        for (float t : {0.0f, 0.5f, 1.0f})
            EXPECT_NEAR(Eased(ease, t - 1e-5f), Eased(ease, t + 1e-5f), 0.01f) << EnumName(ease);
    EXPECT_NEAR(Eased(Ease::OutBack, 0.58f), 1.1f, 0.001f);
    // The first half is 4t³, and 4 * 0.25³ = 0.0625.
    EXPECT_FLOAT_EQ(Eased(Ease::InOutCubic, 0.25f), 0.0625f);
    EXPECT_NEAR(Eased(Ease::OutBounce, 0.5f), 0.7656f, 0.001f);
}

TEST(Curves, ReadEveryFormOfContent) {
    // A bare number is a constant, and an ease name runs from 0 to 1, so InQuad gives 0.3² = 0.09.
    // Past its last key a curve holds that value unless it wraps: PingPong turns 1.25 back to
    // 0.75. Two further numbers in a key are its slopes; with both flat, 3t² - 2t³ at 0.25 is
    // 0.156.
    const std::tuple<const char*, float, float> cases[] = {
        {"3", 9, 3},
        {R"("InQuad")", 0.3f, 0.09f},
        {"[[0, 0], [2, 4]]", 0.5f, 1},
        {"[[0, 0], [1, 1], [2, 0]]", 7, 0},
        {"[[0, 0, 0, 0], [1, 1, 0, 0]]", 0.25f, 0.156f},
        {R"({"keys": [[0, 0], [1, 1]], "wrap": "PingPong"})", 1.25f, 0.75f}};
    for (auto [text, time, value] : cases)
        EXPECT_NEAR(FromJson<Curve>(Json::Parse(text)).Evaluate(time), value, 0.001f) << text;
    // Colours without times are spread evenly, so 0.75 lies halfway from white to red, where green
    // has fallen from 1 to 0.5.
    EXPECT_FLOAT_EQ(FromJson<Gradient>(Json::Parse(R"(["#000", "#fff", "#f00"])")).Evaluate(0.75f).g, 0.5f);
}

TEST(Octrees, FindWhatASearchOfEverythingFinds) {
    Random::InitState(1);
    Octree<Vec3> tree(10, {}, 1);
    for (int i = 0; i < 2000; ++i) {
        Vec3 point = Random::InsideUnitSphere() * 90.0f;
        tree.Add(point, point);
    }
    Vec3 center(20, -5, 31);
    // Taken from the tree itself, as the vectors are compared in order: a nearby search must
    // return points in the same order as All.
    std::vector<Vec3> expected = tree.All();
    std::erase_if(expected, [&](Vec3 point) { return glm::distance(point, center) > 25; });
    std::vector<Vec3> found;
    tree.GetNearby(center, 25, found);
    EXPECT_TRUE(!found.empty() && found == expected);
}

TEST_F(ClipTest, AFollowerGoesRoundItsSplineAtItsSpeed) {
    Ref<Node> track = Spawn(
        R"({"position": [10, 0, 0], "Spline": {"closed": true, "points": [[5,0,0], [0,0,5], [-5,0,0], [0,0,-5]]}})");
    Ref<SplineFollower> follower = Spawn(R"({"SplineFollower": {"speed": 6}})")->Get<SplineFollower>();
    follower->Path = track->Get<Spline>();
    follower->Restart(0.5f);
    // Halfway round is the third point, -5, moved by the track's own position of 10.
    EXPECT_NEAR(follower->GetNode()->Position().x, 5, 0.01f);
    for (int frame = 0; frame < 400; ++frame) {
        Vec3 before = follower->GetNode()->Position();
        RunFrames();
        // Speed 6 over a sixtieth of a second is 0.1. The 400 frames cover 40 units, more than
        // once round a loop of about 31, so the step across the seam is checked too.
        ASSERT_NEAR(glm::distance(before, follower->GetNode()->Position()), 0.1f, 0.005f);
    }
}

TEST_F(ClipTest, ATimelineAnimatesFieldsByNameAndAlwaysStops) {
    Ref<Node> node = Spawn(R"({"AnimatedLamp": {}, "children": [{"name": "bulb"}], "Timeline": {"clip": {
        "tracks": {"bulb.scale": [[0, 0], [1, 2]], "bulb.active": [[0, false], [0.25, true]],
                   ".AnimatedLamp.color.a": [[0, 1], [1, 0, "InQuad"]], ".AnimatedLamp.label": [[0, "a"], [1, "b"]]},
        "events": [[0, "Ring"], [1, "bulb.Ring"]]}}})");
    Ref<Timeline> timeline = node->Get<Timeline>();
    Ref<Lamp> lamp = node->Get<Lamp>();
    timeline->Play();
    // Play applies the keys at time 0 at once, before any frame has run.
    EXPECT_FALSE(node->Find("bulb")->IsActive());
    RunFrames(30);
    EXPECT_TRUE(node->Find("bulb")->IsActive());
    EXPECT_NEAR(node->Find("bulb")->LocalScale().y, 1, 0.01f);
    // The ease named in a key shapes the way towards that key: 1 - 0.5² = 0.75.
    EXPECT_NEAR(lamp->Tint.a, 0.75f, 0.01f);
    Await(timeline->Ended());
    EXPECT_EQ(lamp->Label, "b");
    // The bulb has no lamp of its own, so the event sent to it at the end reaches the one on its
    // parent.
    EXPECT_EQ(lamp->Rings, 2);

    timeline->Play();
    Task<> interrupted = timeline->Ended();
    node->SetActive(false);
    // Switching the node off ends the timeline at once, and whoever awaits it is released.
    EXPECT_TRUE(interrupted.IsSucceeded());
}

TEST_F(ClipTest, ABrokenTrackIsReportedAndTheRestStillPlays) {
    Ref<Node> node = Spawn(R"({"AnimatedLamp": {}, "Timeline": {"playOnEnable": true, "clip": {
        "tracks": {"nobody.scale": [[0, 0]], ".AnimatedLamp.nothing": [[0, 0]]}, "events": [[0.1, "Ring"]]}}})");
    Await(node->Get<Timeline>()->Ended());
    EXPECT_EQ(node->Get<Lamp>()->Rings, 1);
    // One error for the missing node and one for the missing field, not one for each frame.
    EXPECT_EQ(TakeErrors().size(), 2u);
}

TEST_F(ClipTest, AnAnimatorFollowsTriggersValuesAndClipEnds) {
    Ref<Node> node = Spawn(R"({"AnimatedLamp": {}, "Animator": {
        "states": {"Idle": null, "Open": {"events": [[0.2, "Ring"]]}, "Glow": {"loop": true, "events": [[0.25, "Ring"]]}},
        "transitions": [{"from": "Open", "to": "Idle"}, {"to": "Glow", "when": "Lit & Stage>1"},
                        {"from": "Glow", "to": "Idle", "when": "!Lit"}]}})");
    Ref<Animator> animator = node->Get<Animator>();
    auto stateAfter = [&](double seconds) {
        RunSeconds(seconds);
        return animator->CurrentState().Name;
    };
    // No transition leads to Open; a trigger with a state's name goes straight to that state.
    animator->SetTrigger("Open");
    EXPECT_EQ(stateAfter(0.1), "Open");
    animator->SetBool("Lit", true);
    // Open's clip ended at 0.2, and a transition without a condition is taken when the clip ends.
    // Glow is not entered, as Stage has not been set above 1.
    EXPECT_EQ(stateAfter(0.2), "Idle");
    animator->SetInteger("Stage", 2);
    EXPECT_EQ(stateAfter(1.1), "Glow");
    // One ring came from Open, and four from Glow's loop at 0.25, 0.5, 0.75 and 1.0 within its 1.1
    // seconds.
    EXPECT_EQ(node->Get<Lamp>()->Rings, 5);
    animator->SetBool("Lit", false);
    EXPECT_EQ(stateAfter(0.1), "Idle");
}

} // namespace
} // namespace pitfold
