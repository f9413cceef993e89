#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Keeps a piece of decoration moving, in unscaled time, but while `MotionHold` holds it. It owns whichever of
/// rotation, scale and position it changes.
class IdleMotion final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnDisable() override;
    void Update() override;
    void Pose(float swing);

    /// Degrees a second, counter-clockwise.
    float _spin = 0;
    /// How far the scale, the angle and the position swing either way in each period.
    float _pulse = 0;
    float _rock = 0;
    Vec2 _bob;
    float _period = 1.6f;

    float _seconds = 0;
    Vec2 _offset;
};

} // namespace pitfold
