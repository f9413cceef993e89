#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Which of a flame's own axes is its length.
enum class FlameAxis { Y_Up, Z_Forward, X_Right, Y_Down, Z_Back, X_Left };
ENUM_NAMES(FlameAxis, Y_Up, Z_Forward, X_Right, Y_Down, Z_Back, X_Left)

struct FlameSettings {
    void Describe(Fields& fields);

    Vec3 worldUpDirection{0, 1, 0};
    FlameAxis flameUpAxis = FlameAxis::Y_Up;
    float stabilizationSpeed = 10;
    bool useSmoothStabilization = true;
};

/// Keeps a flame pointing up while its item tumbles.
class FlameController final : public Component {
public:
    void Describe(Fields& fields) override;

    void ForceReorient();
    /// These two ignore a direction that is nearly zero.
    void SetWorldUpDirection(Vec3 direction);
    void PointTowards(Vec3 worldDirection);
    void SetFlameAxis(FlameAxis axis);
    FlameAxis GetFlameAxis() const { return flameSettings.flameUpAxis; }
    void SetStabilizationSpeed(float speed) { flameSettings.stabilizationSpeed = Math::Clamp(speed, 1, 20); }
    Vec3 GetCurrentDirection() const;
    Vec3 GetTargetDirection() const { return cachedTargetWorldUp; }

private:
    void Start() override { ComputeTarget(); }
    void Update() override;
    void ComputeTarget();

    FlameSettings flameSettings;
    Vec3 cachedTargetWorldUp;
    Quat cachedTargetRotation;
    bool targetDirty = true;
};

namespace FlameControllerExtensions {

Ref<FlameController> AddFlameController(Ref<Node> node);
Ref<FlameController> SetupUpwardFlame(Ref<FlameController> controller, FlameAxis axis, float stabilizationSpeed);

} // namespace FlameControllerExtensions

/// Shrinks a flame away while its item is upside down.
class SparkLab_Flame final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void Update() override;

    float upsideDownThreshold = 0;
    float scaleLerpSpeed = 5;
    Ref<Node> flameObject;
    Ref<Node> _cloneParent;
    Vec3 _originalScale;
};

} // namespace pitfold
