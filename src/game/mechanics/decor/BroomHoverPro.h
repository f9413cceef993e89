/*
 * Declares a hover component whose settings are read through Describe, while the underscored
 * fields hold what OnCreate derives and what LateUpdate carries from frame to frame.
 */
#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Collider;

/// Hovers, except while it is over the opening and for a moment afterwards.
class BroomHoverPro final : public Component {
public:
    void Describe(Fields& fields) override;

    enum class Axis { X, Y, Z };

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void PutAtRest();
    bool IsInHole();
    Vec3 ReferenceUp() const;
    Routine Reactivate();

    // Both a setting and live state: entering the hole clears it, and OnEnable or Reactivate sets
    // it.
    bool hoverEnabled = true;
    float baseUpOffset = 0;
    float bobAmplitude = 0.05f;
    // Multiplies seconds inside a sine, so it is in radians per second: 0.8 makes one bob last
    // about 7.9 seconds.
    float bobFrequency = 0.8f;
    Axis tiltAxis = Axis::Z;
    float tiltAmplitude = 4;
    float tiltFrequency = 0.45f;
    float blendInTime = 0.25f;
    float blendOutTime = 0.2f;
    float worldSmoothTime = 0.12f;
    std::string holeLayerName = "HoleWorld";
    float exitHoldTime = 0.25f;
    float reactivateDelay = 1.5f;
    bool applyLiftOnReactivate = false;
    float reactivateLiftWorld = 0.12f;
    bool autoFindRefParentByName = true;
    std::string refParentNameContains = "clonne";
    Ref<Node> referenceUpSource;
    bool forceWorldUpDirection = true;
    bool captureRestPoseOnAwake = true;
    // This and the angles below count only when captureRestPoseOnAwake is off.
    Vec3 restLocalPosition;
    Vec3 restLocalEulerAngles;

    int _holeLayer = -1;
    std::vector<Ref<Collider>> _selfCols;
    Vec3 _restLocalPos;
    Quat _restLocalRot;
    float _phaseMove = 0;
    float _phaseTilt = 0;
    // From 0 at rest to 1 in full hover.
    float _blend = 0;
    // SmoothDamp's velocity, which has to last between frames.
    Vec3 _worldVel;
    bool _wasInHole = false;
};
ENUM_NAMES(BroomHoverPro::Axis, X, Y, Z)

} // namespace pitfold
