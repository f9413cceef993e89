#pragma once

#include "core/async/Task.h"
#include "core/math/Math.h"
#include "core/object/Event.h"
#include "engine/anim/Ease.h"

namespace pitfold {

class Curve;
class Node;

namespace detail {
class TweenState;
}

enum class LoopType { Restart, Yoyo, Incremental };
ENUM_NAMES(LoopType, Restart, Yoyo, Incremental)
/// `Shortest` turns each angle the short way round; `Beyond360` goes to the angles as given; `Add` turns by them about
/// the node's own axes.
enum class RotateMode { Shortest, Beyond360, Add };
enum class PathType { Linear, CatmullRom };

/// A handle to a running animation of one value, or to a sequence of them. Copies share it; an empty or ended handle
/// tests false, and every call on it does nothing.
///
///     co_await Tween::Scale(icon, 1.0f, 0.3f).Ease(Ease::OutBack).Delay(0.1f);
///
/// A tween plays from the next animation pass on, reads its start value when its delay is over, and eases `OutQuad`.
/// It ends with its target, without calling back, so callbacks may capture the target; guard any other object.
/// Awaiting it resumes normally however it ends.
class Tween {
public:
    static constexpr int Endless = -1;

    Tween() = default;

    /// Any value: `Tween::Value(this, 0.0f, 1.0f, 0.3f, [this](float v) { ... })`. `T` is a float, a vector, a colour
    /// or an int.
    template <class T>
    static Tween Value(Owner target, T from, std::type_identity_t<T> to, float seconds,
                       std::type_identity_t<std::function<void(T)>> set) {
        return To<T>(target, [from] { return from; }, std::move(set), to, seconds);
    }
    /// The same, from whatever `get` gives when the tween starts.
    template <class T>
    static Tween To(Owner target, std::type_identity_t<std::function<T()>> get,
                    std::type_identity_t<std::function<void(T)>> set, T to, float seconds) {
        return Channels(
            target, [get = std::move(get)] { return Pack(get()); },
            [set = std::move(set)](Vec4 value) { set(Unpack<T>(value)); }, Pack(to), seconds);
    }
    /// Calls `apply` with the eased progress, from 0 to 1, and `begin` once before that.
    static Tween Progress(Owner target, float seconds, std::function<void(float)> apply, Action begin = {});
    /// A tween that only waits, and then calls back.
    static Tween After(Owner target, float seconds, Action callback);

    /// The target of all these is the node.
    static Tween Move(Ref<Node> node, Vec3 to, float seconds);
    static Tween MoveX(Ref<Node> node, float to, float seconds);
    static Tween MoveY(Ref<Node> node, float to, float seconds);
    static Tween MoveZ(Ref<Node> node, float to, float seconds);
    static Tween LocalMove(Ref<Node> node, Vec3 to, float seconds);
    static Tween LocalMoveX(Ref<Node> node, float to, float seconds);
    static Tween LocalMoveY(Ref<Node> node, float to, float seconds);
    static Tween LocalMoveZ(Ref<Node> node, float to, float seconds);
    static Tween Scale(Ref<Node> node, Vec3 to, float seconds);
    static Tween Scale(Ref<Node> node, float to, float seconds) { return Scale(node, Vec3(to), seconds); }
    static Tween ScaleX(Ref<Node> node, float to, float seconds);
    static Tween ScaleY(Ref<Node> node, float to, float seconds);
    static Tween ScaleZ(Ref<Node> node, float to, float seconds);
    static Tween Rotate(Ref<Node> node, Vec3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(Ref<Node> node, Vec3 degrees, float seconds, RotateMode mode = RotateMode::Shortest);
    static Tween Rotate(Ref<Node> node, Quat to, float seconds);
    static Tween LocalRotate(Ref<Node> node, Quat to, float seconds);
    /// Arcs `power` high on the way; these ease `Linear`.
    static Tween Jump(Ref<Node> node, Vec3 to, float power, int jumps, float seconds);
    static Tween LocalJump(Ref<Node> node, Vec3 to, float power, int jumps, float seconds);
    /// From where the node is, through `points`, at an even speed.
    static Tween Path(Ref<Node> node, std::vector<Vec3> points, float seconds, PathType type = PathType::Linear);
    static Tween LocalPath(Ref<Node> node, std::vector<Vec3> points, float seconds, PathType type = PathType::Linear);

    /// Out by `punch` and back, swinging `vibrato` times a second; `elasticity` (0..1) is how far it swings past rest.
    static Tween PunchScale(Ref<Node> node, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
    static Tween PunchPosition(Ref<Node> node, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
    static Tween PunchRotation(Ref<Node> node, Vec3 punch, float seconds, int vibrato = 10, float elasticity = 1);
    /// Jerks to and fro about the local value; `randomness` is how many degrees a jerk may be off straight back.
    static Tween ShakePosition(Ref<Node> node, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90,
                               bool fadeOut = true);
    static Tween ShakeRotation(Ref<Node> node, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90,
                               bool fadeOut = true);
    static Tween ShakeScale(Ref<Node> node, float seconds, Vec3 strength, int vibrato = 10, float randomness = 90,
                            bool fadeOut = true);

    /// An empty sequence. What is added to it no longer plays, or can be killed, on its own.
    static Tween Sequence(Owner target);
    Tween Append(Tween tween) const;
    /// Starts together with what was last appended.
    Tween Join(Tween tween) const;
    Tween Insert(float atSeconds, Tween tween) const;
    Tween AppendInterval(float seconds) const;
    Tween PrependInterval(float seconds) const;
    Tween AppendCallback(Action callback) const;
    Tween InsertCallback(float atSeconds, Action callback) const;

    Tween Ease(pitfold::Ease ease, float overshoot = DefaultOvershoot, float period = 0) const;
    Tween Ease(const Curve& curve) const;
    Tween Delay(float seconds) const;
    /// The end value is an offset from the start value.
    Tween Relative() const;
    /// Runs backwards: jumps to the given value now, and goes to the present one.
    Tween From() const;
    /// `count` is the number of passes in all, or `Endless`.
    Tween Loops(int count, LoopType type = LoopType::Restart) const;
    /// Ignores `Time::Scale`.
    Tween Unscaled(bool unscaled = true) const;
    Tween TimeScale(float scale) const;
    Tween Id(std::string id) const;
    /// Another object for `Kill(target)` and `Complete(target)`; the tween ends with either.
    Tween Target(Owner target) const;
    /// Stays after completing, for `Restart`.
    Tween KeepAfterCompletion() const;

    /// Each replaces the callback set before it.
    Tween OnStart(Action callback) const;
    Tween OnUpdate(Action callback) const;
    Tween OnLoop(Action callback) const;
    Tween OnComplete(Action callback) const;
    /// Also called after completing.
    Tween OnKill(Action callback) const;

    Tween Pause() const;
    Tween Play() const;
    void Restart() const;
    /// Jumps to the end and calls back, now. An endless tween has no end, and goes on.
    void Complete() const;
    void Kill(bool complete = false) const;

    /// Neither killed nor over.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    bool IsComplete() const;
    /// Of all passes, without the delay.
    float Duration() const;
    float Elapsed() const;
    /// `Elapsed` as a fraction of `Duration`, not eased.
    float ElapsedFraction() const;

    Task<> Ended() const;
    detail::TaskAwaiter<void> operator co_await() const { return Ended().operator co_await(); }

    static void Kill(Owner target, bool complete = false);
    static void Complete(Owner target);
    static void Pause(Owner target);
    static void Play(Owner target);
    static bool IsTweening(Owner target);
    /// A tween of it is still to come to its end: one that loops for ever never does.
    static bool IsSettling(Owner target);
    static void KillId(std::string_view id, bool complete = false);
    static void CompleteId(std::string_view id);
    static void KillAll(bool complete = false);
    static int LiveCount();

private:
    explicit Tween(std::shared_ptr<detail::TweenState> state) : _state(std::move(state)) {}

    template <class Member, class Setting>
    Tween With(Member member, Setting value) const;
    static Tween Channels(Owner target, std::function<Vec4()> get, std::function<void(Vec4)> set, Vec4 to,
                          float seconds);

    static Vec4 Pack(float value) { return {value, 0, 0, 0}; }
    static Vec4 Pack(int value) { return Pack(float(value)); }
    static Vec4 Pack(Vec2 value) { return {value, 0, 0}; }
    static Vec4 Pack(Vec3 value) { return {value, 0}; }
    static Vec4 Pack(Vec4 value) { return value; }
    static Vec4 Pack(Color value) { return value.ToVec4(); }
    template <class T>
    static T Unpack(Vec4 value) {
        if constexpr (std::is_same_v<T, float>)
            return value.x;
        else if constexpr (std::is_same_v<T, int>)
            return Math::RoundToInt(value.x);
        else if constexpr (std::is_same_v<T, Color>)
            return {value.x, value.y, value.z, value.w};
        else
            return T(value);
    }

    std::shared_ptr<detail::TweenState> _state;
};

} // namespace pitfold
