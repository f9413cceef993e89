/*
 * Runs a frame as a fixed sequence of scheduler work, component ticks and engine hooks, and keeps
 * the application's paused, focused and quitting state. Systems register hooks by phase, and
 * `Step` calls each phase at its place between the graph's passes. A `FrameClock` made at the
 * start of the step charges each stretch of time to a part, and its result stays in `lastFrame`.
 * State setters store the new value first, then tell the components, then raise the event.
 */
#include "engine/scene/FrameLoop.h"

#include <chrono>

#include "core/Log.h"
#include "core/async/Scheduler.h"
#include "core/async/Workers.h"
#include "engine/scene/SceneGraph.h"

namespace pitfold {
namespace {

using Hooks = std::multimap<std::pair<FramePhase, int>, void (*)()>;

Hooks& TheHooks() {
    // Made on first use and never destroyed, so a hook at namespace scope in another .cpp can
    // register whatever the order of static initialisation.
    static Hooks& hooks = *new Hooks;
    return hooks;
}

void RunHooks(FramePhase phase) {
    // The map is sorted by phase, then by order, so hooks of one phase come out with the lowest
    // order first; equal ones run in the order they were registered.
    for (const auto& [place, run] : TheHooks())
        if (place.first == phase) Log::Guarded(run, "In the engine");
}

struct ApplicationState {
    bool paused = false;
    bool focused = true;
    bool quitting = false;
    bool quitRequested = false;
    std::vector<Task<>> quitHolds;
};
ApplicationState application;

/// The parts of a frame that its timing tells apart, by the names that the log gives them.
enum class Part {
    Results,
    Input,
    Starts,
    FixedUpdates,
    Physics,
    Updates,
    Routines,
    Animation,
    Layout,
    Audio,
    Drawing,
    Destruction,
    Count
};
constexpr const char* PartNames[] = {"finished background work",
                                     "input",
                                     "starts",
                                     "fixed updates",
                                     "physics",
                                     "updates",
                                     "routines and waits",
                                     "animation",
                                     "cameras and layout",
                                     "sound",
                                     "drawing",
                                     "destruction"};
// Catches a missing name, but not a wrong order: the names are looked up by the enum's value.
static_assert(std::size(PartNames) == size_t(Part::Count));

/// Adds up the time of each part of one frame on the steady clock, which goes on in virtual time too.
class FrameClock {
public:
    // Charges the time since the previous lap to `part`, so it is called after the work it
    // measures. Parts add up: two fixed steps with 2 ms and 3 ms of physics give 5 ms.
    void Lap(Part part) {
        const auto now = std::chrono::steady_clock::now();
        _spent[size_t(part)] += now - std::exchange(_mark, now);
    }
    FrameLoop::FrameTiming Timing() const {
        // On a tie the earlier part wins. The total runs to the last lap, not to this call.
        const auto longest = std::ranges::max_element(_spent);
        return {.Milliseconds = Milliseconds(_mark - _start),
                .LongestPart = PartNames[longest - _spent.begin()],
                .LongestMs = Milliseconds(*longest)};
    }

private:
    using Duration = std::chrono::steady_clock::duration;
    static double Milliseconds(Duration span) { return std::chrono::duration<double, std::milli>(span).count(); }

    std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
    // Must stay declared after `_start`, from which it is initialised.
    std::chrono::steady_clock::time_point _mark = _start;
    std::array<Duration, size_t(Part::Count)> _spent{};
};

FrameLoop::FrameTiming lastFrame;

/// Set once, at the start, so it outlives `Shutdown`.
std::function<bool()>& StillPredicate() {
    static std::function<bool()>& still = *new std::function<bool()>;
    return still;
}

} // namespace

FrameHook::FrameHook(FramePhase phase, void (*run)(), int order) {
    TheHooks().emplace(std::pair(phase, order), run);
}

namespace FrameLoop {

Event<bool> PauseChanged;
Event<bool> FocusChanged;
Event<> Quitting;

void Step(double seconds, const Action& draw) {
    SceneGraph& graph = SceneGraph::Get();
    FrameClock clock;
    // Results come first: in virtual time the clock stands still until all background work has finished, that which
    // the deliveries begin included.
    Scheduler::DeliverResults();
    clock.Lap(Part::Results);
    Scheduler::AdvanceVirtualTime(seconds);
    Time::BeginFrame(seconds);
    RunHooks(FramePhase::Input);
    clock.Lap(Part::Input);

    graph.RunStarts();
    clock.Lap(Part::Starts);
    // May run no times or several in one frame.
    while (Time::BeginFixedStep()) {
        graph.RunTicks(SceneGraph::Tick::Fixed);
        clock.Lap(Part::FixedUpdates);
        RunHooks(FramePhase::Physics);
        clock.Lap(Part::Physics);
        // After physics, so a routine that waits for a fixed step resumes with that step's results
        // in place.
        Scheduler::ResumeFixedStepWaits();
        Time::EndFixedStep();
        clock.Lap(Part::Routines);
    }
    // The simulation's passes are over for this frame, and the drawing may want the cores.
    ParallelRest();
    RunHooks(FramePhase::Interpolation);
    clock.Lap(Part::Physics);

    graph.RunTicks(SceneGraph::Tick::Update);
    clock.Lap(Part::Updates);
    Scheduler::ResumeFrameWaits();
    clock.Lap(Part::Routines);
    RunHooks(FramePhase::Animation);
    clock.Lap(Part::Animation);
    graph.RunTicks(SceneGraph::Tick::Late);
    clock.Lap(Part::Updates);
    RunHooks(FramePhase::Cameras);
    RunHooks(FramePhase::Layout);
    clock.Lap(Part::Layout);
    RunHooks(FramePhase::Audio);
    clock.Lap(Part::Audio);

    if (draw) draw();
    clock.Lap(Part::Drawing);
    Scheduler::ResumeEndOfFrameWaits();
    clock.Lap(Part::Routines);
    // Comes last, so what was doomed during the frame is still there for the drawing and the
    // end-of-frame waits.
    graph.DestroyDoomed();
    clock.Lap(Part::Destruction);
    lastFrame = clock.Timing();
    // A frame of 300 ms with 180 in drawing is logged; one of exactly 250 is not.
    if (lastFrame.Milliseconds > LongFrameMs)
        Log::Info("A frame took {:.0f} ms, {:.0f} of them in {}", lastFrame.Milliseconds, lastFrame.LongestMs,
                  lastFrame.LongestPart);
}

FrameTiming LastFrame() {
    return lastFrame;
}

void RestWhile(std::function<bool()> still) {
    StillPredicate() = std::move(still);
}

bool IsStill() {
    const std::function<bool()>& still = StillPredicate();
    // Calling an empty `std::function` would throw, hence the test first.
    return still && still();
}

void SetPaused(bool paused) {
    // The new value is in place before anyone is told, so a callback that asks `IsPaused` gets it,
    // and one that sets the same value again returns here.
    if (std::exchange(application.paused, paused) == paused) return;
    Time::SetInBackground(paused);
    SceneGraph::Get().NotifyPause(paused);
    PauseChanged.Raise(paused);
}

void SetFocused(bool focused) {
    if (std::exchange(application.focused, focused) == focused) return;
    SceneGraph::Get().NotifyFocus(focused);
    FocusChanged.Raise(focused);
}

bool IsPaused() {
    return application.paused;
}

void BeginQuit() {
    if (application.quitting) return;
    // Comes before `quitting` is set, so callbacks for the pause still see `IsQuitting` as false.
    // If the application is paused already, they are not called again.
    SetPaused(true);
    application.quitting = true;
    SceneGraph::Get().NotifyQuit();
    Quitting.Raise();
}

bool IsQuitting() {
    return application.quitting;
}

void HoldQuit(Task<> task) {
    // Finished holds are dropped here, so the list does not grow with every task ever held.
    std::erase_if(application.quitHolds, [](const Task<>& hold) { return hold.IsDone(); });
    application.quitHolds.push_back(std::move(task));
}

bool IsQuitHeld() {
    // With no holds `all_of` is true, so the quit is not held.
    return !std::ranges::all_of(application.quitHolds, &Task<>::IsDone);
}

void RequestQuit() {
    application.quitRequested = true;
}

bool IsQuitRequested() {
    return application.quitRequested;
}

void Shutdown() {
    // Pending work goes first, so that nothing takes the end of the scenes for a reason to carry on.
    Scheduler::Shutdown();
    SceneGraph::Get().DestroyEverything();
    RunHooks(FramePhase::Shutdown);
    // A second time, for whatever the scenes' destruction or the shutdown hooks have scheduled
    // since the first.
    Scheduler::Shutdown();
    application = {};
    // The state above was reset without `SetPaused`, which raises no event but also leaves the
    // clock to be told here.
    Time::SetInBackground(false);
    Time::ResetFrameClocks();
}

} // namespace FrameLoop
} // namespace pitfold
