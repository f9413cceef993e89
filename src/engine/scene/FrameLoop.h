#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"

namespace pitfold {

/// The places in a frame where the engine's own systems run, in order.
enum class FramePhase {
    Input,
    /// In each fixed step, after the components' `FixedUpdate`.
    Physics,
    /// Once, after the last fixed step and before `Update`.
    Interpolation,
    /// After `Update` and the routines: tweens, animators, particles.
    Animation,
    /// After `LateUpdate`.
    Cameras,
    Layout,
    Audio,
    /// Not part of a frame: in `FrameLoop::Shutdown`, once the scenes are gone.
    Shutdown,
};

/// Joins a system to the frame: `const FrameHook hook(FramePhase::Physics, Step);` at namespace scope in its .cpp.
/// Within a phase a lower `order` runs first.
struct FrameHook {
    FrameHook(FramePhase phase, void (*run)(), int order = 0);
};

namespace FrameLoop {

/// One frame: finished background work, input, fixed steps, update, routines, animation, late update, layout, `draw`
/// (if given), end-of-frame waits, destruction. In virtual time it also moves the real clock on.
void Step(double seconds, const Action& draw = {});

/// These tell the components, then raise the events below.
void SetPaused(bool paused);
void SetFocused(bool focused);
bool IsPaused();
/// Pause, then quit. The host keeps stepping for a moment while `IsQuitHeld`, and then calls `Shutdown`.
void BeginQuit();
bool IsQuitting();
/// Keeps the process alive until `task` ends, or until the host runs out of patience.
void HoldQuit(Task<> task);
bool IsQuitHeld();
/// Asks the host to close, as the window's close button does.
void RequestQuit();
bool IsQuitRequested();

/// Destroys every scene, drops all pending work and leaves the engine as new.
void Shutdown();

/// A frame that takes longer than this on the clock is logged with the part of it that took longest.
inline constexpr double LongFrameMs = 250;
/// What the last frame took on the clock, and the part of it that took longest (`LongestPart` names it as the log
/// does, "drawing" or "updates", say).
struct FrameTiming {
    double Milliseconds = 0;
    const char* LongestPart = "";
    double LongestMs = 0;
};
FrameTiming LastFrame();

/// The game says by `still` when nothing in it moves unless the player acts, as in a paused level; while it does and
/// the picture stands still, the window's loop may run the frames as slowly as a minimised one's (`FramePace`).
/// Until it is given, never.
void RestWhile(std::function<bool()> still);
bool IsStill();

extern Event<bool> PauseChanged;
extern Event<bool> FocusChanged;
extern Event<> Quitting;

} // namespace FrameLoop
} // namespace pitfold
