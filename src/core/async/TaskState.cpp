/*
 * Keeps the outcome of each task and drives the coroutine frames that produce it. `Await` on a
 * pending state registers a continuation that calls `Resume`; when a frame ends or is abandoned,
 * its own state finishes and resumes its waiters inside that call. The frame's promise shares
 * ownership of the `Coroutine`, so a suspended one stays alive until its frame is destroyed.
 */
#include "core/async/TaskState.h"

#include "core/Log.h"
#include "core/async/Workers.h"

namespace pitfold::detail {
namespace {

std::vector<Coroutine*>& LiveCoroutines() {
    // Never deleted, so that frames destroyed during static destruction still find it.
    static auto& live = *new std::vector<Coroutine*>;
    return live;
}

bool abandoningAll = false;

bool IsCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const TaskCancelled&) {
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace

TaskState::~TaskState() {
    if (_error && !_errorSeen) Log::Exception(_error, "A task failed");
}

bool TaskState::Succeed() {
    return Finish(TaskStatus::Succeeded);
}

bool TaskState::Fail(std::exception_ptr error) {
    if (!IsPending()) return false;
    if (!error || IsCancellation(error)) return Cancel();
    _error = std::move(error);
    return Finish(TaskStatus::Failed);
}

bool TaskState::Cancel() {
    return Finish(TaskStatus::Cancelled);
}

bool TaskState::Finish(TaskStatus status) {
    if (!IsPending()) return false;
    _status = status;
    // The status is set and the list taken out first, so a continuation added by one of these runs
    // at once and cannot disturb the loop.
    for (const auto& continuation : std::exchange(_continuations, {}))
        continuation();
    return true;
}

void TaskState::OnFinished(std::function<void()> continuation) {
    if (IsPending())
        _continuations.push_back(std::move(continuation));
    else
        continuation();
}

void TaskState::ThrowUnlessSucceeded() {
    switch (_status) {
    case TaskStatus::Succeeded: return;
    case TaskStatus::Failed: std::rethrow_exception(TakeError());
    case TaskStatus::Cancelled: throw TaskCancelled();
    case TaskStatus::Pending: throw std::logic_error("The task has not ended yet.");
    }
}

std::exception_ptr TaskState::TakeError() {
    if (_error) _errorSeen = true;
    return _error;
}

std::shared_ptr<Coroutine> Coroutine::Create(std::shared_ptr<TaskState> state) {
    auto coroutine = std::make_shared<Coroutine>();
    coroutine->_state = std::move(state);
    return coroutine;
}

void Coroutine::TieTo(const Object& owner) {
    _owner = owner.Handle();
    owner.Attach(weak_from_this());
}

void Coroutine::TieTo(const Service& owner) {
    // Inside its constructor, or outside a shared_ptr, a service cannot be held, and is an object like any other.
    _keptAlive = owner.weak_from_this().lock();
    if (!_keptAlive) TieTo(static_cast<const Object&>(owner));
}

void Coroutine::Begin(std::coroutine_handle<> frame, bool running) {
    _frame = frame;
    _running = running;
    _liveIndex = LiveCoroutines().size();
    LiveCoroutines().push_back(this);
}

void Coroutine::Resume() {
    // While all are being abandoned, a cancelled state must not wake its waiters; they stay
    // suspended and are abandoned in turn.
    if (!_frame || _running || abandoningAll) return;
    if (!_owner.IsEmpty() && !_owner.IsAlive()) return Abandon();
    _running = true;
    _frame.resume();
}

void Coroutine::Abandon() {
    if (!_frame) return;
    _abandoned = true;
    if (_running) return;
    // The frame's promise may hold the last reference, and members are still needed after it goes.
    const auto self = shared_from_this();
    DestroyFrame();
    _state->Cancel();
    _keptAlive.reset();
}

bool Coroutine::Await(TaskState& awaited) {
    const bool mustStop = _abandoned || (!_owner.IsEmpty() && !_owner.IsAlive());
    if (!mustStop && !awaited.IsPending()) return false;
    // Cleared before `Abandon`, which would otherwise only set its flag. The true returned below
    // keeps the caller from going on in a frame that may be gone.
    _running = false;
    if (mustStop)
        Abandon();
    else
        awaited.OnFinished([weak = weak_from_this()] {
            if (const auto self = weak.lock()) self->Resume();
        });
    return true;
}

void Coroutine::End(std::exception_ptr error) {
    const auto self = shared_from_this();
    _running = false;
    DestroyFrame();
    if (error)
        _state->Fail(std::move(error));
    else
        _state->Succeed();
    _keptAlive.reset();
}

void Coroutine::DestroyFrame() {
    std::vector<Coroutine*>& live = LiveCoroutines();
    // Fills the gap with the last entry: of five, removing index 1 moves index 4 there. This
    // precedes `destroy`, as the destructors of locals may end other coroutines and change the
    // list.
    live.back()->_liveIndex = _liveIndex;
    live[_liveIndex] = live.back();
    live.pop_back();
    std::exchange(_frame, nullptr).destroy();
}

int Coroutine::LiveCount() {
    return int(LiveCoroutines().size());
}

void Coroutine::AbandonAll() {
    abandoningAll = true;
    std::vector<Coroutine*>& live = LiveCoroutines();
    for (;;) {
        // Running ones are skipped because `Abandon` would leave them in the list and the loop
        // would never end. The search starts afresh since each removal reorders the list.
        auto suspended = std::find_if(live.rbegin(), live.rend(), [](Coroutine* each) { return !each->_running; });
        if (suspended == live.rend()) break;
        (*suspended)->Abandon();
    }
    abandoningAll = false;
}

std::shared_ptr<void> CancelWhenDropped(std::shared_ptr<TaskState> state) {
    // Not at once: the last copy usually goes inside some destructor, which is no place to resume waiters.
    return {nullptr, [state = std::move(state)](void*) {
                if (state->IsPending()) PostToMain([state] { state->Cancel(); });
            }};
}

} // namespace pitfold::detail
