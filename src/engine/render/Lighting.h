#pragma once

#include "core/math/Math.h"

namespace pitfold {

/// The one sun. Light wraps round shapes, from `Shade` on the far side to `Sunlight`.
struct Lighting {
    static Lighting& Current();

    /// Towards the sun; of length one.
    Vec3 SunDirection = glm::normalize(Vec3(-0.5f, 0.85f, -0.16f));
    Vec3 Sunlight{1.08f, 1.05f, 0.99f};
    Vec3 Shade{0.56f, 0.52f, 0.72f};
    /// Shadows fade out this far from the camera; zero turns them off.
    float ShadowDistance = 60;
};

} // namespace pitfold
