/*
 * Runs a looping routine from enable to disable that waits, shakes the node and then raises the
 * event.
 */
#include "game/ui/widgets/props/Jiggle.h"

#include "core/math/Random.h"
#include "engine/anim/Tween.h"

namespace pitfold {

REGISTER_TYPE(Jiggle);

void Jiggle::Describe(Fields& fields) {
    fields("_amount", Amount);
    fields("_time", _time);
    fields("_pauseMin", _pauseMin);
    fields("_pauseMax", _pauseMax);
    fields("OnJiggle", OnJiggle);
}

Routine Jiggle::Run() {
    constexpr float FirstPauseMin = 1;
    constexpr float FirstPauseMax = 5;
    // Drawn once per run, so the gap stays the same until the next enable.
    const float pause = _first ? Random::Range(FirstPauseMin, FirstPauseMax) : Random::Range(_pauseMin, _pauseMax);
    while (true) {
        co_await WaitSeconds(_time + pause);
        _first = false;
        // The wait comes first, so skipping here cannot spin within one frame.
        if (Amount <= 0) continue;
        Tween::ShakePosition(GetNode(), _time, Vec3(Amount));
        OnJiggle.Invoke(*this);
    }
}

} // namespace pitfold
