#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// A viewpoint that a `CameraRig` can take: its node's pose. With a `Follow` target the node keeps its rotation and
/// moves so that the target lies `Distance` ahead.
class VirtualCamera final : public Component {
public:
    void Describe(Fields& fields) override;

    /// Of the running ones the highest is live; on a tie, the last to be enabled.
    int Priority = 0;
    float FieldOfView = 45;
    Ref<Node> Follow;
    Vec3 FollowOffset;
    float Distance = 10;
    /// About how many seconds it takes to catch up with the target, and with a new distance.
    float Damping = 0.15f;
    float DistanceDamping = 0.4f;
    /// With one, a followed view keeps its focus so far inside this area of the ground (x and z; the view looking
    /// along +z) that the area's edges stay in the clear part of the view, with a little of what lies beyond.
    std::optional<Rect> Confinement;
    /// The part of the view that nothing is drawn over, in viewport points; without it, the whole view. Asked every
    /// frame, since what covers the view may move or change with the window.
    std::function<Rect()> ClearView;

private:
    friend class CameraRig;

    void OnEnable() override;
    void OnDisable() override;
    void Track(float seconds);
    Vec3 Confined(Vec3 focus) const;

    Ref<Node> _tracked;
    Vec3 _focus;
    Vec3 _focusVelocity;
    float _distance = 0;
    float _distanceVelocity = 0;
};

/// Drives the `Camera` on its node from the live `VirtualCamera`, blending when that changes, and shakes it.
class CameraRig final : public Component {
public:
    void Describe(Fields& fields) override;

    Ref<VirtualCamera> Live() const { return _live; }
    bool IsBlending() const { return _blendLeft > 0; }
    /// A jolt along `velocity` that dies away over `seconds`.
    void Shake(Vec3 velocity, float seconds);

    /// Moves every virtual camera, then every rig. The frame loop calls it.
    static void UpdateAll();

    float BlendSeconds = 1;

private:
    struct View {
        Vec3 position;
        Quat rotation{1, 0, 0, 0};
        float fieldOfView = 45;
    };
    struct Jolt {
        Vec3 velocity;
        float seconds = 0;
        float age = 0;
    };

    void OnEnable() override;
    void OnDisable() override;
    void Drive(Ref<VirtualCamera> live, float seconds);
    Vec3 AdvanceJolts(float seconds);

    Ref<VirtualCamera> _live;
    std::optional<View> _view;
    View _blendFrom;
    float _blendLeft = 0;
    std::vector<Jolt> _jolts;
};

/// Shakes every running rig.
class ImpulseSource final : public Component {
public:
    void Describe(Fields& fields) override;
    void GenerateImpulse();

    Vec3 DefaultVelocity{0, -1, 0};
    float Duration = 0.5f;
};

} // namespace pitfold
