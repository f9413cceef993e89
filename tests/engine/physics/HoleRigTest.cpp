/*
 * Drives a hole through fields of stacked items and checks that they go down inside it. Layers do
 * the work: a lying item collides with the ground, a falling one with the ring, and Opening moves
 * items between the two layers as they enter and leave its trigger. Build lays out the field,
 * Plough and Glean move the hole one fixed step at a time, and the tests read the counters of
 * Opening. Two further tests compare runs on different numbers of threads and count the bodies
 * that move in a large field.
 */
#include "core/async/Workers.h"
#include "core/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/FrameLoop.h"
#include "support/EngineTest.h"

namespace pitfold {
namespace {

constexpr float GroundThickness = 1;

/// The least that makes a hole: what touches the opening stops standing on the ground, and stands on the ring instead.
class Opening : public Component, public ITriggerListener {
public:
    // Items start out kinematic, so a tower stands still at no cost until its first item is
    // touched. That touch frees the whole tower, found with a tall column half as wide as the
    // item's extents, which misses the neighbouring towers. The item is on the Falling layer by
    // then, so the mask must name that layer too, or the item itself would stay kinematic. An item
    // that is no longer kinematic was freed together with those above it and needs no query.
    void OnTriggerEnter(Ref<Collider> item) override {
        item->GetNode()->SetLayer(Layers::Index("Falling"));
        Bounds bounds = item->WorldBounds();
        Vec3 column(bounds.Extents.x / 2, 200, bounds.Extents.z / 2);
        if (!item->AttachedRigidbody()->IsKinematic()) return;
        for (Ref<Collider> above :
             Physics::OverlapBox(bounds.Center, column, {1, 0, 0, 0}, LayerMask::Of({"Lying", "Falling"})))
            above->AttachedRigidbody()->SetKinematic(false);
    }

    // An item leaves by the side or through the bottom, and its height tells which. For a hole of
    // radius 2 the trigger ends at -4 and the limit is -2: an item above the limit merely goes
    // back to standing on the ground, one below it is switched off and counted.
    void OnTriggerExit(Ref<Collider> item) override {
        item->GetNode()->SetLayer(Layers::Index("Lying"));
        Vec3 offset = item->GetNode()->Position() - GetNode()->Position();
        if (offset.y > -GroundThickness * Size) return;
        item->SetActive(false);
        ++(glm::length(Math::Flat(offset)) <= Reach ? Swallowed : LostOutside);
    }

    float Size = 1;
    /// How far from the middle an item may be when it drops out.
    float Reach = 0;
    int Swallowed = 0;
    int LostOutside = 0;
};

struct Field {
    int towers;
    int height;
    float holeRadius;
    float itemSize;
    float speed;
};

class HoleRigTest : public EngineTest {
protected:
    void Build(const Field& field, int seed) {
        _field = field;
        Physics::SetGravity({0, -30, 0});
        Physics::SetSolverIterations(6);
        Physics::SetLayerCollisions(Layers::Index("Ground"), LayerMask::Of({"Lying"}));
        Physics::SetLayerCollisions(Layers::Index("Ring"), LayerMask::Of({"Falling"}));
        // The trigger must sense both layers, since the change to Falling would otherwise end the
        // very overlap that caused it.
        Physics::SetLayerCollisions(Layers::Index("Opening"), LayerMask::Of({"Lying", "Falling"}));
        Spawn(R"({"layer": "Ground", "BoxCollider": {"size": [2000, 1, 2000], "center": [0, -0.5, 0]}})");

        // Sizes are for a hole of radius 1 and grow with the scale set below. The trigger is a
        // tenth wider than the ring's inner edge and spans heights -2 to 0.1, so it reaches items
        // that still stand on the rim.
        _hole = Spawn(R"({"position": [-20, 0, 0], "children": [
            {"layer": "Ring", "Rigidbody": {"kinematic": true},
             "RingCollider": {"innerRadius": 1, "outerRadius": 4, "depth": 6, "material": {"friction": 0}}},
            {"name": "opening", "layer": "Opening",
             "CylinderCollider": {"trigger": true, "radius": 1.1, "height": 2.1, "center": [0, -0.95, 0]}}]})");
        _hole->SetLocalScale(field.holeRadius);
        _opening = _hole->Find("opening")->Add<Opening>();
        _opening->Size = field.holeRadius;
        // When the hole turns round, an item and the wall meet at twice its speed, and overlap for that one step.
        _opening->Reach = field.holeRadius * 1.1f + 2 * field.speed * Time::FixedDelta();

        SeededRandom random(seed);
        // The grid is as near to square as it gets: 750 towers make 28 columns, and the last
        // tower, 749, stands in column 21 of row 26.
        _columns = Math::CeilToInt(std::sqrt(field.towers));
        for (int tower = 0; tower < field.towers; ++tower)
            AddTower(Vec3(tower % _columns, 0, tower / _columns) * Spacing(), random);
    }

    // Draws one number for the tower's shape and then one per floor for its turn, so the order of
    // calls decides what a seed builds. Items are copies of one inactive original per shape, sized
    // before they are switched on.
    void AddTower(Vec3 foot, SeededRandom& random) {
        static const std::array kinds = {"BoxCollider", "SphereCollider", "CylinderCollider"};
        const char* kind = kinds.at(random.Next(int(kinds.size())));
        Ref<Node>& original = _originals[kind];
        if (!original)
            original = Spawn(fmt::format(R"({{"active": false, "layer": "Lying", "{}": {{}},
                "Rigidbody": {{"kinematic": true, "interpolate": true, "angularDrag": 3}}}})",
                                         kind));
        for (int floor = 0; floor < _field.height; ++floor) {
            // Puts the middle of an item half an item above its floor: at size 0.6 the heights are
            // 0.3, 0.9, 1.5, so the items just touch.
            Vec3 position = foot + Math::Up * _field.itemSize * (float(floor) + 0.5f);
            Ref<Node> item = Instantiate(original, {position, Math::Euler(0, float(random.Next(90)), 0)});
            item->SetLocalScale(_field.itemSize);
            item->SetActive(true);
            _items.push_back(item);
        }
    }

    float Spacing() const { return _field.itemSize * 1.6f; }

    void StepTowards(Vec3 target) {
        _hole->SetPosition(Math::MoveTowards(_hole->Position(), target, _field.speed * Time::FixedDelta()));
        FrameLoop::Step(Time::FixedDelta());
    }

    void DriveTo(Vec3 target) {
        // Ends only because MoveTowards lands exactly on the target; the positions are compared
        // without tolerance.
        while (_hole->Position() != target)
            StepTowards(target);
    }

    // Sweeps to and fro: even lanes run towards +x and odd ones back, so each lane starts on the
    // side where the last one ended.
    void Plough(int lanes) {
        float width = float(_columns) * Spacing();
        for (int lane = 0; lane < lanes; ++lane) {
            float z = float(lane) * std::max(_field.holeRadius, Spacing());
            DriveTo({lane % 2 == 0 ? -Spacing() : width, 0, z});
            DriveTo({lane % 2 == 0 ? width : -Spacing(), 0, z});
        }
    }

    // In the field of 750 towers the width is 28 * 0.96 = 26.88 and lanes lie 2 apart, which gives
    // 14 lanes.
    void PloughAll() { Plough(Math::CeilToInt(float(_columns) * Spacing() / std::max(_field.holeRadius, Spacing()))); }

    /// Chases what was knocked aside, nearest first, as a player would. False if an item will not go down.
    bool Glean() {
        constexpr int StepsOfPatience = 1000;
        while (true) {
            std::erase_if(_items, [](Ref<Node> item) { return !item->IsActive(); });
            if (_items.empty()) return true;
            auto distance = [&](Ref<Node> item) { return glm::distance(item->Position(), _hole->Position()); };
            Ref<Node> item = std::ranges::min(_items, {}, distance);
            // The target is read afresh at each step, because an item that was knocked aside may
            // still be rolling.
            for (int step = 0; step < StepsOfPatience && item->IsActive(); ++step)
                StepTowards(Math::Flat(item->Position()));
            if (item->IsActive()) return false;
        }
    }

    void ExpectAllSwallowed() {
        // Counted first, since Glean takes swallowed items off the list.
        int count = int(_items.size());
        PloughAll();
        EXPECT_TRUE(Glean());
        EXPECT_EQ(_opening->LostOutside, 0);
        EXPECT_EQ(_opening->Swallowed, count);
    }

    Field _field{};
    int _columns = 0;
    Ref<Node> _hole;
    Ref<Opening> _opening;
    std::map<std::string, Ref<Node>> _originals;
    std::vector<Ref<Node>> _items;
};

TEST_F(HoleRigTest, TakesInThreeThousandStackedItems) {
    Build({.towers = 750, .height = 4, .holeRadius = 2, .itemSize = 0.6f, .speed = 7}, 1);
    ExpectAllSwallowed();
}

TEST_F(HoleRigTest, TheSmallestHoleTakesInTallTowers) {
    Build({.towers = 16, .height = 10, .holeRadius = 0.7f, .itemSize = 0.6f, .speed = 6}, 2);
    ExpectAllSwallowed();
}

TEST_F(HoleRigTest, AHoleTenTimesThatSizeTakesInLargeItemsAtSpeed) {
    Build({.towers = 64, .height = 4, .holeRadius = 7, .itemSize = 3, .speed = 20}, 3);
    ExpectAllSwallowed();
}

TEST_F(HoleRigTest, AHoleTenTimesThatSizeTakesInTinyItemsAtSpeed) {
    Build({.towers = 200, .height = 3, .holeRadius = 7, .itemSize = 0.4f, .speed = 20}, 4);
    ExpectAllSwallowed();
}

TEST_F(HoleRigTest, TheSameSeedGivesTheSameResultOnAnyNumberOfThreads) {
    auto run = [&](std::optional<size_t> threads) {
        std::optional<ParallelismLimit> limit;
        if (threads) limit.emplace(*threads);
        Build({.towers = 200, .height = 6, .holeRadius = 1.5f, .itemSize = 0.6f, .speed = 7}, 5);
        Plough(3);
        std::vector<Vec3> positions;
        // Empties the list for the next Build. The originals are dropped below for the same
        // reason, as their nodes must not be copied after the shutdown.
        for (Ref<Node> item : std::exchange(_items, {}))
            positions.push_back(item->Position());
        // Guards against two runs that agree only because little happened.
        EXPECT_GT(_opening->Swallowed, 50);
        _originals.clear();
        FrameLoop::Shutdown();
        return positions;
    };
    std::vector<Vec3> alone = run(1);
    // Compares the floats exactly, so the smallest drift between thread counts fails.
    EXPECT_TRUE(alone == run(std::nullopt));
}

TEST_F(HoleRigTest, StepsLookOnlyAtWhatWasWoken) {
    Build({.towers = 2500, .height = 4, .holeRadius = 1, .itemSize = 0.6f, .speed = 7}, 6);
    Plough(1);
    // Of 10000 items, one lane may take or wake only the few along its way; the rest must stay in
    // the world without counting as moving.
    EXPECT_GT(Physics::Stats().Bodies, 9000);
    EXPECT_LT(Physics::Stats().MovingBodies, 400);
}

} // namespace
} // namespace pitfold
