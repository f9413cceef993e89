#include "engine/render/CameraRig.h"

#include "engine/render/Camera.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold {
namespace {

constexpr float ShakesPerSecond = 11;
constexpr float ShakeReach = 0.3f;

std::vector<Ref<VirtualCamera>> viewpoints;
std::vector<Ref<CameraRig>> rigs;
const FrameHook hook(FramePhase::Cameras, CameraRig::UpdateAll);

} // namespace

REGISTER_TYPE(VirtualCamera);
REGISTER_TYPE(CameraRig);
REGISTER_TYPE(ImpulseSource);

void VirtualCamera::Describe(Fields& fields) {
    fields("priority", Priority);
    fields("fieldOfView", FieldOfView);
    fields("follow", Follow, Mark::Optional);
    fields("followOffset", FollowOffset);
    fields("distance", Distance);
    fields("damping", Damping);
    fields("distanceDamping", DistanceDamping);
}

void VirtualCamera::OnEnable() {
    _tracked = nullptr;
    viewpoints.push_back(this);
}

void VirtualCamera::OnDisable() {
    std::erase(viewpoints, Ref<VirtualCamera>(this));
}

void VirtualCamera::Track(float seconds) {
    if (!Follow || Follow == GetNode()) return;
    const Vec3 target = Follow->Position() + FollowOffset;
    if (std::exchange(_tracked, Follow) != Follow) {
        _focus = target;
        _distance = Distance;
        _focusVelocity = {};
        _distanceVelocity = 0;
    } else if (seconds > 0) {
        _focus = Math::SmoothDamp(_focus, target, _focusVelocity, Damping, seconds);
        _distance = Math::SmoothDamp(_distance, Distance, _distanceVelocity, DistanceDamping, seconds);
    }
    GetNode()->SetPosition(_focus - GetNode()->Forward() * _distance);
}

void CameraRig::Describe(Fields& fields) {
    fields("blendSeconds", BlendSeconds);
}
void CameraRig::OnEnable() {
    rigs.push_back(this);
}
void CameraRig::OnDisable() {
    std::erase(rigs, Ref<CameraRig>(this));
}

void CameraRig::Shake(Vec3 velocity, float seconds) {
    if (seconds > 0 && Math::IsFinite(velocity)) _jolts.push_back({velocity, seconds});
}

void CameraRig::UpdateAll() {
    Ref<VirtualCamera> live;
    for (const Ref<VirtualCamera>& viewpoint : viewpoints) {
        viewpoint->Track(Time::Delta());
        if (!live || viewpoint->Priority >= live->Priority) live = viewpoint;
    }
    if (!live) return;
    // Blends and shakes finish even while the game is paused.
    for (const Ref<CameraRig>& rig : rigs)
        rig->Drive(live, Time::UnscaledDelta());
}

void CameraRig::Drive(Ref<VirtualCamera> live, float seconds) {
    if (std::exchange(_live, live) != live && _view) {
        _blendFrom = *_view;
        _blendLeft = BlendSeconds;
    }
    View view{live->GetNode()->Position(), live->GetNode()->Rotation(), live->FieldOfView};
    _blendLeft = std::max(0.0f, _blendLeft - seconds);
    if (IsBlending()) {
        const float t = Math::SmoothStep(0, 1, 1 - _blendLeft / BlendSeconds);
        view = {Math::Lerp(_blendFrom.position, view.position, t), Math::Slerp(_blendFrom.rotation, view.rotation, t),
                Math::Lerp(_blendFrom.fieldOfView, view.fieldOfView, t)};
    }
    _view = view;
    GetNode()->SetPose(view.position + AdvanceJolts(seconds), view.rotation);
    if (const Ref<Camera> camera = Get<Camera>()) camera->FieldOfView = view.fieldOfView;
}

Vec3 CameraRig::AdvanceJolts(float seconds) {
    Vec3 offset;
    for (Jolt& jolt : _jolts) {
        jolt.age += seconds;
        const float left = Math::Clamp01(1 - jolt.age / jolt.seconds);
        offset += jolt.velocity * (ShakeReach * left * left * std::sin(jolt.age * ShakesPerSecond * 2 * Math::Pi));
    }
    std::erase_if(_jolts, [](const Jolt& jolt) { return jolt.age >= jolt.seconds; });
    return offset;
}

void ImpulseSource::Describe(Fields& fields) {
    fields("defaultVelocity", DefaultVelocity);
    fields("duration", Duration);
}

void ImpulseSource::GenerateImpulse() {
    for (const Ref<CameraRig>& rig : rigs)
        rig->Shake(DefaultVelocity, Duration);
}

} // namespace pitfold
