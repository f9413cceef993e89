#pragma once

#include "engine/assets/Assets.h"

namespace pitfold {

/// How a surface rubs and bounces. Two that touch rub by the geometric mean of their frictions, so nothing grips a
/// surface of 0, and bounce as the bouncier does. A body has the surface of its first solid collider.
class PhysicsMaterial final : public Asset {
public:
    void Describe(Fields& fields) override;

    float Friction = 0.6f;
    float Bounciness = 0;
};

} // namespace pitfold
