/*
 * Creates the tweens, finds them by target and advances them each frame. `tweens` keeps them alive
 * in launch order while `byTarget` lists them by what they act on, and the two have to be kept in
 * step. `AdvanceAll` kills tweens whose targets are gone and advances those that are neither
 * paused nor complete. Only after that pass are killed tweens, and those now inside a sequence,
 * taken off the list. A `Tween` is a handle to shared state, so its setters are const and return a
 * handle for chaining.
 */
#include "engine/anim/Tween.h"

#include "core/time/Time.h"
#include "engine/anim/Curve.h"
#include "engine/anim/TweenState.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold {
namespace {

using detail::SequenceState;
using detail::TweenState;

/// Up to four numbers, from what they are at the start to given ones.
class ValueState final : public TweenState {
public:
    ValueState(Owner target, float seconds, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to)
        : TweenState(target, seconds), _get(std::move(get)), _set(std::move(set)), _to(to) {}

    void Reverse() override {
        // Once the ends are known it is too late to swap them, so this has no effect then, nor
        // when called twice.
        if (_endsKnown || !HasLiveTargets()) return;
        Begin();
        // Runs from the given value to the present one: with 5 now and 2 given, it starts at 2 and
        // ends at 5. `Begin` has already applied `relative`, so that has to be set before
        // reversing.
        std::swap(_from, _to);
        // Written at once, so that the old value is not shown until the first step.
        _set(_from);
    }

    // Letting go of the functions frees what they captured, even while a handle still holds the
    // state.
    void Release() override {
        TweenState::Release();
        _get = nullptr;
        _set = nullptr;
    }

private:
    void Begin() override {
        // The ends are read once. Later calls keep them, so a tween that runs again starts from
        // the same value.
        if (std::exchange(_endsKnown, true)) return;
        _from = _get();
        if (relative) _to += _from;
    }

    // Ends exactly on the target. Progress outside 0..1 goes past the ends, which overshooting
    // eases rely on.
    void Apply(float progress) override { _set(progress == 1 ? _to : _from + (_to - _from) * progress); }

    std::function<Vec4()> _get;
    std::function<void(Vec4)> _set;
    Vec4 _from;
    Vec4 _to;
    bool _endsKnown = false;
};

// Leaves the value to the caller, who works it out from the progress alone.
class ProgressState final : public TweenState {
public:
    ProgressState(Owner target, float seconds, std::function<void(float)> apply, Action begin)
        : TweenState(target, seconds), _apply(std::move(apply)), _begin(std::move(begin)) {}

    void Reverse() override {
        if (_reversed || !HasLiveTargets()) return;
        _reversed = true;
        // `Begin` has to come first, since the function applied may need the start that it
        // records. Applying 0 then shows the far end, because progress is now mirrored.
        Begin();
        Apply(0);
    }

    void Release() override {
        TweenState::Release();
        _apply = nullptr;
    }

private:
    void Begin() override {
        // Emptied before the call, so the callback runs once however often the tween begins.
        if (Action begin = std::exchange(_begin, nullptr)) begin();
    }

    void Apply(float progress) override {
        // There is no function for a plain wait made by `After`, nor once the tween is released.
        if (_apply) _apply(_reversed ? 1 - progress : progress);
    }

    std::function<void(float)> _apply;
    Action _begin;
    bool _reversed = false;
};

// Shares ownership with the handles: a tween runs on when its handle is thrown away, and a handle
// can still question one that has ended.
std::vector<std::shared_ptr<TweenState>> tweens;

/// What `tweens` holds for each target, in the same order: killing the tweens of a target, as every swallowed item
/// does, need not look at the hundreds of others.
class TargetIndex {
public:
    void Add(Owner target, TweenState& tween) {
        // Tweens without a target are not listed, and are reached only by handle, by id or all at
        // once.
        if (target.Handle().IsEmpty()) return;
        std::vector<TweenState*>& ofTarget = _tweens[target.Handle()];
        // `Tween::Target` can add an older tween after newer ones, so the place is searched for to
        // keep the launch order.
        ofTarget.insert(std::ranges::upper_bound(ofTarget, tween.launchOrder, {}, &TweenState::launchOrder), &tween);
    }

    void Remove(Owner target, const TweenState& tween) {
        const auto found = _tweens.find(target.Handle());
        if (found == _tweens.end()) return;
        std::erase(found->second, &tween);
        if (found->second.empty()) _tweens.erase(found);
    }

    void Launch(TweenState& tween) {
        tween.launchOrder = _launched++;
        Add(tween.target, tween);
    }

    void Drop(const TweenState& tween) {
        Remove(tween.target, tween);
        if (tween.secondTarget != tween.target) Remove(tween.secondTarget, tween);
    }

    /// A copy, since a visit may start or end tweens.
    std::vector<TweenState*> Of(Owner target) const {
        const auto found = _tweens.find(target.Handle());
        return found == _tweens.end() ? std::vector<TweenState*>() : found->second;
    }

    void Clear() { _tweens.clear(); }

private:
    std::unordered_map<ObjectId, std::vector<TweenState*>> _tweens;
    uint64_t _launched = 0;
};
TargetIndex byTarget;

template <class State, class... Args>
std::shared_ptr<TweenState> Launch(Args&&... arguments) {
    const std::shared_ptr<TweenState>& tween =
        tweens.emplace_back(std::make_shared<State>(std::forward<Args>(arguments)...));
    byTarget.Launch(*tween);
    return tween;
}

/// Tweens that `visit` starts are not visited.
template <class Visit>
void ForEachRunning(Visit visit) {
    // Goes by index because a visit may add tweens and so move the vector's storage. The count
    // taken at the start leaves out the new ones, and the second check covers a list that has
    // shrunk.
    for (size_t i = 0, count = tweens.size(); i < count && i < tweens.size(); ++i) {
        TweenState& tween = *tweens[i];
        if (!tween.killed && !tween.nested) visit(tween);
    }
}

template <class Visit>
void ForEachOf(Owner target, Visit visit) {
    if (target.Handle().IsEmpty()) return;
    // An earlier visit may have killed a tween of the copied list, put it into a sequence or given
    // it another target, so each one is checked again.
    for (TweenState* tween : byTarget.Of(target))
        if (!tween->killed && !tween->nested && (tween->target == target || tween->secondTarget == target))
            visit(*tween);
}

void End(TweenState& tween, bool complete) {
    if (complete) tween.Complete();
    tween.Kill();
}

void DropEnded() {
    // Stable, so that the tweens that go on keep their launch order.
    auto ended =
        std::ranges::stable_partition(tweens, [](const auto& tween) { return !tween->killed && !tween->nested; });
    // Taken off the list before being released: freeing captured objects can run code that starts
    // or ends tweens, and by then the list is whole again.
    std::vector dropped(ended.begin(), ended.end());
    tweens.erase(ended.begin(), ended.end());
    for (const auto& tween : dropped) {
        // A nested tween only leaves this list. Its sequence runs it from now on, and `Insert` has
        // already taken it out of the index.
        if (tween->nested) continue;
        byTarget.Drop(*tween);
        tween->Release();
    }
}

void AdvanceAll() {
    ForEachRunning([](TweenState& tween) {
        // Killed before it can advance, so its functions are not called for a target that is gone.
        if (!tween.HasLiveTargets())
            tween.Kill();
        else if (!tween.paused && !tween.complete)
            tween.Advance(tween.unscaled ? Time::UnscaledDelta() : Time::Delta());
    });
    DropEnded();
}

void DropAll() {
    byTarget.Clear();
    // The list is emptied first, so whatever a release sets off does not find the old tweens.
    for (const auto& tween : std::exchange(tweens, {})) {
        tween->killed = true;
        tween->Release();
    }
}

const FrameHook advanceHook(FramePhase::Animation, AdvanceAll, -10);
const FrameHook shutdownHook(FramePhase::Shutdown, DropAll);

SequenceState* AsSequence(const std::shared_ptr<TweenState>& state) {
    // Adding to an empty handle or an ended sequence quietly does nothing, while adding to another
    // kind of tween throws.
    if (!state || state->killed) return nullptr;
    auto* sequence = dynamic_cast<SequenceState*>(state.get());
    if (!sequence) throw std::logic_error("Only a sequence can be added to.");
    return sequence;
}

} // namespace

Tween Tween::Channels(Owner target, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to, float seconds) {
    return Tween(Launch<ValueState>(target, seconds, std::move(get), std::move(set), to));
}

Tween Tween::Progress(Owner target, float seconds, std::function<void(float)> apply, Action begin) {
    return Tween(Launch<ProgressState>(target, seconds, std::move(apply), std::move(begin)));
}

Tween Tween::After(Owner target, float seconds, Action callback) {
    // With nothing to apply, the tween is only a timer for its completion.
    return Progress(target, seconds, nullptr).OnComplete(std::move(callback));
}

Tween Tween::Sequence(Owner target) {
    return Tween(Launch<SequenceState>(target));
}

Tween Tween::Append(Tween tween) const {
    SequenceState* sequence = AsSequence(_state);
    if (!sequence) return *this;
    // Moves the join point to the present end: in a sequence of 3 seconds, this tween and those
    // joined after it start at 3.
    sequence->lastAppendedAt = sequence->duration;
    return Join(std::move(tween));
}

Tween Tween::Join(Tween tween) const {
    SequenceState* sequence = AsSequence(_state);
    return sequence ? Insert(sequence->lastAppendedAt, std::move(tween)) : *this;
}

Tween Tween::Insert(float atSeconds, Tween tween) const {
    SequenceState* sequence = AsSequence(_state);
    // A tween can be in one sequence at most, and a sequence cannot hold itself.
    bool isFree = tween._state && !tween._state->killed && !tween._state->nested && tween._state != _state;
    if (!sequence || !isFree) return *this;
    // In a sequence, a tween is no longer found by its targets.
    byTarget.Drop(*tween._state);
    sequence->Insert(atSeconds, std::move(tween._state));
    return *this;
}

Tween Tween::AppendInterval(float seconds) const {
    if (SequenceState* sequence = AsSequence(_state)) {
        // The join point is the start of the gap. After 3 seconds and an interval of 2, `Join`
        // starts at 3 and `Append` at 5.
        sequence->lastAppendedAt = sequence->duration;
        if (seconds > 0) sequence->duration += seconds;
    }
    return *this;
}

Tween Tween::PrependInterval(float seconds) const {
    if (SequenceState* sequence = AsSequence(_state); sequence && seconds > 0) sequence->Shift(seconds);
    return *this;
}

Tween Tween::AppendCallback(Action callback) const {
    // The callback is the completion of a tween without length, tied to the sequence's own target.
    return AsSequence(_state) ? Append(After(_state->target, 0, std::move(callback))) : *this;
}

Tween Tween::InsertCallback(float atSeconds, Action callback) const {
    return AsSequence(_state) ? Insert(atSeconds, After(_state->target, 0, std::move(callback))) : *this;
}

template <class Member, class Setting>
Tween Tween::With(Member member, Setting value) const {
    // Settings on a killed tween are dropped, so a released state does not take hold of new
    // callbacks.
    if (_state && !_state->killed) (*_state).*member = std::move(value);
    return *this;
}

Tween Tween::Ease(pitfold::Ease ease, float overshoot, float period) const {
    return With(&TweenState::ease, [=](float t) { return Eased(ease, t, overshoot, period); });
}

Tween Tween::Ease(const Curve& curve) const {
    if (curve.IsEmpty()) return *this;
    // Stretches progress over the curve's own time: for a curve that ends at 2, halfway reads it
    // at 1.
    return With(&TweenState::ease, [curve](float t) { return curve.Evaluate(t * curve.EndTime()); });
}

Tween Tween::Delay(float seconds) const {
    return With(&TweenState::delay, seconds > 0 ? seconds : 0);
}
Tween Tween::Relative() const {
    return With(&TweenState::relative, true);
}
Tween Tween::Unscaled(bool unscaled) const {
    return With(&TweenState::unscaled, unscaled);
}
Tween Tween::TimeScale(float scale) const {
    return With(&TweenState::timeScale, scale > 0 ? scale : 0);
}
Tween Tween::Id(std::string id) const {
    return With(&TweenState::id, std::move(id));
}
Tween Tween::Target(Owner target) const {
    if (!_state || _state->killed) return *this;
    // A tween in a sequence is no longer found by its targets.
    const bool indexed = !_state->nested;
    // There is one second target, so a new one replaces the old. If the old one equals the main
    // target, their shared entry has to stay.
    if (indexed && _state->secondTarget != _state->target) byTarget.Remove(_state->secondTarget, *_state);
    _state->secondTarget = target;
    if (indexed && target != _state->target) byTarget.Add(target, *_state);
    return *this;
}
Tween Tween::KeepAfterCompletion() const {
    return With(&TweenState::keepAfterCompletion, true);
}
Tween Tween::OnStart(Action callback) const {
    return With(&TweenState::onStart, std::move(callback));
}
Tween Tween::OnUpdate(Action callback) const {
    return With(&TweenState::onUpdate, std::move(callback));
}
Tween Tween::OnLoop(Action callback) const {
    return With(&TweenState::onLoop, std::move(callback));
}
Tween Tween::OnComplete(Action callback) const {
    return With(&TweenState::onComplete, std::move(callback));
}
Tween Tween::OnKill(Action callback) const {
    return With(&TweenState::onKill, std::move(callback));
}
Tween Tween::Pause() const {
    return With(&TweenState::paused, true);
}
Tween Tween::Play() const {
    return With(&TweenState::paused, false);
}

Tween Tween::Loops(int count, LoopType type) const {
    return With(&TweenState::loops, count == 0 ? 1 : count).With(&TweenState::loopType, type);
}

Tween Tween::From() const {
    if (IsActive()) _state->Reverse();
    return *this;
}

void Tween::Restart() const {
    // The timing of a nested tween belongs to its sequence, so its handle cannot restart it. The
    // same goes for completing and killing.
    if (!IsActive() || _state->nested) return;
    // Makes the delay count from the beginning again.
    _state->delayWaited = 0;
    _state->paused = false;
    _state->Rewind();
}

// A callback may overwrite this very handle, so these two work on a copy.
void Tween::Complete() const {
    if (auto state = _state; state && !state->nested) state->Complete();
}

void Tween::Kill(bool complete) const {
    if (auto state = _state; state && !state->nested) End(*state, complete);
}

bool Tween::IsActive() const {
    return _state && !_state->killed && _state->HasLiveTargets();
}
bool Tween::IsPlaying() const {
    return IsActive() && !_state->paused && !_state->complete;
}
bool Tween::IsComplete() const {
    return _state && _state->complete;
}
float Tween::Duration() const {
    return _state ? float(_state->TotalDuration()) : 0;
}
float Tween::Elapsed() const {
    return _state ? float(_state->elapsed) : 0;
}
float Tween::ElapsedFraction() const {
    // A tween without length has no fraction to work out, so it is 0 until complete and 1 after.
    return Duration() > 0 ? Elapsed() / Duration() : float(IsComplete());
}
Task<> Tween::Ended() const {
    return _state ? _state->Ended() : Task<>();
}

void Tween::Kill(Owner target, bool complete) {
    ForEachOf(target, [=](TweenState& tween) { End(tween, complete); });
}

void Tween::Complete(Owner target) {
    ForEachOf(target, [](TweenState& tween) { tween.Complete(); });
}

void Tween::Pause(Owner target) {
    ForEachOf(target, [](TweenState& tween) { tween.paused = true; });
}

void Tween::Play(Owner target) {
    ForEachOf(target, [](TweenState& tween) { tween.paused = false; });
}

bool Tween::IsTweening(Owner target) {
    bool found = false;
    // A paused tween still counts, since it has not finished.
    ForEachOf(target, [&](TweenState& tween) { found |= !tween.complete; });
    return found;
}

bool Tween::IsSettling(Owner target) {
    bool found = false;
    // Leaves out endless tweens, so that waiting for a target to settle is not held up by an idle
    // loop.
    ForEachOf(target, [&](TweenState& tween) { found |= !tween.complete && !tween.IsEndless(); });
    return found;
}

void Tween::KillId(std::string_view id, bool complete) {
    ForEachRunning([&](TweenState& tween) {
        // An empty id matches nothing. Otherwise it would match all the tweens that were never
        // given one.
        if (!id.empty() && tween.id == id) End(tween, complete);
    });
}

void Tween::CompleteId(std::string_view id) {
    ForEachRunning([&](TweenState& tween) {
        if (!id.empty() && tween.id == id) tween.Complete();
    });
}

void Tween::KillAll(bool complete) {
    // This only marks them as killed; they leave the list in the next `DropEnded`.
    ForEachRunning([=](TweenState& tween) { End(tween, complete); });
}

int Tween::LiveCount() {
    int count = 0;
    // Adds 1 for each tween whose targets are alive, paused and completed ones included. A
    // sequence counts once, without the tweens in it.
    ForEachRunning([&](TweenState& tween) { count += tween.HasLiveTargets(); });
    return count;
}

} // namespace pitfold
