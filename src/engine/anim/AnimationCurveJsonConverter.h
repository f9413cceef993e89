#pragma once

#include "engine/anim/Curve.h"

/// A curve as level layouts hold it: `{"pre": 2, "post": 2, "keys": [{"t", "v", "i", "o", "iw", "ow", "wm"}]}`, with
/// whatever has its default left out.
namespace pitfold::AnimationCurveJsonConverter {

/// Without keys, the curve is 1 throughout.
Curve ReadJson(const Json& json);
Json WriteJson(const Curve& curve);

} // namespace pitfold::AnimationCurveJsonConverter
