/*
 * Small helpers that look up nodes, measure tilt, turn a node by one frame's share and draw random
 * values.
 */
#include "game/mechanics/decor/Decor.h"

#include "core/math/Random.h"
#include "core/text/Text.h"
#include "game/levelplay/hole/Hole.h"
#include "game/mechanics/MechanicsWorld.h"

namespace pitfold::Decor {

Ref<Node> CloneParent(Ref<Node> node) {
    // The search begins with the node itself, so a marked node is its own answer.
    while (node && !Text::ContainsIgnoreCase(node->Name(), "(clone)"))
        node = node->Parent();
    return node;
}

float Tilt(Ref<Node> node) {
    return node ? Math::Angle(node->Up(), Math::Up) : 0;
}

Ref<Node> HoleNode() {
    const Ref<Hole> hole = MechanicsWorld::LocalHole();
    return hole ? hole->GetNode() : nullptr;
}

void Spin(Ref<Node> node, Vec3 axis, float degreesPerSecond) {
    if (!node) return;
    // At 90 degrees per second a frame of 0.02 seconds adds 1.8 degrees. Normalizing stops
    // rounding errors from building up over many frames.
    node->SetLocalRotation(
        glm::normalize(node->LocalRotation() * Math::AngleAxis(degreesPerSecond * Time::Delta(), axis)));
}

float Clock() {
    return float(Time::Now());
}

float RandomIn(Vec2 range) {
    return Random::Range(range.x, range.y);
}

} // namespace pitfold::Decor
