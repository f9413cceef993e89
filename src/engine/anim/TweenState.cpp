/*
 * Moves a tween's clock and turns it into eased progress. Advance uses up the delay and passes the
 * rest to GoTo, which works out the pass, shows it through Apply and calls back. A sequence is
 * itself such a tween: its Apply sets its children's clocks by GoTo, so they run on the sequence's
 * time. A callback may kill the tween, hence the repeated checks of killed.
 */
#include "engine/anim/TweenState.h"

namespace pitfold::detail {
namespace {

/// Frame times are floats, so that thirty of them may add up to a hair under half a second.
constexpr double TimeTolerance = 1e-6;

} // namespace

TweenState::TweenState(Owner target, float seconds)
    : target(target),
      duration(std::isfinite(seconds) && seconds > 0 ? seconds : 0),
      ease([](float t) { return Eased(Ease::OutQuad, t); }) {}

void TweenState::Advance(float seconds) {
    seconds *= timeScale;
    if (delayWaited < delay) {
        delayWaited += seconds;
        if (delayWaited < delay) return;
        // Time beyond the delay counts as play: with a delay of 0.1, 0.08 waited and a step of
        // 0.05, the tween starts 0.03 in.
        seconds = delayWaited - delay;
    }
    PlayTo(elapsed + seconds);
}

void TweenState::Complete() {
    if (killed || complete || IsEndless()) return;
    if (!HasLiveTargets()) return Kill();
    delayWaited = delay;
    PlayTo(TotalDuration());
}

void TweenState::PlayTo(double time) {
    // Only here does reaching the end kill. A sequence's children go through GoTo instead and stay
    // alive, so a later pass can play them again.
    GoTo(time);
    if (!complete) return;
    if (keepAfterCompletion)
        ReleaseWaiters();
    else
        Kill();
}

void TweenState::GoTo(double time) {
    if (!HasLiveTargets()) Kill();
    if (killed) return;

    bool atEnd = time + TimeTolerance >= TotalDuration();
    elapsed = atEnd ? TotalDuration() : std::max(time, 0.0);
    try {
        // Set before the callback, so a nested call cannot start the tween twice. What onStart
        // changes is in place before Begin reads the start value.
        if (!std::exchange(begun, true)) {
            Call(onStart);
            if (killed) return;
            Begin();
        }
        int64_t pass = atEnd ? loops - 1 : duration > 0 ? int64_t(elapsed / duration) : 0;
        // A step from 0.9 to 1.2 with a duration of 1 first shows pass 0 at its very end, then
        // pass 1 at 0.2. A step over several passes calls onLoop once.
        if (pass > _pass) {
            Show(std::exchange(_pass, pass), duration);
            Call(onLoop);
            if (killed) return;
            if (loopType != LoopType::Yoyo) RewindPass();
        }
        _pass = pass;
        Show(pass, atEnd ? duration : elapsed - double(pass) * duration);
    } catch (...) {
        Log::Exception(std::current_exception(), "in a tween");
        Kill();
    }

    // Set before the callbacks, so they see the tween as complete. The old value keeps a second
    // GoTo at the end from repeating onComplete.
    bool wasComplete = std::exchange(complete, atEnd && !killed);
    if (killed) return;
    Call(onUpdate);
    if (!atEnd || wasComplete) return;
    Call(onLoop);
    Call(onComplete);
}

void TweenState::Show(int64_t pass, double timeInPass) {
    float t = duration > 0 ? float(timeInPass / duration) : 1;
    if (loopType == LoopType::Yoyo && pass % 2 == 1) t = 1 - t;
    Apply(ease(t) + (loopType == LoopType::Incremental ? float(pass) : 0));
}

void TweenState::Rewind() {
    if (killed) return;
    elapsed = 0;
    _pass = 0;
    complete = false;
    if (begun && HasLiveTargets()) RewindPass();
}

void TweenState::Kill() {
    if (std::exchange(killed, true)) return;
    Call(onKill);
    ReleaseWaiters();
}

void TweenState::Release() {
    onStart = onUpdate = onLoop = onComplete = onKill = nullptr;
}

// Taken by value, so a callback may replace its own member while it runs.
void TweenState::Call(Action callback) const {
    if (callback && HasLiveTargets()) Log::Guarded(callback, "in a tween's callback");
}

Task<> TweenState::Ended() {
    if (killed || (complete && keepAfterCompletion)) return {};
    if (!_ended) _ended.emplace();
    return _ended->GetTask();
}

void TweenState::ReleaseWaiters() {
    if (auto ended = std::exchange(_ended, std::nullopt)) ended->SetResult();
}

SequenceState::SequenceState(Owner target) : TweenState(target, 0) {
    ease = [](float t) { return t; };
}

void SequenceState::Insert(float start, std::shared_ptr<TweenState> child) {
    child->nested = true;
    if (child->IsEndless()) child->loops = 1;
    // The child's delay becomes part of its start, as GoTo doesn't wait for it. Braces evaluate
    // from left to right, so it is read before child is moved from.
    Entry entry{std::max(start, 0.0f) + child->delay, std::move(child)};
    duration = std::max(duration, entry.End());
    _entries.insert(std::ranges::upper_bound(_entries, entry.start, {}, &Entry::start), std::move(entry));
}

void SequenceState::Shift(float seconds) {
    for (Entry& entry : _entries)
        entry.start += seconds;
    duration += seconds;
    lastAppendedAt += seconds;
}

void SequenceState::Apply(float progress) {
    // Keeps the place within the pass: 2.5 becomes 0.5, but 2 becomes 1, the end of a pass and not
    // its start.
    if (loopType == LoopType::Incremental && progress > 1) progress -= std::ceil(progress) - 1;
    float position = Math::Clamp01(progress) * duration;
    bool forward = position >= std::exchange(_position, position);

    // By index and by copy, since a callback may add to the sequence.
    for (size_t i = 0; i < _entries.size() && !killed && HasLiveTargets(); ++i) {
        // Going back, the last child is visited first, so where two children move one value the
        // earlier one writes last.
        Entry entry = _entries[forward ? i : _entries.size() - 1 - i];
        TweenState& child = *entry.child;
        bool passed = position >= entry.End();
        if (position < entry.start) {
            if (child.elapsed > 0 || child.complete) child.Rewind();
        } else if (!passed || !child.complete) {
            child.GoTo(passed ? child.TotalDuration() : position - entry.start);
        }
    }
}

void SequenceState::RewindPass() {
    _position = 0;
    for (auto entry = _entries.rbegin(); entry != _entries.rend(); ++entry)
        entry->child->Rewind();
}

void SequenceState::Kill() {
    if (killed) return;
    TweenState::Kill();
    for (const Entry& entry : std::vector(_entries)) {
        // What a child calls back may have captured the sequence's target.
        if (!HasLiveTargets()) entry.child->onKill = nullptr;
        entry.child->Kill();
    }
}

void SequenceState::Release() {
    TweenState::Release();
    for (const Entry& entry : std::exchange(_entries, {}))
        entry.child->Release();
}

} // namespace pitfold::detail
