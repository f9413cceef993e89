#include "drive/driver/Frames.h"

#include "drive/driver/Watchdog.h"
#include "engine/render/Display.h"
#include "engine/scene/FrameLoop.h"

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

int Draw(int count) {
    int drawn = 0;
    for (int frame = 0; frame < count; ++frame) {
        FrameLoop::Step(Seconds, [&] { drawn += Display::DrawFrame().Kept ? 0 : 1; });
        Watchdog::Check();
    }
    return drawn;
}

bool RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    for (int framesLeft = Math::RoundToInt(maxSeconds / Seconds); !condition(); --framesLeft) {
        if (framesLeft <= 0) return false;
        Run();
    }
    return true;
}

} // namespace pitfold::Frames
