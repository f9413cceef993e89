#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Turns a wheel of an item's model a few times around its own Z axis at random moments, with a small roll-back at the
/// end of each spin. It holds still, and holds its waiting time, while the item leans, as it does when it tips in.
class FortuneWheelSpin final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Whether the item leans more than `tiltStopThreshold` from upright.
    bool IsTilted() const;
    bool IsSpinning() const { return isSpinning; }
    float CurrentZAngle() const { return currentZAngle; }

    Ref<Node> target;
    int spinCount = 3;
    float spinDuration = 2.5f;
    bool randomizeFinalAngle = true;
    float kickbackAngle = 8;
    float kickbackDuration = 0.3f;
    float minInterval = 4;
    float maxInterval = 8;
    float tiltStopThreshold = 5;

private:
    enum class Phase { Waiting, Spinning, Settling };

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void StartWait();
    /// Eases from `from` to `to` over `duration`; true once there.
    bool Animate(float from, float to, float duration, float delta);
    void SetAngle(float degrees);

    Ref<Node> rootObject;
    Phase _phase = Phase::Waiting;
    bool _running = false;
    float currentZAngle = 0;
    bool isSpinning = false;
    float _waitLeft = 0;
    float _elapsed = 0;
    float _start = 0;
    float _turn = 0;
};

} // namespace pitfold
