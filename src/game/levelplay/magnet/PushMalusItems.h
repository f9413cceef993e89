#pragma once

#include "core/async/Task.h"
#include "engine/scene/Node.h"

namespace pitfold {

class Hole;

/// Blows maluses away from the hole, in waves.
class PushMalusItems final : public Object {
public:
    explicit PushMalusItems(Ref<Hole> hole) : _hole(hole) {}

    /// Waves that fall in a pause are not counted. `maxDistance` is in hole sizes.
    Task<> ExecutePushBacks(Ref<Node> target, float maxDistance, float maxForce, int count, int delayInMs);
    void Stop() { running = false; }
    void ApplyForceAroundTarget(Ref<Node> target, float maxDistance, float maxForce) const;

private:
    Ref<Hole> _hole;
    LayerMask _worldLayers = LayerMask::Of({"MainWorld", "HoleWorld", "TransitionWorld"});
    bool running = false;
};

} // namespace pitfold
