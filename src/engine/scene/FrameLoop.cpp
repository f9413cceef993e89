#include "engine/scene/FrameLoop.h"

#include "core/Log.h"
#include "core/async/Scheduler.h"
#include "core/async/Workers.h"
#include "engine/scene/SceneGraph.h"

namespace pitfold {
namespace {

using Hooks = std::multimap<std::pair<FramePhase, int>, void (*)()>;

Hooks& TheHooks() {
    static Hooks& hooks = *new Hooks;
    return hooks;
}

void RunHooks(FramePhase phase) {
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
    // Results come first: in virtual time the clock stands still until all background work has finished, that which
    // the deliveries begin included.
    Scheduler::DeliverResults();
    Scheduler::AdvanceVirtualTime(seconds);
    Time::BeginFrame(seconds);
    RunHooks(FramePhase::Input);

    graph.RunStarts();
    while (Time::BeginFixedStep()) {
        graph.RunTicks(SceneGraph::Tick::Fixed);
        RunHooks(FramePhase::Physics);
        Scheduler::ResumeFixedStepWaits();
        Time::EndFixedStep();
    }
    // The simulation's passes are over for this frame, and the drawing may want the cores.
    ParallelRest();
    RunHooks(FramePhase::Interpolation);

    graph.RunTicks(SceneGraph::Tick::Update);
    Scheduler::ResumeFrameWaits();
    RunHooks(FramePhase::Animation);
    graph.RunTicks(SceneGraph::Tick::Late);
    RunHooks(FramePhase::Cameras);
    RunHooks(FramePhase::Layout);
    RunHooks(FramePhase::Audio);

    if (draw) draw();
    Scheduler::ResumeEndOfFrameWaits();
    graph.DestroyDoomed();
}

void RestWhile(std::function<bool()> still) {
    StillPredicate() = std::move(still);
}

bool IsStill() {
    const std::function<bool()>& still = StillPredicate();
    return still && still();
}

void SetPaused(bool paused) {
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
    SetPaused(true);
    application.quitting = true;
    SceneGraph::Get().NotifyQuit();
    Quitting.Raise();
}

bool IsQuitting() {
    return application.quitting;
}

void HoldQuit(Task<> task) {
    std::erase_if(application.quitHolds, [](const Task<>& hold) { return hold.IsDone(); });
    application.quitHolds.push_back(std::move(task));
}

bool IsQuitHeld() {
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
    Scheduler::Shutdown();
    application = {};
    Time::SetInBackground(false);
    Time::ResetFrameClocks();
}

} // namespace FrameLoop
} // namespace pitfold
