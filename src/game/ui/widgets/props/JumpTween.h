#pragma once

#include "engine/anim/Curve.h"
#include "engine/anim/Tween.h"
#include "engine/scene/Component.h"
#include "game/ui/widgets/BoundEvent.h"

namespace pitfold {

class RectTransform;

/// An event at a fraction of a jump's duration.
struct TweenDurationPercentageEvent {
    void Describe(Fields& fields);

    float DurationPercentage = 0.8f;
    BoundEvent OnPercentageHit;
    RoutineHandle Pending;
};

/// Hops a rect to a position or onto another rect.
class JumpTween final : public Component {
public:
    void Describe(Fields& fields) override;

    /// A jump that has been played before starts again from where it first did.
    void Play();
    /// Once in each run.
    void ResetStartPosition();
    /// Abandons the jump, and forgets its start.
    void Kill();

    /// In content these five are "_target", "_targetPosition" and so on. A target wins over the position.
    Ref<RectTransform> Target;
    Vec3 TargetPosition;
    float Duration = 0.1f;
    float JumpPower = 1;
    int NumberOfJumps = 1;

    BoundEvent OnComplete;
    std::vector<TweenDurationPercentageEvent> PercentageEvents;

private:
    void OnEnable() override;
    void OnDisable() override;
    Vec2 Landing() const;
    void LogLanding(Vec2 landing) const;
    void SchedulePercentageEvents();
    void StopPercentageEvents();

    Ref<RectTransform> _rectTransform;
    bool _playOnEnable = true;
    bool _completeOnDisable = false;
    Ease _ease = Ease::Linear;
    bool _useCustomCurve = false;
    Curve _curve;
    bool _enableDebugLogs = false;

    bool _startPositionSet = false;
    Vec2 _startPosition;
    std::optional<Tween> _tween;
};

} // namespace pitfold
