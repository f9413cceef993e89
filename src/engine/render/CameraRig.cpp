#include "engine/render/CameraRig.h"

#include "engine/render/Camera.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold {
namespace {

constexpr float ShakesPerSecond = 11;
/// How much of the clear view, in viewport points, may show what lies beyond a confinement's edge: enough to see
/// that it is the edge, and to keep a target that stands on it off what covers the view.
constexpr float RoomBeyond = 0.025f;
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
    const bool fresh = std::exchange(_tracked, Follow) != Follow;
    if (fresh) {
        _distance = Distance;
        _focusVelocity = {};
        _distanceVelocity = 0;
    } else if (seconds > 0) {
        _distance = Math::SmoothDamp(_distance, Distance, _distanceVelocity, DistanceDamping, seconds);
    }
    // The target is held inside the confinement before the view follows it, so that when the clear part of the view
    // changes, the view glides to its new stop rather than jumping there.
    const Vec3 target = Confined(Follow->Position() + FollowOffset);
    if (fresh)
        _focus = target;
    else if (seconds > 0)
        _focus = Math::SmoothDamp(_focus, target, _focusVelocity, Damping, seconds);
    GetNode()->SetPosition(_focus - GetNode()->Forward() * _distance);
}

Vec3 VirtualCamera::Confined(Vec3 focus) const {
    const Ref<Camera> camera = Camera::Main();
    if (!Confinement || !camera) return focus;
    const Rect whole{0, 0, 1, 1};
    Rect clear = ClearView ? ClearView() : whole;
    if (!(clear.width > 2 * RoomBeyond && clear.height > 2 * RoomBeyond) || !whole.Overlaps(clear)) clear = whole;
    // From viewport points to the tangents of the angles off the view's axis.
    const float tanHalf = std::tan(FieldOfView / 2 * Math::DegToRad);
    const auto slope = [tanHalf](float viewport) { return (2 * viewport - 1) * tanHalf; };
    const float top = slope(std::min(1.0f, clear.y + clear.height) - RoomBeyond);
    const float bottom = slope(std::max(0.0f, clear.y) + RoomBeyond);
    const float left = slope(std::max(0.0f, clear.x) + RoomBeyond) * camera->Aspect();
    const float right = slope(std::min(1.0f, clear.x + clear.width) - RoomBeyond) * camera->Aspect();

    const float pitch = std::asin(Math::Clamp(-GetNode()->Forward().y, -1.0f, 1.0f));
    const float height = _distance * std::sin(pitch);
    // How far along the ground from the focus a row of the view meets it, ahead of the focus or (negative) behind.
    const auto along = [&](float rowSlope) {
        const float below = pitch - std::atan(rowSlope);
        return below > 0 ? height / std::tan(below) - _distance * std::cos(pitch) : INFINITY;
    };
    const float ahead = along(top);
    const float behind = -along(bottom);
    // The lowest clear row is the nearest, where the view is narrowest: the sides show there, so they show above it.
    const float nearest = std::atan(bottom);
    const float depth = pitch - nearest > 0 ? height / std::sin(pitch - nearest) * std::cos(nearest) : _distance;

    const auto keep = [](float at, float low, float high) {
        return low <= high ? Math::Clamp(at, low, high) : (low + high) / 2;
    };
    const Rect& area = *Confinement;
    focus.x = keep(focus.x, area.x - depth * left, area.x + area.width - depth * right);
    // A view that looks up to the horizon sees the far edge from anywhere.
    focus.z = std::isfinite(ahead) ? keep(focus.z, area.y + behind, area.y + area.height - ahead)
                                   : std::max(focus.z, area.y + behind);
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
