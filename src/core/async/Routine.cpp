/*
 * Starts, stops and watches stoppable coroutines by passing each call to one shared coroutine
 * object, which a handle holds weakly and a `Routine` strongly.
 */
#include "core/async/Routine.h"

namespace pitfold {

bool RoutineHandle::IsRunning() const {
    const auto coroutine = _coroutine.lock();
    return coroutine && !coroutine->IsFinished();
}

void RoutineHandle::Stop() const {
    if (const auto coroutine = _coroutine.lock()) coroutine->Abandon();
}

Task<> RoutineHandle::Ended() const {
    const auto coroutine = _coroutine.lock();
    if (!coroutine) return Task<>::Completed();
    CompletionSource<> ended;
    // The captured copy keeps the source from being dropped, and so cancelled, before the routine
    // ends.
    coroutine->State()->OnFinished([ended] { ended.SetResult(); });
    return ended.GetTask();
}

Routine::~Routine() {
    if (_coroutine) _coroutine->Abandon();
}

RoutineHandle Routine::Start() && {
    // Moved out, so the destructor has nothing left to abandon.
    const auto coroutine = std::move(_coroutine);
    if (coroutine) coroutine->Resume();
    return RoutineHandle(coroutine);
}

detail::TaskAwaiter<void> Routine::operator co_await() {
    _coroutine->Resume();
    return {std::static_pointer_cast<detail::ValueState<void>>(_coroutine->State())};
}

} // namespace pitfold
