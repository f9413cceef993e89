/*
 * Plays a jump tween on a rect and raises timed events beside it. The first play records the
 * start, builds the tween and keeps it; later plays put the rect back and restart that same tween.
 * The percentage events are separate delayed calls, not part of the tween, so whatever starts or
 * stops the jump has to start or stop them too. Disabling or killing drops the tween, and the next
 * play builds a new one from wherever the rect then stands.
 */
#include "game/ui/widgets/props/JumpTween.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/RectTransform.h"

namespace pitfold {

REGISTER_TYPE(JumpTween);
REGISTER_HANDLER(JumpTween, Play);
REGISTER_HANDLER(JumpTween, ResetStartPosition);
REGISTER_HANDLER(JumpTween, Kill);

void TweenDurationPercentageEvent::Describe(Fields& fields) {
    fields("_durationPercentage", DurationPercentage);
    fields("_onPercentageHit", OnPercentageHit);
}

void JumpTween::Describe(Fields& fields) {
    fields("_rectTransform", _rectTransform);
    fields("_playOnEnable", _playOnEnable);
    fields("_completeOnDisable", _completeOnDisable);
    fields("_target", Target, Mark::Optional);
    fields("_targetPosition", TargetPosition);
    fields("_jumpPower", JumpPower);
    fields("_numberOfJumps", NumberOfJumps);
    fields("_duration", Duration);
    fields("_ease", _ease);
    fields("_useCustomCurve", _useCustomCurve);
    fields("_curve", _curve);
    fields("_onComplete", OnComplete);
    fields("_percentageEvents", PercentageEvents);
    fields("_enableDebugLogs", _enableDebugLogs);
}

void JumpTween::Play() {
    if (_tween) {
        ResetStartPosition();
        _tween->Restart();
        return SchedulePercentageEvents();
    }
    // Recorded before the tween exists, as this is the position that a replay goes back to.
    _startPosition = _rectTransform->AnchoredPosition();
    const Vec2 landing = Landing();
    if (_enableDebugLogs) LogLanding(landing);

    const Tween jump = Tween::LocalJump(_rectTransform->GetNode(), {landing, 0}, JumpPower, NumberOfJumps, Duration);
    // An empty curve falls back to the plain ease, even when the custom curve is asked for.
    _tween = _useCustomCurve && !_curve.IsEmpty() ? jump.Ease(_curve) : jump.Ease(_ease);
    // The tween has to outlive its completion, or a later Play would have nothing to restart.
    jump.Target(this).KeepAfterCompletion().OnComplete([this] {
        OnComplete.Invoke(*this);
        _startPositionSet = false;
    });
    SchedulePercentageEvents();
}

void JumpTween::ResetStartPosition() {
    if (!std::exchange(_startPositionSet, true)) _rectTransform->SetAnchoredPosition(_startPosition);
}

void JumpTween::Kill() {
    if (const std::optional<Tween> tween = std::exchange(_tween, {})) tween->Kill();
    StopPercentageEvents();
    _startPositionSet = false;
    _startPosition = {};
}

void JumpTween::OnEnable() {
    if (_playOnEnable) Play();
}

// The member is emptied before the tween is killed, so code that runs during the kill finds no
// current tween. A jump that has already finished is not completed a second time.
void JumpTween::OnDisable() {
    StopPercentageEvents();
    if (const std::optional<Tween> tween = std::exchange(_tween, {}))
        tween->Kill(_completeOnDisable && !tween->IsComplete());
}

// The target's world position is brought into the space of the rect's parent, since the jump moves
// the rect in local space; the two may therefore have different parents.
Vec2 JumpTween::Landing() const {
    return Target ? _rectTransform->GetNode()->Parent()->ToLocalPoint(Target->GetNode()->Position()) : TargetPosition;
}

void JumpTween::LogLanding(Vec2 landing) const {
    const auto text = [](Vec2 point) { return fmt::format("({}, {})", point.x, point.y); };
    if (Target) {
        Log::Info("[JumpTween] Source: {}", _rectTransform->NodeName());
        Log::Info("[JumpTween] Target: {}", Target->NodeName());
        Log::Info("[JumpTween] Source World Pos: {}", text(_rectTransform->GetNode()->Position()));
        Log::Info("[JumpTween] Target World Pos: {}", text(Target->GetNode()->Position()));
        Log::Info("[JumpTween] Source Anchored Pos: {}", text(_startPosition));
        Log::Info("[JumpTween] Target Anchored Pos: {}", text(Target->AnchoredPosition()));
        if (Target->GetNode()->Parent() == _rectTransform->GetNode()->Parent())
            Log::Info("[JumpTween] Same parent - using target anchored pos: {}", text(landing));
        else
            Log::Info("[JumpTween] Different parents - converted pos: {}", text(landing));
    }
    Log::Info("[JumpTween] Final target position: {}", text(landing));
}

// Earlier calls are stopped first, so that a replay cannot raise an event twice. With a duration
// of 0.5 and a fraction of 0.8 the event comes after 0.4 seconds.
void JumpTween::SchedulePercentageEvents() {
    StopPercentageEvents();
    for (size_t i = 0; i < PercentageEvents.size(); ++i)
        PercentageEvents[i].Pending = CallAfter(this, Duration * PercentageEvents[i].DurationPercentage,
                                                [this, i] { PercentageEvents.at(i).OnPercentageHit.Invoke(*this); });
}

void JumpTween::StopPercentageEvents() {
    for (const TweenDurationPercentageEvent& event : PercentageEvents)
        event.Pending.Stop();
}

} // namespace pitfold
