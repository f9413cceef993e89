/*
 * Works out eases from one formula per family. Eased settles the ends first, then splits the
 * enum's number into family and side, and gets the out and in-out sides by mirroring EasedIn. A
 * new family therefore needs a case there, and the same place in both enums.
 */
#include "engine/anim/Ease.h"

#include "core/math/Math.h"

namespace pitfold {
namespace {

/// After `Linear`, the eases come in threes, in this order.
enum class Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Elastic, Back, Bounce };
enum class Side { In, Out, InOut };

constexpr float UsualPeriod = 0.3f;
/// Each half of an in-out ease is squeezed, so it needs more of these to look the same.
constexpr float InOutPeriodFactor = 1.5f;
constexpr float InOutOvershootFactor = 1.525f;

float BounceOut(float t) {
    constexpr float Steepness = 7.5625f;
    constexpr float Span = 2.75f;
    auto arc = [t](float middle, float lowest) {
        // Each arc is a parabola that meets the next at 1: at 1 / 2.75 both the first and the
        // second give 1.
        return Steepness * (t - middle / Span) * (t - middle / Span) + lowest;
    };
    if (t < 1 / Span) return arc(0, 0);
    if (t < 2 / Span) return arc(1.5f, 0.75f);
    if (t < 2.5f / Span) return arc(2.25f, 0.9375f);
    return arc(2.625f, 0.984375f);
}

float ElasticIn(float t, float amplitude, float period) {
    // Below 1 the arcsine would have no answer. The phase it gives makes the curve end at exactly
    // the target.
    amplitude = std::max(amplitude, 1.0f);
    float phase = std::asin(1 / amplitude);
    return -amplitude * std::exp2(10 * (t - 1)) * std::sin((t - 1) * 2 * Math::Pi / period - phase);
}

float EasedIn(Family family, float t, float overshoot, float period) {
    switch (family) {
    case Family::Sine: return 1 - std::cos(t * Math::Pi / 2);
    case Family::Quad: return t * t;
    case Family::Cubic: return t * t * t;
    case Family::Quart: return t * t * t * t;
    case Family::Quint: return t * t * t * t * t;
    case Family::Expo: return std::exp2(10 * (t - 1));
    case Family::Circ: return 1 - std::sqrt(1 - t * t);
    case Family::Elastic: return ElasticIn(t, overshoot, period);
    case Family::Back: return t * t * ((overshoot + 1) * t - overshoot);
    case Family::Bounce: return 1 - BounceOut(1 - t);
    }
    return t;
}

} // namespace

float Eased(Ease ease, float t, float overshoot, float period) {
    // Catches a NaN too. Expo by itself would give about 0.001 at 0.
    if (!(t > 0)) return 0;
    if (t >= 1) return 1;
    if (ease <= Ease::Linear) return t;

    // OutBack is 26: 25 / 3 is 8, which is Back, and 25 % 3 is 1, which is Out.
    auto family = Family((int(ease) - 1) / 3);
    auto side = Side((int(ease) - 1) % 3);
    if (period <= 0) period = side == Side::InOut ? UsualPeriod * InOutPeriodFactor : UsualPeriod;
    if (side == Side::In) return EasedIn(family, t, overshoot, period);
    if (side == Side::Out) return 1 - EasedIn(family, 1 - t, overshoot, period);

    if (family == Family::Back) overshoot *= InOutOvershootFactor;
    // InOutQuad gives 0.125 at 0.25 and, through the mirrored half below, 0.875 at 0.75.
    if (t < 0.5f) return EasedIn(family, 2 * t, overshoot, period) / 2;
    return 1 - EasedIn(family, 2 - 2 * t, overshoot, period) / 2;
}

} // namespace pitfold
