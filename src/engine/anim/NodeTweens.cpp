/*
 * Builds the tweens that move, turn and scale a scene node. The public functions pick one of the
 * node's vectors, or its rotation, and hand it to a helper, which wraps reading and writing it in
 * lambdas for `Tween::To` or `Tween::Progress`. Building a tween does not touch the node: the
 * start value is read when the tween begins, so one that waits behind another starts from wherever
 * the node is by then. After that, a shape function turns the start and the progress into the
 * value to write.
 */
#include "core/math/Random.h"
#include "engine/anim/Polyline.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Node.h"

namespace pitfold {
namespace {

/// One of a node's vectors.
struct Property {
    // Both accessors of a pair must work in the same space. Reading a world value and writing it
    // as a local one would make the node jump under a moved parent.
    Vec3 (Node::*read)() const;
    void (Node::*write)(Vec3);

    Vec3 Get(Ref<Node> node) const { return ((*node).*read)(); }
    void Set(Ref<Node> node, Vec3 value) const { ((*node).*write)(value); }
};

constexpr Property WorldPosition{&Node::Position, &Node::SetPosition};
constexpr Property LocalPosition{&Node::LocalPosition, &Node::SetLocalPosition};
constexpr Property WorldEuler{&Node::Euler, &Node::SetEuler};
constexpr Property LocalEuler{&Node::LocalEuler, &Node::SetLocalEuler};
constexpr Property LocalScale{&Node::LocalScale, &Node::SetLocalScale};

enum Axis { X, Y, Z };

// Writes all three axes on each step, so it overrides anything else that changes the same vector
// meanwhile. The lambdas capture by value because they run long after this returns.
Tween Whole(Ref<Node> node, Property property, Vec3 to, float seconds) {
    return Tween::To<Vec3>(
        node, [=] { return property.Get(node); }, [=](Vec3 value) { property.Set(node, value); }, to, seconds);
}

Tween OneAxis(Ref<Node> node, Property property, Axis axis, float to, float seconds) {
    // Reads the vector afresh and replaces one component, so that an X tween and a Y tween can run
    // on the same node at once without undoing each other.
    auto set = [=](float value) {
        Vec3 whole = property.Get(node);
        whole[axis] = value;
        property.Set(node, whole);
    };
    return Tween::To<float>(node, [=] { return property.Get(node)[axis]; }, set, to, seconds);
}

/// `shape` gives the value from the one at the start and the progress.
Tween Shaped(Ref<Node> node, Property property, float seconds, std::function<Vec3(Vec3 start, float t)> shape) {
    // The two lambdas below share this one vector: the second fills it when the tween begins, the
    // first reads it on each step. Captured by value, the first would keep its own copy that is
    // never filled.
    auto start = std::make_shared<Vec3>();
    return Tween::Progress(
        node, seconds, [=](float t) { property.Set(node, shape(*start, t)); }, [=] { *start = property.Get(node); });
}

// The counterpart of `Shaped` for rotations. It stays in quaternions, so the start does not pass
// through Euler angles.
Tween Turn(Ref<Node> node, float seconds, bool local, std::function<Quat(Quat start, float t)> shape) {
    auto start = std::make_shared<Quat>();
    return Tween::Progress(
        node, seconds,
        [=](float t) { local ? node->SetLocalRotation(shape(*start, t)) : node->SetRotation(shape(*start, t)); },
        [=] { *start = local ? node->LocalRotation() : node->Rotation(); });
}

Tween TurnTo(Ref<Node> node, Vec3 degrees, float seconds, RotateMode mode, bool local) {
    Property property = local ? LocalEuler : WorldEuler;
    // Interpolates the plain numbers, so going from 0 to 720 degrees makes two full turns.
    if (mode == RotateMode::Beyond360) return Whole(node, property, degrees, seconds);
    // Multiplying on the right turns the node about the axes it has at the start, not about those
    // of the space around it.
    if (mode == RotateMode::Add)
        return Turn(node, seconds, local, [=](Quat start, float t) { return start * Math::Euler(degrees * t); });
    // Each axis takes the shorter way and still ends on exactly the given number. From 350 to 10
    // the turn is 20, so the angle runs from -10, which is the same as 350, through 0 to 10.
    return Shaped(node, property, seconds, [=](Vec3 start, float t) {
        Vec3 turn;
        for (int axis : {X, Y, Z})
            turn[axis] = Math::DeltaAngle(start[axis], degrees[axis]);
        return degrees - turn * (1 - t);
    });
}

Tween Arcs(Ref<Node> node, Property property, Vec3 to, float power, int jumps, float seconds) {
    auto shape = [=](Vec3 start, float t) {
        // Lands on the target exactly, without the rounding of the interpolation.
        if (t == 1) return to;
        // The fraction within the current jump; a count below 1 gives one jump. With 2 jumps, t =
        // 0.25 gives 0.5, where the parabola below is 4 * 0.5 * 0.5 = 1, so the node is `power`
        // above the straight line.
        float inJump = glm::fract(t * float(std::max(jumps, 1)));
        return Math::LerpUnclamped(start, to, t) + Math::Up * (power * 4 * inJump * (1 - inJump));
    };
    // Linear progress gives each jump the same time. The parabola already slows the rise towards
    // its top.
    return Shaped(node, property, seconds, shape).Ease(Ease::Linear);
}

Tween Along(Ref<Node> node, Property property, std::vector<Vec3> points, float seconds, PathType type) {
    auto line = std::make_shared<Polyline>();
    // The line can only be built once the tween begins, because it leads off from where the node
    // is then. It is mutable since it adds that place to its own copy of the points.
    auto begin = [=]() mutable {
        Vec3 start = property.Get(node);
        // A start that is already the first point is not added again: doubled, it would change the
        // tangents of a smooth curve there.
        if (points.empty() || points.front() != start) points.insert(points.begin(), start);
        *line = type == PathType::Linear ? Polyline(points) : Polyline::Smooth(points);
    };
    return Tween::Progress(node, seconds, [=](float t) { property.Set(node, line->PointAt(t)); }, begin);
}

// `vibrato` is the number of swings a second: 10 over half a second gives 5. At least 2 are
// needed, one out and one back, and the upper limit bounds the list of offsets.
int SwingCount(int vibrato, float seconds) {
    constexpr int MaxSwings = 1000;
    return Math::Clamp(Math::TruncateToInt(float(vibrato) * seconds), 2, MaxSwings);
}

/// From rest through `offsets` and back to rest. With `slowing`, each swing takes longer than the one before.
Tween Swings(Ref<Node> node, Property property, float seconds, std::vector<Vec3> offsets, bool slowing) {
    // Rest at both ends makes one swing more than there are offsets, which is why the callers pass
    // `count - 1` of them.
    offsets.insert(offsets.begin(), Vec3());
    offsets.emplace_back();
    auto shape = [offsets = std::move(offsets), slowing](Vec3 start, float t) {
        auto count = float(offsets.size() - 1);
        // When slowing, swing k lasts k units, so 4 swings take 4 * 5 / 2 = 10. Halfway, 5 units
        // have gone: 1 and 2 for the first two swings, which leaves 2 of the 3 units of the third.
        float left = Math::Clamp01(t) * (slowing ? count * (count + 1) / 2 : count);
        for (size_t swing = 1; swing < offsets.size(); ++swing) {
            float length = slowing ? float(swing) : 1;
            if (left < length)
                return start + Math::Lerp(offsets[swing - 1], offsets[swing], Eased(Ease::OutQuad, left / length));
            left -= length;
        }
        // At the end no swing is left, so the node gets back exactly the value it started with.
        return start;
    };
    // Each swing is eased by itself, so easing the whole as well would distort their lengths.
    return Shaped(node, property, seconds, shape).Ease(Ease::Linear);
}

// Offsets alternate between the punch and its opposite, scaled by `elasticity`, and shrink
// steadily. With 5 swings and an elasticity of 0.5 they are 1, -0.4, 0.6 and -0.2 times the punch,
// then rest. An elasticity of 0 never swings to the other side.
Tween Punch(Ref<Node> node, Property property, Vec3 punch, float seconds, int vibrato, float elasticity) {
    int count = SwingCount(vibrato, seconds);
    std::vector<Vec3> offsets;
    for (int swing = 0; swing < count - 1; ++swing) {
        float side = swing % 2 == 0 ? 1 : -Math::Clamp01(elasticity);
        offsets.push_back(punch * side * (1 - float(swing) / float(count)));
    }
    return Swings(node, property, seconds, std::move(offsets), true);
}

// The random offsets are drawn here, when the tween is built, so each loop of it repeats the same
// shake.
Tween Shake(Ref<Node> node, Property property, float seconds, Vec3 strength, int vibrato, float randomness, bool fade) {
    int count = SwingCount(vibrato, seconds);
    float heading = Random::Range(0.0f, 360.0f);
    std::vector<Vec3> offsets;
    for (int swing = 0; swing < count - 1; ++swing) {
        // Half a turn leads to the opposite side, and the random part strays from that. With a
        // `randomness` of 0 the node shakes back and forth along one line.
        heading += 180 + Random::Range(-randomness, randomness);
        // The heading turns about Z, so the direction stays near the XY plane, and the middle
        // angle tips it out of that plane.
        Vec3 direction = Math::Euler(0, Random::Range(-randomness, randomness), heading) * Math::Right;
        // The strength applies to each axis, so a zero component keeps that axis still.
        offsets.push_back(direction * strength * (fade ? 1 - float(swing) / float(count) : 1));
    }
    return Swings(node, property, seconds, std::move(offsets), fade);
}

} // namespace

Tween Tween::Move(Ref<Node> node, Vec3 to, float seconds) {
    return Whole(node, WorldPosition, to, seconds);
}
Tween Tween::MoveX(Ref<Node> node, float to, float seconds) {
    return OneAxis(node, WorldPosition, X, to, seconds);
}
Tween Tween::MoveY(Ref<Node> node, float to, float seconds) {
    return OneAxis(node, WorldPosition, Y, to, seconds);
}
Tween Tween::MoveZ(Ref<Node> node, float to, float seconds) {
    return OneAxis(node, WorldPosition, Z, to, seconds);
}
Tween Tween::LocalMove(Ref<Node> node, Vec3 to, float seconds) {
    return Whole(node, LocalPosition, to, seconds);
}
Tween Tween::LocalMoveX(Ref<Node> node, float to, float seconds) {
    return OneAxis(node, LocalPosition, X, to, seconds);
}
Tween Tween::LocalMoveY(Ref<Node> node, float to, float seconds) {
    return OneAxis(node, LocalPosition, Y, to, seconds);
}
Tween Tween::LocalMoveZ(Ref<Node> node, float to, float seconds) {
    return OneAxis(node, LocalPosition, Z, to, seconds);
}
Tween Tween::Scale(Ref<Node> node, Vec3 to, float seconds) {
    return Whole(node, LocalScale, to, seconds);
}
Tween Tween::ScaleX(Ref<Node> node, float to, float seconds) {
    return OneAxis(node, LocalScale, X, to, seconds);
}
Tween Tween::ScaleY(Ref<Node> node, float to, float seconds) {
    return OneAxis(node, LocalScale, Y, to, seconds);
}
Tween Tween::ScaleZ(Ref<Node> node, float to, float seconds) {
    return OneAxis(node, LocalScale, Z, to, seconds);
}

Tween Tween::Rotate(Ref<Node> node, Vec3 degrees, float seconds, RotateMode mode) {
    return TurnTo(node, degrees, seconds, mode, false);
}

Tween Tween::LocalRotate(Ref<Node> node, Vec3 degrees, float seconds, RotateMode mode) {
    return TurnTo(node, degrees, seconds, mode, true);
}

// `glm::slerp` takes the shorter arc, so this never turns by more than 180 degrees. Longer turns
// need the overload in degrees with `RotateMode::Beyond360`.
Tween Tween::Rotate(Ref<Node> node, Quat to, float seconds) {
    return Turn(node, seconds, false, [=](Quat start, float t) { return glm::slerp(start, to, t); });
}

Tween Tween::LocalRotate(Ref<Node> node, Quat to, float seconds) {
    return Turn(node, seconds, true, [=](Quat start, float t) { return glm::slerp(start, to, t); });
}

Tween Tween::Jump(Ref<Node> node, Vec3 to, float power, int jumps, float seconds) {
    return Arcs(node, WorldPosition, to, power, jumps, seconds);
}

// The height is added to the local position, so the jumps rise along the parent's up axis.
Tween Tween::LocalJump(Ref<Node> node, Vec3 to, float power, int jumps, float seconds) {
    return Arcs(node, LocalPosition, to, power, jumps, seconds);
}

Tween Tween::Path(Ref<Node> node, std::vector<Vec3> points, float seconds, PathType type) {
    return Along(node, WorldPosition, std::move(points), seconds, type);
}

Tween Tween::LocalPath(Ref<Node> node, std::vector<Vec3> points, float seconds, PathType type) {
    return Along(node, LocalPosition, std::move(points), seconds, type);
}

// The punch is added to the scale, not multiplied with it: a scale of 1 punched by 0.2 peaks at
// 1.2.
Tween Tween::PunchScale(Ref<Node> node, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(node, LocalScale, punch, seconds, vibrato, elasticity);
}

Tween Tween::PunchPosition(Ref<Node> node, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(node, LocalPosition, punch, seconds, vibrato, elasticity);
}

Tween Tween::PunchRotation(Ref<Node> node, Vec3 punch, float seconds, int vibrato, float elasticity) {
    return Punch(node, LocalEuler, punch, seconds, vibrato, elasticity);
}

Tween Tween::ShakePosition(Ref<Node> node, float seconds, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(node, LocalPosition, seconds, strength, vibrato, randomness, fadeOut);
}

// The strength is in degrees. The offsets lie mostly in X and Y, so the Z angle changes little
// unless `randomness` is large.
Tween Tween::ShakeRotation(Ref<Node> node, float seconds, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(node, LocalEuler, seconds, strength, vibrato, randomness, fadeOut);
}

// X and Y get different offsets, so the node is stretched and squashed rather than scaled evenly.
Tween Tween::ShakeScale(Ref<Node> node, float seconds, Vec3 strength, int vibrato, float randomness, bool fadeOut) {
    return Shake(node, LocalScale, seconds, strength, vibrato, randomness, fadeOut);
}

} // namespace pitfold
