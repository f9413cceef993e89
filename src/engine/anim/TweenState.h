#pragma once

#include "engine/anim/Tween.h"

namespace pitfold::detail {

/// What a `Tween` handle points at: the clock, the loops and the callbacks. Subclasses say what moves.
class TweenState {
public:
    TweenState(Owner target, float seconds);
    virtual ~TweenState() = default;

    /// Runs the delay down, then plays; ends the tween when it gets to its end.
    void Advance(float seconds);
    /// Shows the tween as it is at that time, in either direction, with the callbacks that lie ahead.
    void GoTo(double time);
    /// Back to the start values, without a callback.
    void Rewind();
    void Complete();
    virtual void Kill();
    /// Lets go of all that the callbacks hold. Not while one of them may be running.
    virtual void Release();
    /// See `Tween::From`.
    virtual void Reverse() {}

    bool HasLiveTargets() const { return target.IsAlive() && secondTarget.IsAlive(); }
    bool IsEndless() const { return loops < 0; }
    double TotalDuration() const { return IsEndless() ? double(INFINITY) : double(duration) * loops; }
    Task<> Ended();

    Owner target;
    Owner secondTarget;
    std::string id;
    float duration;
    float delay = 0;
    float timeScale = 1;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<float(float)> ease;
    Action onStart;
    Action onUpdate;
    Action onLoop;
    Action onComplete;
    Action onKill;

    /// Counts up over all tweens.
    uint64_t launchOrder = 0;
    double elapsed = 0;
    float delayWaited = 0;
    bool relative = false;
    bool unscaled = false;
    bool keepAfterCompletion = false;
    bool paused = false;
    bool nested = false;
    bool begun = false;
    bool complete = false;
    bool killed = false;

protected:
    /// Reads the start value.
    virtual void Begin() {}
    /// `progress` is eased, and goes on past 1 in incremental loops.
    virtual void Apply(float progress) = 0;
    virtual void RewindPass() { Apply(0); }

private:
    void Show(int64_t pass, double timeInPass);
    void Call(Action callback) const;
    void PlayTo(double time);
    void ReleaseWaiters();

    int64_t _pass = 0;
    std::optional<CompletionSource<>> _ended;
};

/// Plays its children, each from its own start time.
class SequenceState final : public TweenState {
public:
    explicit SequenceState(Owner target);

    void Insert(float start, std::shared_ptr<TweenState> child);
    void Shift(float seconds);
    void Kill() override;
    void Release() override;

    float lastAppendedAt = 0;

private:
    struct Entry {
        float start;
        std::shared_ptr<TweenState> child;

        float End() const { return start + float(child->TotalDuration()); }
    };

    void Apply(float progress) override;
    void RewindPass() override;

    std::vector<Entry> _entries;
    float _position = 0;
};

} // namespace pitfold::detail
