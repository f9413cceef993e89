#pragma once

#include "engine/scene/Component.h"

/// What the decor behaviours share. They sit on item templates, and no game code calls them.
namespace pitfold::Decor {

/// The spawned copy that `node` is part of, by its "(clone)" mark in any case; empty if there is none.
Ref<Node> CloneParent(Ref<Node> node);
/// Degrees from upright; 0 for no node.
float Tilt(Ref<Node> node);
/// Empty before the hole is made.
Ref<Node> HoleNode();
/// About an axis of the node's own, for one frame.
void Spin(Ref<Node> node, Vec3 axis, float degreesPerSecond);
/// Game time, in seconds.
float Clock();
/// Between a pair's least and most.
float RandomIn(Vec2 range);

} // namespace pitfold::Decor
