/*
 * Turns waits for frames, seconds, conditions and fixed steps into task states that the
 * scheduler's resume calls complete. Waits for game time alone go into a heap, those with a
 * condition or a real-time deadline into a list polled each frame, and fixed steps and frame ends
 * have plain lists. A list shares each state with its task, and a count of one marks a timed or
 * conditional wait as abandoned. Resuming runs coroutine code at once, which may begin new waits,
 * so each pass first takes its entries out of the shared lists.
 */
#include "core/async/Wait.h"

#include "core/Log.h"
#include "core/async/Scheduler.h"
#include "core/async/SchedulerParts.h"
#include "core/time/Time.h"

namespace pitfold {
namespace {

/// Sixty frames of a sixtieth must make a second, whatever the rounding.
constexpr double TimeSlack = 1e-5;
constexpr double Never = std::numeric_limits<double>::infinity();

struct FrameWait {
    std::shared_ptr<detail::TaskState> state;
    // Keeps a wait from coming due in the frame in which it began, however short it is.
    int64_t startFrame = Time::FrameCount();
    double dueInGameTime = Never;
    double dueInRealTime = Never;
    /// With one, `state` is a `ValueState<bool>`.
    std::function<bool()> condition;
    /// Waits that are due in the same frame resume in the order in which they began.
    uint64_t order = 0;
};

/// For a heap with the soonest on top.
bool IsLaterInGameTime(const FrameWait& one, const FrameWait& other) {
    return one.dueInGameTime > other.dueInGameTime;
}

/// Held by its list alone, a wait has lost its coroutine, and its condition may point into that frame.
bool IsAbandonedOrOver(const FrameWait& wait) {
    return wait.state.use_count() == 1 || !wait.state->IsPending();
}

using States = std::vector<std::shared_ptr<detail::TaskState>>;

struct Waits {
    std::vector<FrameWait> frame;
    /// Waits for game time alone, a heap: there are thousands of them in a busy level, and few are due in a frame.
    std::vector<FrameWait> forGameTime;
    /// Abandoned waits stay in the heap until they are due; sweeping them out whenever it has doubled since the last
    /// sweep keeps them from piling up.
    static constexpr size_t FirstSweepAt = 64;
    size_t sweepAt = FirstSweepAt;
    uint64_t begun = 0;
    States fixedStep;
    States endOfFrame;

    void Add(FrameWait wait) {
        wait.order = begun++;
        if (wait.condition || wait.dueInRealTime != Never)
            frame.push_back(std::move(wait));
        else
            WaitForGameTime(std::move(wait));
    }

    void WaitForGameTime(FrameWait wait) {
        forGameTime.push_back(std::move(wait));
        std::ranges::push_heap(forGameTime, IsLaterInGameTime);
    }

    void SweepGameTime() {
        if (forGameTime.size() < sweepAt) return;
        std::erase_if(forGameTime, IsAbandonedOrOver);
        std::ranges::make_heap(forGameTime, IsLaterInGameTime);
        // With 50 waits left the next sweep comes at 100, with 10 left at 64.
        sweepAt = std::max(FirstSweepAt, 2 * forGameTime.size());
    }

    /// In the order in which they began.
    std::vector<FrameWait> TakeDueInGameTime(double gameTime) {
        std::vector<FrameWait> due;
        while (!forGameTime.empty() && gameTime >= forGameTime.front().dueInGameTime) {
            std::ranges::pop_heap(forGameTime, IsLaterInGameTime);
            due.push_back(std::move(forGameTime.back()));
            forGameTime.pop_back();
        }
        // The heap gives them up by due time, which may differ from the order in which they began.
        std::ranges::sort(due, {}, &FrameWait::order);
        return due;
    }
};

Waits& TheWaits() {
    static Waits& waits = *new Waits;
    return waits;
}

void CancelWith(const CancellationToken& token, const std::shared_ptr<detail::TaskState>& state) {
    if (!token.CanBeCancelled()) return;
    // Held weakly, since a strong reference would keep the count above one and hide an abandoned
    // wait from the sweep.
    const SubscriptionId id = token.Register(Forever, [weak = std::weak_ptr(state)] {
        if (const auto pending = weak.lock()) pending->Cancel();
    });
    state->OnFinished([token, id] { token.Unregister(id); });
}

Task<> AddTimedWait(double dueInGameTime, double dueInRealTime, const CancellationToken& token) {
    auto state = std::make_shared<detail::ValueState<void>>();
    TheWaits().Add({.state = state, .dueInGameTime = dueInGameTime, .dueInRealTime = dueInRealTime});
    CancelWith(token, state);
    return Task<>(std::move(state));
}

Task<> AddTo(States& states) {
    auto state = std::make_shared<detail::ValueState<void>>();
    states.push_back(state);
    return Task<>(std::move(state));
}

void ResumeAll(States& states) {
    // The list is taken out first, so a wait begun by a resumed coroutine stays for the next call.
    for (const auto& state : std::exchange(states, {}))
        state->Succeed();
}

void Poll(FrameWait& wait, bool timeIsUp) {
    bool holds = false;
    try {
        holds = wait.condition();
    } catch (...) {
        wait.state->Fail(std::current_exception());
        return;
    }
    // The condition is asked even when time is up, so one that holds in the last frame still gives
    // true.
    if (!holds && !timeIsUp) return;
    // Stored first, because `Succeed` runs the waiters, and they read it.
    static_cast<detail::ValueState<bool>&>(*wait.state).value = holds;
    wait.state->Succeed();
}

/// NaN and negative waits count as zero.
double After(double now, double seconds) {
    return seconds > 0 ? now + seconds : now;
}

Routine Repeat(Owner owner, double firstDelay, std::optional<double> period, Action callback) {
    co_await WaitSeconds(firstDelay);
    while (owner.IsAlive()) {
        Log::Guarded(callback, "In a delayed call");
        if (!period) break;
        // Counted from the call just made, not from a planned time: with a period of 3, a call
        // that came at 1.2 is followed by one at about 4.2. A period of zero gives one call a
        // frame.
        co_await WaitSeconds(*period);
    }
}

RoutineHandle StartFor(Owner owner, Routine routine) {
    const RoutineHandle handle = std::move(routine).Start();
    // Stops the routine along with its owner, even in the middle of a wait; the check in `Repeat`
    // alone would notice only after waking.
    if (Object* object = owner.Handle().Resolve()) handle.StopWith(*object);
    return handle;
}

} // namespace

Task<> NextFrame() {
    // Minus infinity is due at any time, so the wait sits on top of the heap and only its start
    // frame holds it back.
    return AddTimedWait(-Never, Never, {});
}

Task<> NextFixedStep() {
    return AddTo(TheWaits().fixedStep);
}

Task<> EndOfFrame() {
    return AddTo(TheWaits().endOfFrame);
}

Task<> WaitSeconds(double seconds, CancellationToken token) {
    return AddTimedWait(After(Time::Now(), seconds), Never, token);
}

Task<> WaitRealSeconds(double seconds, CancellationToken token) {
    return AddTimedWait(Never, After(Time::Real(), seconds), token);
}

Task<> Delay(int64_t milliseconds, CancellationToken token) {
    return WaitRealSeconds(double(milliseconds) / 1000, std::move(token));
}

WaitUntil::WaitUntil(std::function<bool()> condition, std::optional<double> timeoutSeconds, CancellationToken token)
    : _condition(std::move(condition)), _timeoutSeconds(timeoutSeconds), _token(std::move(token)) {}

detail::TaskAwaiter<bool> WaitUntil::operator co_await() {
    // Answers without waiting for a frame, and an exception goes straight to the awaiting
    // coroutine.
    if (_condition()) return Task<bool>::Completed(true).operator co_await();
    auto state = std::make_shared<detail::ValueState<bool>>();
    TheWaits().Add({.state = state,
                    .dueInRealTime = After(Time::Real(), _timeoutSeconds.value_or(Never)),
                    .condition = std::move(_condition)});
    CancelWith(_token, state);
    return {std::move(state)};
}

RoutineHandle CallAfter(Owner owner, double seconds, Action callback) {
    return StartFor(owner, Repeat(owner, seconds, std::nullopt, std::move(callback)));
}

RoutineHandle CallRepeating(Owner owner, double firstDelay, double period, Action callback) {
    return StartFor(owner, Repeat(owner, firstDelay, period, std::move(callback)));
}

void Scheduler::ResumeFrameWaits() {
    const int64_t frame = Time::FrameCount();
    const double gameTime = Time::Now() + TimeSlack;
    const double realTime = Time::Real() + TimeSlack;

    /// True once the wait is over.
    const auto settle = [&](FrameWait& wait) {
        // Asked again here, since a wait resumed earlier in this pass may have ended or abandoned
        // this one.
        if (IsAbandonedOrOver(wait)) return true;
        if (wait.startFrame == frame) return false;
        const bool timeIsUp = gameTime >= wait.dueInGameTime || realTime >= wait.dueInRealTime;
        if (wait.condition)
            Poll(wait, timeIsUp);
        else if (timeIsUp)
            wait.state->Succeed();
        return !wait.state->IsPending();
    };

    // Those that begin while these resume are left for the next frame.
    TheWaits().SweepGameTime();
    std::vector<FrameWait> due = TheWaits().TakeDueInGameTime(gameTime);
    std::vector<FrameWait> waits = std::exchange(TheWaits().frame, {});
    std::vector<FrameWait> kept;
    for (size_t inDue = 0, inWaits = 0; inDue < due.size() || inWaits < waits.size();) {
        // Merges two lists sorted by `order`: with 2 and 5 due and 3 and 4 in the frame list, they
        // settle as 2, 3, 4, 5.
        const bool fromDue = inWaits == waits.size() || (inDue < due.size() && due[inDue].order < waits[inWaits].order);
        FrameWait& wait = fromDue ? due[inDue++] : waits[inWaits++];
        if (settle(wait)) continue;
        // Goes back without `Add`, which would give it a new place in the order.
        if (fromDue)
            TheWaits().WaitForGameTime(std::move(wait));
        else
            kept.push_back(std::move(wait));
    }
    // Waits begun during this pass have higher numbers than the kept ones, so appending them keeps
    // the list sorted for the next merge.
    std::ranges::move(TheWaits().frame, std::back_inserter(kept));
    TheWaits().frame = std::move(kept);
}

void Scheduler::ResumeFixedStepWaits() {
    ResumeAll(TheWaits().fixedStep);
}

void Scheduler::ResumeEndOfFrameWaits() {
    ResumeAll(TheWaits().endOfFrame);
}

void Scheduler::Shutdown() {
    WaitForWorkers();
    // Destroying frames may still post calls, such as the cancellation of a dropped completion
    // source, so this comes before the results are dropped.
    detail::Coroutine::AbandonAll();
    (void)std::exchange(TheWaits(), {});
    detail::DropResults();
}

} // namespace pitfold
