#pragma once

#include "core/data/Enum.h"

namespace pitfold {

// clang-format off
enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};
// clang-format on
ENUM_NAMES(Ease, Linear, InSine, OutSine, InOutSine, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InQuart,
           OutQuart, InOutQuart, InQuint, OutQuint, InOutQuint, InExpo, OutExpo, InOutExpo, InCirc, OutCirc, InOutCirc,
           InElastic, OutElastic, InOutElastic, InBack, OutBack, InOutBack, InBounce, OutBounce, InOutBounce)

/// Makes a back ease overshoot by a tenth.
inline constexpr float DefaultOvershoot = 1.70158f;

/// Exactly 0 at and before `t` = 0, exactly 1 at and after `t` = 1. `overshoot` is also the amplitude of the elastic
/// eases, and `period` (a fraction of the whole; 0 for the usual) is only theirs.
float Eased(Ease ease, float t, float overshoot = DefaultOvershoot, float period = 0);

} // namespace pitfold
