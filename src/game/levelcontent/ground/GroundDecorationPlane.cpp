/*
 * Holds the settings by which decorations are scattered, and takes the area to cover from the
 * renderer.
 */
#include "game/levelcontent/ground/GroundDecorationPlane.h"

#include "engine/render/Renderer.h"

namespace pitfold {

REGISTER_TYPE(GroundDecorationPlane);

void GroundDecorationPlane::Describe(Fields& fields) {
    fields("Position", Position);
    fields("Height", Height);
    fields("Scale", Scale);
    fields("ScaleWithLevel", ScaleWithLevel);
    fields("FollowRotation", FollowRotation);
    fields("RestraintBetweenBounds", RestraintBetweenBounds);
    fields("SpawnPercent", SpawnPercent);
    fields("Prefabs", Prefabs);
}

// Needs a Renderer on the same node; the box is in world space and includes the node's scale.
Bounds GroundDecorationPlane::GetBounds() const {
    return Get<Renderer>()->WorldBounds();
}

} // namespace pitfold
