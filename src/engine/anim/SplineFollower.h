#pragma once

#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Spline;

/// Carries its node along a spline, for as long as it is enabled and has one.
class SplineFollower : public Component {
public:
    void Describe(Fields& fields) override;

    /// How far along it is, from 0 to 1.
    float Percent() const;
    /// Goes there at once.
    void Restart(float percent = 0);

    Ref<Spline> Path;
    /// Units a second.
    float Speed = 1;
    WrapMode Wrap = WrapMode::Loop;
    bool FaceForward = true;
    Vec3 Offset;

private:
    void Update() override;
    void Place();

    /// In lengths of the path; there and back is 2.
    float _travelled = 0;
};

} // namespace pitfold
