#include "engine/render/CameraRig.h"

#include "engine/render/Camera.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold {
namespace {

constexpr float ShakesPerSecond = 11;
/// How much of each half of the view may lie beyond a confinement: more at the top and bottom, where the HUD covers
/// the screen, so that a target at the edge stays clear of it; most at the bottom, where the boosters bar would
/// otherwise cover the label under the hole.
constexpr float SideShareBeyond = 0.2f;
constexpr float FarShareBeyond = 0.35f;
constexpr float NearShareBeyond = 0.4f;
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
    GetNode()->SetPosition(Confined(_focus) - GetNode()->Forward() * _distance);
}

Vec3 VirtualCamera::Confined(Vec3 focus) const {
    const Ref<Camera> camera = Camera::Main();
    if (!Confinement || !camera) return focus;
    const float pitch = std::asin(Math::Clamp(-GetNode()->Forward().y, -1.0f, 1.0f));
    const float half = FieldOfView / 2 * Math::DegToRad;
    // Where the top and bottom edges of the view meet the ground, before and behind the focus.
    const float ahead = pitch > half ? _distance * (std::sin(pitch) / std::tan(pitch - half) - std::cos(pitch)) : INFINITY;
    const float behind = _distance * (std::cos(pitch) - std::sin(pitch) / std::tan(pitch + half));
    const float across = _distance * std::tan(half) * camera->Aspect();
    const auto keep = [](float at, float low, float high) { return low <= high ? Math::Clamp(at, low, high) : (low + high) / 2; };
    const Rect& area = *Confinement;
    focus.x = keep(focus.x, area.x + across * (1 - SideShareBeyond), area.x + area.width - across * (1 - SideShareBeyond));
    if (std::isfinite(ahead))
        focus.z = keep(focus.z, area.y + behind * (1 - NearShareBeyond), area.y + area.height - ahead * (1 - FarShareBeyond));
    return focus;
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
