#pragma once

#include "engine/anim/Curve.h"
#include "engine/scene/Component.h"

namespace pitfold {

class Renderer;

/// Turns on a tilted axis, until its item is first moved.
class PlanetRotation final : public Component {
public:
    void Describe(Fields& fields) override;

    void StartRotation() { rotationEnabled |= !detectFalling || !movementDetected; }
    void StopRotation() { rotationEnabled = false; }
    void ReverseRotation() { rotationSpeed = -rotationSpeed; }
    void SetRotationSpeed(float speed) { rotationSpeed = speed; }
    void SetAxisTilt(float tiltX, float tiltZ);
    void ResetMovementDetection();

private:
    void Start() override;
    void Update() override;
    void DetectMovement();

    bool rotationEnabled = true;
    float rotationSpeed = 30;
    float axisTiltX = 10;
    float axisTiltZ = 10;
    bool detectFalling = true;
    float movementThreshold = 0.001f;

    Ref<Renderer> objectRenderer;
    Ref<Node> objectToTrack;
    Vec3 lastPosition;
    bool movementDetected = false;
};

/// Spins in eased bursts, with a rest after each.
class RouletteRotation final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Update() override;

    float rotationSpeed = 1000;
    Vec3 rotationAxis{0, 1, 0};
    float TotalDuration = 3;
    float Pause = 1;
    Curve RotationCurve{std::vector<Curve::Key>{{0, -0.8f}, {0.08f, 1.3f}, {0.2f, 1}, {0.7f, 1}, {1, 0}}};

    float timer = 0;
    bool isPaused = false;
};

/// Bobs and rolls about the place in the world where it starts.
class ShipOnWater final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;
    void Update() override;

    float bobbingSpeed = 0.5f;
    float bobbingAmount = 0.2f;
    float rotationSpeedX = 10;
    float rotationAmountX = 10;
    float rotationSpeedZ = 10;
    float rotationAmountZ = 10;

    Vec3 startPosition;
    Quat startRotation;
    Vec3 _randomOffset;
    float randomRotationSpeedX = 0;
    float randomRotationSpeedZ = 0;
};

/// Keeps its orientation in the world, whatever its parent does.
class SteadyRotation final : public Component {
private:
    void Start() override { _rotation = GetNode()->Rotation(); }
    void Update() override { GetNode()->SetRotation(_rotation); }

    Quat _rotation;
};

/// Keeps its forward axis on a target.
class CameraLookAt final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Update() override;

    Ref<Node> target;
};

/// Turns towards a target, or the hole, about its parent's up axis.
class CompassNeedle final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void LateUpdate() override;

    Ref<Node> needlePivot;
    Ref<Node> target;
    float rotationSpeed = 720;
    bool useParentUp = true;
};

} // namespace pitfold
