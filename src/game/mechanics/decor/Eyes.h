#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class MeshRenderer;

/// Blinks by squeezing together the vertices that are painted as lids.
class BookEyeBlink final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;
    Routine Blink();
    void Squeeze(float amount);

    float blinkDuration = 0.12f;
    float minBlinkInterval = 2.5f;
    float maxBlinkInterval = 5;
    Color upperLidColor{1, 0, 0};
    Color lowerLidColor{0, 0, 1};
    float colorTolerance = 0.1f;
    float squeezeAmount = 1;

    Ref<MeshRenderer> _renderer;
    std::vector<Vec3> baseVertices;
    std::vector<size_t> _lidIndices;
    float centerZ = 0;
};

/// A pupil that looks at a target, or the hole.
class BookEyeFollower final : public Component {
public:
    void Describe(Fields& fields) override;

    enum class LocalPlane { XY, XZ, YZ };

private:
    void OnCreate() override;
    void LateUpdate() override;
    Vec3 OffsetTowards(Vec3 point) const;

    Ref<Node> target;
    LocalPlane movePlane = LocalPlane::XY;
    float maxOffsetAxis1 = 0.5f;
    float maxOffsetAxis2 = 0.5f;
    float followSpeed = 10;
    float recenterSpeed = 6;
    float sensitivity = 0.35f;
    float maxFollowDistance = 100;
    float deadZone = 0.0025f;
    Vec3 _originLocal;
};
ENUM_NAMES(BookEyeFollower::LocalPlane, XY, XZ, YZ)

/// A pupil that glances aside and back, never the same way three times running.
class BookEyeMovement final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override { StartRoutine(Glance(GetNode()->LocalPosition())); }
    Routine Glance(Vec3 origin);
    Routine MoveTo(Vec3 point);
    Vec3 NextDirection();

    float amplitude = 1;
    float moveDuration = 1;
    float minPause = 1;
    float maxPause = 2;
    float minPauseCenter = 2;
    float maxPauseCenter = 3;
    int lastDirection = -1;
    int repeatCount = 0;
};

/// Spins about a random axis.
class BottleEyesRotation final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;
    void Update() override;

    float rotationSpeed = 30;
    Vec3 rotationAxis;
};

/// Carries eyes round a centre, drifting in and out.
class EyesOrbitManager final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Update() override;

    std::vector<Ref<Node>> eyes;
    Ref<Node> bottleCenter;
    float minOrbitRadius = 0.3f;
    float maxOrbitRadius = 0.6f;
    float fluctuationSpeed = 1.5f;
    float rotationSpeed = 60;
    /// Of the first eye; the others follow at even steps.
    float _angle = 0;
};

} // namespace pitfold
