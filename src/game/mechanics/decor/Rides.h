/*
 * Declares the moving parts of ride decorations as independent components. In each, the first
 * group of fields holds the settings passed to Describe, and the second holds state worked out
 * while running, such as rest poses, phases and the node whose tilt stops the motion.
 */
#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Bobs and rocks while its item stands upright.
class KiddieRideMotion final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;
    void OnDisable() override { isAnimating = false; }
    void Update() override;

    Ref<Node> target;
    float amplitudeY = 0.1f;
    float amplitudeZ = 5;
    // In radians per second, like frequencyZ; one full swing takes 2π divided by it.
    float frequencyY = 2;
    float frequencyZ = 1.5f;
    float tiltStopThreshold = 5;

    Vec3 startLocalPos;
    Quat startLocalRot;
    // True only after Start has found a target and stored its rest pose, which Update relies on.
    bool isAnimating = false;
    Ref<Node> cloneParent;
    // Seconds of motion, without the time spent tilted.
    float _time = 0;
};

/// A turning platform, with horses that bob in turn.
class MerryGoRound final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void Update() override;
    // The order matters: an index here is also the index into _basePositions, and index 1 bobs
    // against the others.
    std::array<Ref<Node>, 3> Horses() const { return {horse1, horse2, horse3}; }

    Ref<Node> rotate;
    float rotationSpeed = 90;
    Ref<Node> horse1;
    Ref<Node> horse2;
    Ref<Node> horse3;
    float amplitude = 0.25f;
    // In full cycles per second, unlike the frequencies of KiddieRideMotion and RideCar.
    float frequency = 1;
    bool useLocalSpace = true;
    float tiltStopThreshold = 5;

    // Local or world positions, depending on useLocalSpace when the component was enabled.
    std::array<Vec3, 3> _basePositions;
    Ref<Node> cloneParent;
};

/// Wobbles about two axes.
class RideCar final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void Start() override;
    void OnDisable() override { isAnimating = false; }
    void Update() override;

    Ref<Node> target;
    float amplitudeX = 5;
    float amplitudeZ = 5;
    float frequencyX = 1.5f;
    float frequencyZ = 1.2f;
    bool randomizePhase = true;

    Quat startLocalRot;
    bool isAnimating = false;
    // Added to the sine's argument in radians; both offsets stay 0 unless randomizePhase is set.
    float phaseOffsetX = 0;
    float phaseOffsetZ = 0;
    float _time = 0;
};

/// Spins a cup while its item stands upright.
class TeaCupRide final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void Update() override;

    Ref<Node> rotateChild;
    float rotationSpeed = 30;
    float tiltStopThreshold = 5;
    Ref<Node> cloneParent;
};

/// Spins about any axis while its item stands upright.
class DiscoBallRotator final : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;
    void Update() override;

    Ref<Node> _target;
    float _speed = 90;
    Vec3 _axis{0, 0, 1};
    float _tiltStopThreshold = 5;
    Ref<Node> _rootObject;
};

} // namespace pitfold
