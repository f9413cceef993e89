/*
 * Arranges scene content: a ring of box colliders, sets of background objects shown in turn, a
 * node detached on creation, and items laid out in a row. The ring's measures are corrected after
 * reading, and ClearAndRegenerate builds from the corrected values.
 */
#include "game/mechanics/decor/DesignAids.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsMaterial.h"
#include "game/levelcontent/items/FallingItem.h"

namespace pitfold {

REGISTER_TYPE(CircleColliderGenerator);

void CircleColliderGenerator::Describe(Fields& fields) {
    fields("_physicMaterial", _physicMaterial);
    fields("_innerRadius", _innerRadius);
    fields("_outerRadius", _outerRadius);
    fields("_height", _height);
    fields("_resolution", _resolution);
}

void CircleColliderGenerator::OnAfterRead() {
    // At least three sides, which also keeps the step's division from meeting 0. An outer radius
    // of 1 around an inner 2 becomes 2.01, so a wall keeps some thickness.
    _resolution = std::max(_resolution, 3);
    _outerRadius = std::max(_outerRadius, _innerRadius + 0.01f);
    _height = std::max(_height, 0.1f);
}

void CircleColliderGenerator::ClearAndRegenerate() {
    // Removes all the node's children, not just earlier walls.
    GetNode()->DestroyChildren();
    const float step = 360 / float(_resolution);
    // The chord of one step on the outer circle: 16 sides at radius 2 step by 22.5 degrees and are
    // about 0.78 wide.
    const float width = 2 * _outerRadius * std::sin(step / 2 * Math::DegToRad);
    for (int i = 0; i < _resolution; ++i) {
        const Ref<Node> side = Node::Create(fmt::format("Side_{}", i), GetNode());
        side->SetLocalEuler({0, step * float(i), 0});
        // Needs the rotation set just before. With radii 1 and 2 and height 2, the centre lies 1.5
        // out and 1 down, so the wall's top is level with the node.
        side->SetLocalPosition(side->LocalRotation() * Vec3(0, -_height / 2, (_outerRadius + _innerRadius) / 2));
        side->SetLayer(GetNode()->Layer());
        const Ref<BoxCollider> wall = side->Add<BoxCollider>();
        wall->SetSize({width, _height, _outerRadius - _innerRadius});
        wall->SetSurfaceMaterial(_physicMaterial);
    }
}

void DebugGround::GroundData::Describe(Fields& fields) {
    fields("Objects", Objects);
}

REGISTER_TYPE(DebugGround);

void DebugGround::Describe(Fields& fields) {
    fields("_grounds", _grounds);
    fields("_groundIndex", _groundIndex);
}

void DebugGround::ToggleBackground() {
    // An empty list throws here, before the remainder below could divide by zero.
    for (const Ref<Node>& object : _grounds.at(size_t(_groundIndex)).Objects)
        object->SetActive(false);
    // Wraps round: with three sets, index 2 is followed by 0.
    _groundIndex = (_groundIndex + 1) % int(_grounds.size());
    for (const Ref<Node>& object : _grounds[size_t(_groundIndex)].Objects)
        object->SetActive(true);
}

REGISTER_TYPE(RemoveFromParentAtStart);
REGISTER_TYPE(AlignAssets);

void AlignAssets::Describe(Fields& fields) {
    fields("start", start);
    fields("offset", offset);
}

void AlignAssets::Align() {
    constexpr std::array ScaleByLevel{3.5f, 2.5f, 1.5f};
    float x = start;
    for (const Ref<FallingItem>& item : GetAllInChildren<FallingItem>()) {
        // The exchange yields the old x and stores the next, so the defaults place items at 0, 10
        // and 20.
        item->GetNode()->SetLocalPosition({std::exchange(x, x + offset), 0, 0});
        // Levels 0 to 2 have a scale in the table; items of other levels keep their own.
        if (const auto level = size_t(item->Definition()->Level); level < ScaleByLevel.size())
            item->GetNode()->SetLocalScale(ScaleByLevel[level]);
    }
}

} // namespace pitfold
