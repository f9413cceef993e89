/*
 * Puts an item on its spline one frame after Start, and switches the follower off while the item
 * is inside the hole.
 */
#include "game/levelcontent/items/MovingFallingItem.h"

#include "engine/anim/SplineFollower.h"

namespace pitfold {

REGISTER_TYPE(MovingFallingItem);

void MovingFallingItem::Describe(Fields& fields) {
    FallingItem::Describe(fields);
    fields("StartPercent", StartPercent);
}

void MovingFallingItem::Start() {
    // Reads the follower's own place now, before JoinPath restarts it from StartPercent.
    if (StartPercent < 0) StartPercent = Get<SplineFollower>()->Percent();
    StartRoutine(JoinPath());
}

Routine MovingFallingItem::JoinPath() {
    co_await NextFrame();
    Get<SplineFollower>()->Restart(StartPercent);
}

void MovingFallingItem::SetInsideHole(bool state) {
    FallingItem::SetInsideHole(state);
    Get<SplineFollower>()->SetEnabled(!state);
}

} // namespace pitfold
