#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"

namespace pitfold {

class LineRenderer;
struct MovingTrackWaypoint;

/// Draws a moving track's route on the ground, around its parent.
class EffectMovePath final : public Component {
public:
    void Describe(Fields& fields) override;

    /// A circle gets no markers.
    void SetupPath(const std::vector<MovingTrackWaypoint>& waypoints, bool cycle, bool isCircle);
    void HidePath();

private:
    void Start() override { GetNode()->SetLayer(Layers::Index("Ground")); }

    Prefab<> _waypointTemplate;
    Ref<LineRenderer> _lineRenderer;
    bool _waypointAboveLine = false;
    std::vector<Ref<Node>> _waypoints;
};

} // namespace pitfold
