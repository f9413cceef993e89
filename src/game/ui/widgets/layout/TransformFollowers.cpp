/*
 * Small components that write their own node's transform from another node's, or cancel what the
 * parent passes down. Most repeat this in `Update` or `LateUpdate`, so they keep up with a source
 * that changes; `ScaleWithParent` reads its parent once, in `Start`.
 */
#include "game/ui/widgets/layout/TransformFollowers.h"

namespace pitfold {

REGISTER_TYPE(CopyPosition);
REGISTER_TYPE(FollowTarget);
REGISTER_TYPE(ScaleWithParent);
REGISTER_TYPE(DisableScaling);
REGISTER_TYPE(DisableTransform);

namespace {

void CancelParentScale(Node& node) {
    if (!node.Parent()) return;
    const Vec3 scale = node.Parent()->LocalScale();
    // A zero on one axis has no inverse, so the node then keeps the scale it had. A parent scale
    // of (2, 4, 1) gives (0.5, 0.25, 1), and the two multiply to 1 on each axis.
    if (scale.x != 0 && scale.y != 0 && scale.z != 0) node.SetLocalScale(1.0f / scale);
}

} // namespace

void CopyPosition::LateUpdate() {
    if (_target) GetNode()->SetPosition(_target->Position());
}

void FollowTarget::Update() {
    if (target) GetNode()->SetLocalPosition(target->LocalPosition());
}

void ScaleWithParent::Start() {
    GetNode()->SetLocalScale(GetNode()->Parent()->LocalScale());
}

void DisableScaling::Update() {
    CancelParentScale(*GetNode());
}

void DisableTransform::Describe(Fields& fields) {
    fields("_disablePosition", _disablePosition);
    fields("_disableRotation", _disableRotation);
    fields("_disableScaling", _disableScaling);
}

void DisableTransform::LateUpdate() {
    if (_disablePosition) GetNode()->SetLocalPosition({});
    if (_disableRotation) GetNode()->SetEuler({});
    if (_disableScaling) CancelParentScale(*GetNode());
}

} // namespace pitfold
