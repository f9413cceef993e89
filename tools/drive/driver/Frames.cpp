/*
 * Steps the game by a fixed `Seconds` for each frame and lets the watchdog check after every step,
 * so durations become frame counts.
 */
#include "drive/driver/Frames.h"

#include "drive/driver/Watchdog.h"
#include "engine/render/Display.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/FramePace.h"

namespace pitfold::Frames {

void Run(int count) {
    for (int frame = 0; frame < count; ++frame) {
        FrameLoop::Step(Seconds);
        Watchdog::Check();
    }
}

void RunFor(double seconds) {
    Run(Math::RoundToInt(seconds / Seconds));
}

Drawn Draw(int count) {
    Drawn drawn;
    FramePace pace;
    for (int frame = 0; frame < count; ++frame) {
        FrameLoop::Step(Seconds, [&] {
            // A kept frame does not count as drawn, but the pace still hears of it.
            const bool kept = Display::DrawFrame().Kept;
            drawn.Frames += kept ? 0 : 1;
            pace.Count(kept, FrameLoop::IsStill());
        });
        drawn.Rested += pace.Rests() ? 1 : 0;
        Watchdog::Check();
    }
    return drawn;
}

bool RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    // The condition is tested before the first frame and again after the last: a budget of two
    // frames gives three tests.
    for (int framesLeft = Math::RoundToInt(maxSeconds / Seconds); !condition(); --framesLeft) {
        if (framesLeft <= 0) return false;
        Run();
    }
    return true;
}

} // namespace pitfold::Frames
