#include "drive/driver/Hands.h"

#include "core/async/Scheduler.h"
#include "drive/driver/Frames.h"
#include "drive/driver/GameProbe.h"
#include "engine/input/Input.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiInspector.h"
#include "game/ui/screens/HomeSequence.h"

namespace pitfold::Hands {
namespace {

/// Longer than any screen's entrance.
constexpr double MostSecondsToTakePresses = 2;
/// Longer than home's longest animation of its own, a treasure hunt's step paid in coins.
constexpr double MostSecondsOfHomeSequences = 15;

} // namespace

void Tap(Vec2 position) {
    Input::Inject::Tap(position);
    Frames::Run(3);
}

void TapButton(std::string_view name) {
    // A player waits, without thinking, for a screen that has just come to let its buttons act. Should it never, the
    // press goes all the same, as it would from a player.
    Frames::RunUntil(
        [&] {
            const auto button = UiInspector::FindButton(name);
            return !button || !button->IsReachable() || GameProbe::TakesPresses(button->Owner);
        },
        MostSecondsToTakePresses);
    // Nor does a player press a badge of home while home plays its own animations over them; they wait for the end.
    Frames::RunUntil(
        [&] {
            const auto button = UiInspector::FindButton(name);
            return !button || button->IsReachable() || !HomeSequence::IsAnyRunning();
        },
        MostSecondsOfHomeSequences);
    const auto button = UiInspector::FindButton(name);
    if (!button) throw std::runtime_error(fmt::format("No button \"{}\" shows.", name));
    if (!button->IsReachable())
        throw std::runtime_error(
            fmt::format("A press on \"{}\" would go to {}.", name, button->Hit ? button->Hit->Path() : "nothing"));
    Tap(button->Center);
}

void Swipe(Vec2 from, Vec2 to) {
    constexpr int Steps = 10;
    Input::Inject::PointerDown(from);
    Frames::Run();
    for (int step = 1; step <= Steps; ++step) {
        Input::Inject::PointerMove(Math::Lerp(from, to, float(step) / Steps));
        Frames::Run();
    }
    Input::Inject::PointerUp(to);
    Frames::Run(2);
}

void GoAway(double seconds) {
    constexpr double SecondsToSave = 0.5;
    FrameLoop::SetFocused(false);
    FrameLoop::SetPaused(true);
    // As in a minimised window, game time stands still while saves and requests go on.
    double left = seconds;
    for (; left > 0 && seconds - left < SecondsToSave; left -= Frames::Seconds) {
        Scheduler::AdvanceVirtualTime(std::min(left, Frames::Seconds));
        FrameLoop::Step(0);
    }
    Scheduler::AdvanceVirtualTime(left);
    FrameLoop::SetPaused(false);
    FrameLoop::SetFocused(true);
    Frames::Run();
}

} // namespace pitfold::Hands
