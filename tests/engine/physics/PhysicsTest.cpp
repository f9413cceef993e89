/*
 * Puts small scenes spawned from JSON through the physics and checks how bodies, triggers, joints
 * and queries behave. A test changes something, lets simulated time pass with Step, RunSeconds or
 * RunUntil, and then looks at positions or at what was reported. The recorders sit on a node and
 * gather callbacks as text, so that their order and number can be compared in one go. Several
 * tests that run through cases destroy their nodes after each round, because a leftover body would
 * disturb the next one.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

// Logs the tag of the other collider behind a sign for enter or exit. Take hands the log over and
// empties it, so each check sees only what came since the last.
class Recorder : public Component, public ITriggerListener, public ICollisionListener {
public:
    void OnTriggerEnter(Ref<Collider> other) override { _log += "+" + other->Tag(); }
    void OnTriggerExit(Ref<Collider> other) override { _log += "-" + other->Tag(); }
    void OnCollisionEnter(const Collision& collision) override { Collisions.push_back(collision); }
    std::string Take() { return std::exchange(_log, {}); }

    std::vector<Collision> Collisions;

private:
    std::string _log;
};

/// Writes "+" for an enter, "=" for a stay and "-" for an exit, and counts the fixed steps.
class StayRecorder : public Component, public ITriggerStayListener {
public:
    void OnTriggerEnter(Ref<Collider>) override { Log += "+"; }
    void OnTriggerStay(Ref<Collider>) override { Log += "="; }
    void OnTriggerExit(Ref<Collider>) override { Log += "-"; }

    std::string Log;
    int Steps = 0;

private:
    void FixedUpdate() override { ++Steps; }
};

class PhysicsTest : public EngineTest {
protected:
    // The slab is 1 thick with its middle at -0.5, so its top lies at height 0, and a body at rest
    // on it has its middle at half its own height.
    static Ref<Node> Floor() {
        return Spawn(R"({"layer": "Floor", "BoxCollider": {"size": [100, 1, 100], "center": [0, -0.5, 0]}})");
    }
    // Three frames of 1/60 s make 0.05 s, which holds at least two fixed steps of 0.02 s, enough
    // for a change to reach the simulation.
    static void Step() { RunFrames(3); }
};

TEST_F(PhysicsTest, EveryShapeComesToRestOnTheFloorAndSleeps) {
    Floor();
    float x = 0;
    // Each shape stands 1 high before scaling, the capsule because it lies along X, so at scale 2
    // they must rest with the node at height 1. They are spawned 7 apart, since the pair of boxes
    // is 6 wide.
    for (const char* shape : {R"("BoxCollider": {})", R"("SphereCollider": {})", R"("CylinderCollider": {})",
                              R"("CapsuleCollider": {"axis": "X", "height": 2})",
                              R"("ConvexCollider": {"points": [[-1,-0.5,-1], [1,-0.5,-1], [0,-0.5,1], [0,0.5,0]]})",
                              R"("BoxCollider": {"center": [1, 0, 0]}, "BoxCollider#2": {"center": [-1, 0, 0]})"}) {
        Ref<Node> node =
            Spawn(fmt::format(R"({{"position": [{}, 2, 0], "scale": 2, "Rigidbody": {{}}, {}}})", x += 7, shape));
        EXPECT_TRUE(RunUntil([&] { return node->Get<Rigidbody>()->IsSleeping(); }, 8)) << shape;
        EXPECT_NEAR(node->Position().y, 1, 0.05f) << shape;
    }
}

TEST_F(PhysicsTest, AFlatTopCarriesWhatLiesOnItAndNotWhatOverhangsIt) {
    const auto drop = [](Vec3 position) {
        Ref<Node> node = Spawn(R"({"Rigidbody": {}, "CylinderCollider": {}})");
        node->SetPosition(position);
        return node;
    };
    // Either stand is 4 across with its top at 2, so a cylinder of height 1 that it carries rests
    // at 2.5.
    for (const char* stand : {R"({"scale": 4, "BoxCollider": {}})", R"({"scale": 4, "CylinderCollider": {}})"}) {
        // A pair's first body is the older one, so one is made on each side of the stand.
        const Ref<Node> older = drop({-1, 3, 0});
        const Ref<Node> top = Spawn(stand);
        const Ref<Node> newer = drop({1, 3, 0});
        // The cylinder reaches from 1.8 to 2.8 and the stand ends at 2. They do touch, but the
        // cylinder's middle is beyond the edge, so it must tip off and fall past height 0, where
        // there is no floor.
        const Ref<Node> overhanging = drop({0, 3, 2.3f});
        RunSeconds(3);
        EXPECT_NEAR(older->Position().y, 2.5f, 0.05f) << stand;
        EXPECT_NEAR(newer->Position().y, 2.5f, 0.05f) << stand;
        EXPECT_LT(overhanging->Position().y, 0) << stand;
        for (const Ref<Node>& node : {older, top, newer, overhanging})
            node->Destroy();
        // Lets the destroyed nodes leave the simulation before the next stand is spawned in the
        // same place.
        Step();
    }
}

TEST_F(PhysicsTest, ABodyFallsOnWithoutItsColliderAndLandsOnceItIsBack) {
    Floor();
    const Ref<Node> box = Spawn(R"({"position": [0, 20, 0], "Rigidbody": {}, "BoxCollider": {}})");
    Step();
    box->Get<BoxCollider>()->SetEnabled(false);
    ASSERT_TRUE(RunUntil([&] { return box->Position().y < 5; }, 5));
    // The box is below 5 and falling fast when its collider returns, so the new shape must meet
    // the floor at once for it to land at 0.5.
    box->Get<BoxCollider>()->SetEnabled(true);
    RunSeconds(2);
    EXPECT_NEAR(box->Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, ASleeperFallsWhenItsSupportGoesHoweverItGoes) {
    // A sleeping body is not simulated, so each of these changes has to wake it. The last one must
    // stay last: it stops the Floor and Default layers from colliding for the rest of the test,
    // and no later box would come to rest.
    const std::vector<std::function<void(Ref<Node> floor, Ref<Node> box)>> ways = {
        [](auto floor, auto) { floor->SetActive(false); },
        [](auto floor, auto) {
            floor->SetPosition({500, 0, 0});
        },
        [](auto floor, auto) { floor->SetLocalScale(0); },
        [](auto, auto box) { box->SetLayer(Layers::Index("Ghost")); },
        [](auto, auto) { Physics::SetLayersCollide("Floor", "Default", false); },
    };
    // Set before the loop, so that moving the box to the Ghost layer is enough to take its support
    // away.
    Physics::SetLayersCollide("Floor", "Ghost", false);
    for (size_t i = 0; i < ways.size(); ++i) {
        Ref<Node> floor = Floor();
        Ref<Node> box = Spawn(R"({"position": [0, 0.5, 0], "Rigidbody": {}, "BoxCollider": {}})");
        ASSERT_TRUE(RunUntil([&] { return box->Get<Rigidbody>()->IsSleeping(); }, 5));
        ways[i](floor, box);
        RunSeconds(1);
        EXPECT_LT(box->Position().y, -2) << "way " << i;
        floor->Destroy();
        box->Destroy();
    }
}

TEST_F(PhysicsTest, ASleepingTowerIsKnockedOverAndFallsWhole) {
    Floor();
    std::vector<Ref<Rigidbody>> tower;
    for (int i = 0; i < 6; ++i)
        tower.push_back(Spawn(fmt::format(R"({{"position": [0, {}.5, 0], "Rigidbody": {{}}, "BoxCollider": {{}}}})", i))
                            ->Get<Rigidbody>());
    ASSERT_TRUE(RunUntil([&] { return std::ranges::all_of(tower, &Rigidbody::IsSleeping); }, 5));
    Step();
    // Asleep must also mean free of cost: a tower at rest leaves nothing in the count of moving
    // bodies.
    EXPECT_EQ(Physics::Stats().MovingBodies, 0);

    Spawn(R"({"position": [-3, 0.5, 0], "Rigidbody": {"mass": 50}, "SphereCollider": {}})")
        ->Get<Rigidbody>()
        ->SetVelocity({12, 0, 0});
    RunSeconds(4);
    // The ball hits the lowest box, which must be driven well away. The top box started at 5.5 and
    // would sit at 4.5 if just that one box were gone, so staying under 4.6 shows that the
    // sleepers above came down as well.
    EXPECT_GT(tower.front()->Position().x, 3);
    EXPECT_LT(tower.back()->Position().y, 4.6f);
}

TEST_F(PhysicsTest, AHeapOfCoinsComesToRestAndCostsNothing) {
    Floor();
    // Thin cylinders dropped on one another, flat and leaning: a heap that trembles wherever they touch.
    std::vector<Ref<Rigidbody>> coins;
    // The columns lie 0.3 apart while a coin is 0.9 wide, so the coins land across one another.
    // They tilt by 0, 12, 24 or 36 degrees and turn by 37 more each time, and the last one starts
    // at about 15 up.
    for (int i = 0; i < 60; ++i)
        coins.push_back(
            Spawn(fmt::format(R"({{"position": [{}, {}, {}], "rotation": [{}, {}, 0], "scale": [0.9, 0.19, 0.9],
                                              "Rigidbody": {{"angularDrag": 3}}, "CylinderCollider": {{}}}})",
                              0.3f * float(i % 5), 0.3f + 0.25f * float(i), 0.3f * float(i % 3), (i % 4) * 12, i * 37))
                ->Get<Rigidbody>());
    ASSERT_TRUE(RunUntil([&] { return std::ranges::all_of(coins, &Rigidbody::IsSleeping); }, 10));
    Step();
    EXPECT_EQ(Physics::Stats().MovingBodies, 0);
    // None may have been pressed through the floor by the weight above it.
    for (const Ref<Rigidbody>& coin : coins)
        EXPECT_GT(coin->GetNode()->Position().y, 0);
}

TEST_F(PhysicsTest, EachColliderOfABodyHasItsOwnLayer) {
    Floor();
    Physics::SetLayersCollide("Floor", "Ghost", false);
    // The lower box sits on the Ghost layer, which passes through the floor. If it took the body's
    // layer instead, it would hold the body up at 1.5 rather than 0.5. Rotation is frozen so that
    // the height alone tells.
    Ref<Node> body = Spawn(R"({"position": [0, 3, 0], "Rigidbody": {"freeze": ["Rotation"]}, "BoxCollider": {},
        "children": [{"layer": "Ghost", "position": [0, -1, 0], "BoxCollider": {}}]})");
    RunSeconds(2);
    EXPECT_NEAR(body->Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, TriggersReportExactOverlapsAndOnlyTrueExits) {
    Ref<Recorder> zone = Spawn(R"({"SphereCollider": {"radius": 2, "trigger": true}})")->Add<Recorder>();
    // The nearest corner of the box is at (1.7, 1.7), about 2.4 from the middle of a zone of
    // radius 2. Their bounds overlap but the shapes do not, so the first line of the script
    // expects silence.
    Ref<Node> body = Spawn(R"({"position": [2.2, 2.2, 0], "Rigidbody": {"kinematic": true, "useGravity": false},
        "children": [{"name": "part", "tag": "a", "BoxCollider": {}}]})");
    Ref<Node> part = body->Find("part");
    // Overlaps the zone from the start but has no body, so its tag must never turn up in the log.
    Spawn(R"({"tag": "scenery", "BoxCollider": {}, "position": [-1, 0, 0]})");

    // Pairs a change with what the zone should report for it. A change of layer within the overlap
    // says nothing, and a switch from kinematic to dynamic reports an exit and a new enter.
    // Disabling the collider or destroying the body is silent, while shrinking the zone away from
    // the box is a true exit: its radius drops to 0.2 and the nearest corner is about 0.7 away.
    const std::vector<std::pair<Action, std::string>> script = {
        {[] {}, ""},
        {[&] {
             body->SetPosition({1, 1, 0});
         },
         "+a"},
        {[&] { part->SetLayer(Layers::Index("Other")); }, ""},
        {[&] { body->Get<Rigidbody>()->SetKinematic(false); }, "-a+a"},
        {[&] { RunSeconds(3); }, ""},
        {[&] { part->Get<Collider>()->SetEnabled(false); }, ""},
        {[&] { part->Get<Collider>()->SetEnabled(true); }, "+a"},
        {[&] { zone->GetNode()->SetLocalScale(0.1f); }, "-a"},
        {[&] { zone->GetNode()->SetLocalScale(1); }, "+a"},
        {[&] { body->Destroy(); }, ""},
    };
    for (size_t i = 0; i < script.size(); ++i) {
        script[i].first();
        Step();
        EXPECT_EQ(zone->Take(), script[i].second) << "line " << i;
    }
}

TEST_F(PhysicsTest, ATriggerFindsWhatReachesInOverItsRimAndNotWhatOnlyNearsIt) {
    struct Case {
        const char* trigger;
        Vec3 ball;
        const char* expected;
    };
    // The ball's centre lies outside the trigger in each case, so that only the exact test can tell.
    const Case cases[] = {
        {R"("SphereCollider": {"radius": 2, "trigger": true})", {2.3f, 0, 0}, "+a"},
        {R"("SphereCollider": {"radius": 2, "trigger": true})", {1.9f, 1.9f, 0}, ""},
        {R"("CylinderCollider": {"radius": 1, "height": 4, "axis": "Z", "trigger": true})", {0, 0, 2.3f}, "+a"},
        {R"("CylinderCollider": {"radius": 1, "height": 4, "axis": "Z", "trigger": true})", {1.3f, 0, 0}, "+a"},
        {R"("CylinderCollider": {"radius": 1, "height": 4, "axis": "Z", "trigger": true})", {1.2f, 1.2f, 0}, ""},
        {R"("rotation": [0, 90, 0], "BoxCollider": {"size": [2, 2, 6], "trigger": true})", {3.3f, 0, 0}, "+a"},
        {R"("rotation": [0, 90, 0], "BoxCollider": {"size": [2, 2, 6], "trigger": true})", {3.6f, 0, 0}, ""},
    };
    for (const Case& test : cases) {
        const Ref<Node> zone = Spawn(fmt::format(R"({{{}}})", test.trigger));
        const Ref<Recorder> recorder = zone->Add<Recorder>();
        const Ref<Node> ball = Spawn(R"({"tag": "a", "SphereCollider": {"radius": 0.5},
            "Rigidbody": {"kinematic": true, "useGravity": false}})");
        // Moved before the first step, so that its spawn at the origin, inside the trigger, is not
        // reported.
        ball->SetPosition(test.ball);
        Step();
        EXPECT_EQ(recorder->Take(), test.expected)
            << test.trigger << " " << test.ball.x << ", " << test.ball.y << ", " << test.ball.z;
        zone->Destroy();
        ball->Destroy();
        Step();
    }
}

TEST_F(PhysicsTest, ATriggerTellsOfWhatEntersInTheOrderOfTheColliders) {
    const Ref<Recorder> zone = Spawn(R"({"BoxCollider": {"size": [100, 2, 100], "trigger": true}})")->Add<Recorder>();
    // More colliders than a byte can count, laid out in an order unlike that in which they were made.
    constexpr int Count = 300;
    // Shares no factor with 300, so i * Stride % Count visits every slot once: bodies 0, 1, 2 and
    // 3 go to slots 0, 119, 238 and 57. Slots are 0.3 apart and boxes 0.2 wide, so they do not
    // touch one another.
    constexpr int Stride = 7919;
    std::vector<Ref<Node>> bodies;
    std::string expected;
    for (int i = 0; i < Count; ++i) {
        bodies.push_back(
            Spawn(fmt::format(R"({{"tag": "{}", "position": [0, 50, 0], "BoxCollider": {{"size": [0.2, 0.2, 0.2]}},
            "Rigidbody": {{"kinematic": true, "useGravity": false}}}})",
                              i)));
        expected += fmt::format("+{}", i);
    }
    // The bodies first settle into the world at height 50, outside the trigger. Then they move in
    // together, so that the enters belong to one step and their order is put to the test.
    Step();
    for (int i = 0; i < Count; ++i)
        bodies[i]->SetPosition({float(i * Stride % Count) * 0.3f - 45, 0, 0});
    Step();
    EXPECT_EQ(zone->Take(), expected);
}

TEST_F(PhysicsTest, StayListenersHearEveryStepOfAnOverlapOnBothSidesAndOthersOnlyItsEnds) {
    const Ref<Node> zone = Spawn(R"({"SphereCollider": {"radius": 2, "trigger": true}})");
    const Ref<Recorder> ends = zone->Add<Recorder>();
    const Ref<StayRecorder> zoneSide = zone->Add<StayRecorder>();
    const Ref<Node> body = Spawn(R"({"tag": "a", "position": [5, 0, 0], "BoxCollider": {},
        "Rigidbody": {"kinematic": true, "useGravity": false}})");
    const Ref<StayRecorder> bodySide = body->Add<StayRecorder>();
    Step();
    EXPECT_EQ(zoneSide->Log, "");

    body->SetPosition({1, 0, 0});
    const int before = zoneSide->Steps;
    RunSeconds(0.5);
    // The number of fixed steps is measured, not assumed, because the frames do not line up with
    // them. Half a second holds about 25.
    const int inside = zoneSide->Steps - before;
    ASSERT_GT(inside, 20);
    body->SetPosition({5, 0, 0});
    Step();

    // The step that reports the enter also reports a stay, and the step of the exit does not, so
    // there are exactly as many stays as steps inside.
    const std::string expected = "+" + std::string(inside, '=') + "-";
    EXPECT_EQ(zoneSide->Log, expected);
    EXPECT_EQ(bodySide->Log, expected);
    EXPECT_EQ(ends->Take(), "+a-a");
}

TEST_F(PhysicsTest, ForceModesDifferByMassAndStep) {
    // For a push of 10 on a mass of 2 and a step of 0.02 s: 10 / 2 * 0.02 = 0.1, 10 * 0.02 = 0.2,
    // 10 / 2 = 5, and 10 as it stands. Step runs several fixed steps, so the first two also show
    // that a force lasts for just one.
    const std::pair<ForceMode, float> cases[] = {{ForceMode::Force, 0.1f},
                                                 {ForceMode::Acceleration, 0.2f},
                                                 {ForceMode::Impulse, 5},
                                                 {ForceMode::VelocityChange, 10}};
    for (auto [mode, speed] : cases) {
        Ref<Rigidbody> body = Spawn(R"({"Rigidbody": {"mass": 2, "useGravity": false}})")->Get<Rigidbody>();
        body->AddForce({10, 0, 0}, mode);
        Step();
        EXPECT_NEAR(body->Velocity().x, speed, 1e-4f) << EnumName(mode);
    }
}

/// Under a group that is turned and stretched, the way into the node and back rounds what the body shows.
TEST_F(PhysicsTest, AnInterpolatedBodyGlidesEvenWhileItIsBeingScaled) {
    for (const char* group : {"{}", R"({"position": [3, 1, -2], "rotation": [10, 37, 0], "scale": [1.5, 0.7, 2]})"}) {
        const Ref<Node> parent = Spawn(group);
        Ref<Node> node =
            Spawn(R"({"Rigidbody": {"useGravity": false, "interpolate": true}, "SphereCollider": {}})", parent);
        node->Get<Rigidbody>()->SetVelocity({6, 0, 0});
        Step();
        for (int frame = 0; frame < 20; ++frame) {
            // At speed 6 a frame of 1/60 s covers 0.1. The scale is set between the two readings,
            // so a body that snapped from its interpolated place to its simulated one would show
            // up as an uneven stride.
            float before = node->Position().x;
            node->SetLocalScale(1 + float(frame) / 10);
            RunFrames();
            EXPECT_NEAR(node->Position().x - before, 0.1f, 1e-3f) << group;
        }
        parent->DestroyNow();
    }
}

/// A body that grows or shrinks comes to rest on the floor at its new size, without being thrown up by contacts that
/// still lie where its old shape was, whether its pieces keep their kind or change it.
TEST_F(PhysicsTest, AGrowingBodySettlesOnTheFloorWhateverItsShapeBecomes) {
    Floor();
    // Too short for a shaft, the capsule starts as a ball.
    const Ref<Node> capsule =
        Spawn(R"({"position": [0, 0.5, 0], "Rigidbody": {}, "CapsuleCollider": {"radius": 0.5, "height": 1}})");
    // Two boxes, one on either side of the node.
    const Ref<Node> boxes = Spawn(R"({"position": [6, 0.5, 0], "Rigidbody": {},
                                      "BoxCollider": {"center": [1, 0, 0]}, "BoxCollider#2": {"center": [-1, 0, 0]}})");
    // A centre of mass that is set stays where it is while the ball grows.
    const Ref<Node> ball =
        Spawn(R"({"position": [-6, 0.5, 0], "Rigidbody": {"centerOfMass": [0, 1, 0]}, "SphereCollider": {}})");
    const std::vector<Ref<Node>> bodies = {capsule, boxes, ball};
    // Without rotation the resting height depends on size alone.
    for (const Ref<Node>& node : bodies)
        node->Get<Rigidbody>()->SetConstraints(Freeze::Rotation);
    RunSeconds(1);

    // A capsule rests at half its height times its scale, so 3 * 1.2 / 2 = 1.8 and 3 * 0.5 / 2 =
    // 0.75. The rounds build on each other: every one starts from where the bodies came to rest in
    // the one before.
    for (const auto& [height, scale, capsuleRest] : {std::tuple{1.0f, 1.2f, 0.6f},
                                                     {3.0f, 1.2f, 1.8f},
                                                     {3.0f, 0.8f, 1.2f},
                                                     {3.0f, 0.5f, 0.75f},
                                                     {3.0f, 1.0f, 1.5f}}) {
        capsule->Get<CapsuleCollider>()->SetHeight(height);
        for (const Ref<Node>& node : bodies)
            node->SetLocalScale(scale);
        std::vector<float> start;
        for (const Ref<Node>& node : bodies)
            start.push_back(node->Position().y);
        std::vector<float> highest = start;
        // Looks at each frame of the second, because a short hop would be over by the time the
        // body rests.
        for (int frame = 0; frame < 60; ++frame) {
            RunFrames();
            for (size_t i = 0; i < bodies.size(); ++i)
                highest[i] = std::max(highest[i], bodies[i]->Position().y);
        }
        const float rests[] = {capsuleRest, scale / 2, scale / 2};
        for (size_t i = 0; i < bodies.size(); ++i) {
            EXPECT_NEAR(bodies[i]->Position().y, rests[i], 0.02f) << "body " << i << ", " << height << " x" << scale;
            // A body that grew starts partly inside the floor and may rise to its new rest; one
            // that shrank starts above it and may only sink. Hence the limit is the higher of the
            // two: the capsule that goes from 0.6 to 1.8 must not pass 1.82.
            EXPECT_LT(highest[i], std::max(start[i], rests[i]) + 0.02f)
                << "body " << i << ", " << height << " x" << scale;
        }
    }
}

TEST_F(PhysicsTest, AFastBodyIsStoppedByAThinWallAndToldOnce) {
    Ref<Node> wall = Spawn(R"({"position": [10.7, 0, 0], "BoxCollider": {"size": [0.1, 9, 9]}})");
    Ref<Node> ball = Spawn(R"({"Rigidbody": {"useGravity": false, "collisionDetection": "Continuous"},
                               "SphereCollider": {"radius": 0.2}})");
    Ref<Recorder> recorder = ball->Add<Recorder>();
    // At this speed the ball moves 2 in a fixed step, from 10 to 12, while the wall lies between
    // 10.65 and 10.75. It overlaps the wall at neither end, so only a check along the way can stop
    // it.
    ball->Get<Rigidbody>()->SetVelocity({100, 0, 0});
    RunSeconds(1);
    EXPECT_LT(ball->Position().x, 10.7f);
    ASSERT_EQ(recorder->Collisions.size(), 1u);
    EXPECT_EQ(recorder->Collisions[0].Other, wall->Get<Collider>());
    // The normal points from the wall back towards the body that is told.
    EXPECT_NEAR(recorder->Collisions[0].Normal.x, -1, 0.01f);
}

TEST_F(PhysicsTest, AJointHoldsUntilItsPartnerIsDestroyed) {
    // A weight without a collider touches nothing, yet its joint must still hold it.
    for (bool solid : {true, false}) {
        for (JointKind kind : EnumValues<JointKind>()) {
            Ref<Node> hook = Spawn(R"({"Rigidbody": {"kinematic": true}, "BoxCollider": {}})");
            // The anchor lies 2 above the weight, which is where the hook is, so a joint that
            // holds keeps the weight at -2.
            Ref<Node> weight = Spawn(R"({"position": [0, -2, 0], "Rigidbody": {}, "BoxCollider": {},
                                         "Joint": {"anchor": [0, 2, 0], "spring": 100, "damper": 5}})");
            weight->Get<BoxCollider>()->SetEnabled(solid);
            EXPECT_FALSE(weight->Get<Joint>()->ConnectedBody());
            weight->Get<Joint>()->Kind = kind;
            weight->Get<Joint>()->SetConnectedBody(hook->Get<Rigidbody>());
            RunSeconds(2);
            // The tolerance leaves room for a joint that gives a little under the load.
            EXPECT_NEAR(weight->Position().y, -2, 0.2f) << EnumName(kind) << solid;
            hook->Destroy();
            RunSeconds(1);
            // The weight has had time to come to rest, so losing its partner must both free it and
            // set it moving again.
            EXPECT_LT(weight->Position().y, -5) << EnumName(kind) << solid;
            weight->Destroy();
        }
    }
}

// There is no step between moving the ball and asking, so the queries themselves must take in the
// new place.
TEST_F(PhysicsTest, QueriesSeeChangesAtOnceAndHonourLayers) {
    Ref<Collider> floor = Floor()->Get<Collider>();
    Ref<Collider> ball = Spawn(R"({"SphereCollider": {}})")->Get<Collider>();
    ball->GetNode()->SetPosition({3, 0.2f, 0});
    LayerMask balls = LayerMask::Of({"Default"});

    // The ball is 1 from the capsule's axis and the radii add up to 1.1, so they meet. The mask
    // keeps the floor out of the answer.
    EXPECT_EQ(Physics::OverlapCapsule({2, 0, 0}, {2, 200, 0}, 0.6f, balls), std::vector{ball});
    // The corner of the box nearest the ball is at (2.6, 0.6), about 0.57 from its middle and so
    // outside its radius of 0.5, though their bounds overlap.
    EXPECT_TRUE(Physics::OverlapBox({2.1f, 1.1f, 0}, Vec3(0.5f)).empty());
    // The direction has length 2 on purpose. Distances must come out in world units: from 10 down
    // to the ball's top at 0.7 is 9.3, not half of that. The nearer hit comes first.
    std::vector<RaycastHit> hits = Physics::RaycastAll({{3, 10, 0}, {0, -2, 0}});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].Other, ball);
    EXPECT_NEAR(hits[0].Distance, 9.3f, 0.02f);
    std::optional<Penetration> overlap = Physics::ComputePenetration(ball, floor);
    ASSERT_TRUE(overlap);
    // The ball's lowest point is at -0.3, and the direction is the way the first collider has to
    // move to get clear.
    EXPECT_NEAR(overlap->Depth, 0.3f, 0.01f);
    EXPECT_NEAR(overlap->Direction.y, 1, 0.01f);
}

TEST_F(PhysicsTest, ABoxQueryFindsTheBoxesThatReachIntoItAndNotThoseThatOnlyNearIt) {
    struct Case {
        float probeTurn;
        Vec3 size;
        float boxTurn;
        Vec3 offset;
        bool found;
    };
    // A box beside a unit cube, each turned about the upright, its centre outside the cube and their bounds
    // overlapping. Between the bars, mirror the turn and each answer flips; the cubes' sharp corners overlap in each,
    // but their rounded ones only in the second.
    const Vec3 bar{2, 0.5f, 0.5f};
    const Vec3 cube{1};
    const Case cases[] = {
        {20, bar, 70, {0.8f, 0, 0.8f}, false},    {20, bar, 70, {1.1f, 0, -1.1f}, true},
        {0, bar, 30, {1.3f, 0, 0.52f}, false},    {0, bar, 30, {1.1f, 0, -1.1f}, true},
        {0, cube, 0, {0.995f, 0, 0.995f}, false}, {0, cube, 0, {0.85f, 0, 0.85f}, true},
    };
    for (const Case& test : cases) {
        const Quat probeTurn = Math::AngleAxis(test.probeTurn, Math::Up);
        const Ref<Node> box =
            Spawn(fmt::format(R"({{"BoxCollider": {{"size": [{}, {}, {}]}}}})", test.size.x, test.size.y, test.size.z));
        // The offset is given as the probe sees it and is turned along with it, whereas boxTurn
        // counts from the world's axes: 20 and 70 leave 50 degrees between the two.
        box->SetPosition(probeTurn * test.offset);
        box->SetRotation(Math::AngleAxis(test.boxTurn, Math::Up));
        EXPECT_EQ(std::ranges::count(Physics::OverlapBox({}, Vec3(0.5f), probeTurn), box->Get<Collider>()), test.found)
            << test.probeTurn << " " << test.boxTurn << " " << test.offset.x << ", " << test.offset.z;
        box->Destroy();
    }
}

TEST_F(PhysicsTest, NonsenseNeverSpoilsABody) {
    Floor();
    // Starts from settings that describe no proper body: no mass, a convex shape without points
    // and a sphere with a negative radius.
    Ref<Node> node = Spawn(R"({"position": [0, 1, 0], "Rigidbody": {"mass": 0}, "BoxCollider": {},
                               "ConvexCollider": {}, "SphereCollider": {"radius": -1}})");
    Ref<Rigidbody> body = node->Get<Rigidbody>();
    body->SetVelocity(Vec3(NAN));
    body->SetPosition(Vec3(INFINITY));
    // The value still fits in a float but its square does not, so a length worked out from it
    // overflows.
    body->AddForce(Vec3(1e38f), ForceMode::Impulse);
    // The last scale is an ordinary one, to show that nothing from the earlier rounds has stuck to
    // the body.
    for (float scale : {0.0f, -1.0f, 1e30f, 1.0f}) {
        node->SetLocalScale(scale);
        Step();
        EXPECT_TRUE(Math::IsFinite(body->Position()) && Math::IsFinite(body->Velocity()));
    }
    // A query with a centre that is no number, or a ray with no direction, has to come back empty.
    EXPECT_TRUE(Physics::OverlapSphere(Vec3(NAN), 1).empty());
    EXPECT_FALSE(Physics::Raycast({Vec3(), Vec3()}));
}

} // namespace
} // namespace pitfold
