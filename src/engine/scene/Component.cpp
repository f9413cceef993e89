/*
 * Keeps track of what a component has running and passes changes of its state on to the
 * `SceneGraph`. Routines and delayed calls are listed by handle in `PendingCalls`, which is made
 * on first use and swept of ended entries whenever a new one is about to be added. The base
 * versions of the tick and pose callbacks do no work of their own: reaching one tells the graph to
 * skip this component for that callback.
 */
#include "engine/scene/Component.h"

#include "engine/scene/SceneGraph.h"

namespace pitfold {

/// Apart from the component, since most never start anything.
struct Component::PendingCalls {
    struct Invocation {
        std::string name;
        RoutineHandle handle;
    };

    static PendingCalls& Of(Component& component) {
        if (!component._calls) component._calls = std::make_unique<PendingCalls>();
        PendingCalls& calls = *component._calls;
        std::erase_if(calls.routines, [](const RoutineHandle& routine) { return !routine; });
        std::erase_if(calls.invocations, [](const Invocation& invocation) { return !invocation.handle; });
        return calls;
    }

    std::vector<RoutineHandle> routines;
    std::vector<Invocation> invocations;
};

/// Stands for one stretch between `OnEnable` and `OnDisable`; its end ends everything that it owns.
struct Component::EnabledSpan final : Object {};

Component::Component() = default;

Component::~Component() = default;

Owner Component::WhileEnabled() {
    if (!_running) return static_cast<const Object*>(nullptr);
    // Made on the first request in a stretch and shared by later ones, until `EndEnabledSpan`
    // destroys it.
    if (!_enabledSpan) _enabledSpan = std::make_unique<EnabledSpan>();
    return _enabledSpan.get();
}

void Component::EndEnabledSpan() {
    _enabledSpan.reset();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled) return;
    _enabled = enabled;
    // Without a node, or before creation, only the flag changes.
    if (_node && _created) SceneGraph::Get().RefreshRunning(*this);
}

void Component::SetTicking(bool ticking) {
    _ticking = ticking;
    SceneGraph::Get().ListTicks(*this);
}

void Component::Remove() {
    SceneGraph::Get().DestroyLater(*this);
}

void Component::RemoveAfter(float seconds) {
    if (seconds > 0)
        CallAfter(this, seconds, [this] { Remove(); });
    else
        Remove();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (!IsActive() || _destroyed) return {};
    // Listed before its first step, which may already deactivate the node.
    routine.Handle().StopWith(*this);
    PendingCalls::Of(*this).routines.push_back(routine.Handle());
    return std::move(routine).Start();
}

void Component::StopAllRoutines() {
    if (!_calls) return;
    // The list is emptied before the first stop, so nothing that a stopping routine starts or
    // lists can disturb this loop.
    for (const RoutineHandle& routine : std::exchange(_calls->routines, {}))
        routine.Stop();
}

void Component::Invoke(std::string name, float delay, Action callback) {
    // A name is no key: two calls under one name are both listed, and `CancelInvoke` stops both.
    PendingCalls::Of(*this).invocations.push_back({std::move(name), CallAfter(this, delay, std::move(callback))});
}

void Component::InvokeRepeating(std::string name, float firstDelay, float period, Action callback) {
    PendingCalls::Of(*this).invocations.push_back(
        {std::move(name), CallRepeating(this, firstDelay, period, std::move(callback))});
}

void Component::CancelInvoke(std::string_view name) {
    if (!_calls) return;
    // Walks a copy, so a change to the list during `Stop` cannot invalidate the loop. Entries are
    // not erased here; that waits for the next `PendingCalls::Of`.
    for (const PendingCalls::Invocation& invocation : std::vector(_calls->invocations))
        if (name.empty() || invocation.name == name) invocation.handle.Stop();
}

bool Component::IsInvoking(std::string_view name) const {
    return _calls && std::ranges::any_of(_calls->invocations, [&](const PendingCalls::Invocation& invocation) {
               // An ended call may still be listed, so the name alone proves nothing.
               return invocation.name == name && invocation.handle;
           });
}

void Component::OnPoseChanged() {
    SceneGraph::SkipPoseChanges(*this);
}

void Component::FixedUpdate() {
    SceneGraph::SkipTick(*this, SceneGraph::Tick::Fixed);
}

void Component::Update() {
    SceneGraph::SkipTick(*this, SceneGraph::Tick::Update);
}

void Component::LateUpdate() {
    SceneGraph::SkipTick(*this, SceneGraph::Tick::Late);
}

} // namespace pitfold
