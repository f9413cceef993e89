/*
 * Keeps the list of running cameras and turns their settings and node pose into matrices, culling
 * planes and conversions between world, viewport and screen points. The conversions share
 * `HalfExtentAt`, which hides the difference between the two projections, and the screen versions
 * only scale the viewport ones by the pixel size. Enabling and disabling maintain the list that
 * `Main` and `All` search.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Display.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/FramePainter.h"

namespace pitfold {
namespace {
// In the order of enabling, which decides what `Main` finds and how `All` breaks ties.
std::vector<Ref<Camera>> running;
} // namespace

REGISTER_TYPE(Camera);

Frustum::Frustum(const Mat4& viewProjection) {
    const Mat4 rows = glm::transpose(viewProjection);
    for (int i = 0; i < 6; ++i) {
        // A point is in view while -w <= x, y, z <= w in clip space. So w + x >= 0 gives plane 0
        // and w - x >= 0 plane 1, then the same for y and z. Dividing by the normal's length makes
        // the plane's result a true distance.
        const Vec4 plane = rows[3] + (i % 2 ? -rows[i / 2] : rows[i / 2]);
        Planes[i] = plane / glm::length(Vec3(plane));
    }
}

bool Frustum::Touches(Vec3 center, float radius) const {
    // This errs towards drawing: a sphere beyond a corner can pass all six planes without touching
    // the view.
    return std::ranges::all_of(Planes, [&](Vec4 plane) { return glm::dot(Vec3(plane), center) + plane.w >= -radius; });
}

void Camera::Describe(Fields& fields) {
    fields("fieldOfView", FieldOfView);
    fields("orthographic", Orthographic);
    fields("orthographicSize", OrthographicSize);
    fields("nearClip", NearClip);
    fields("farClip", FarClip);
    fields("clearsColor", ClearsColor);
    fields("background", Background);
    fields("cullingMask", CullingMask);
    fields("depth", Depth);
}

Ref<Camera> Camera::Main() {
    const auto found = std::ranges::find_if(running, [](const Ref<Camera>& camera) { return !camera->Target; });
    return found != running.end() ? *found : nullptr;
}

std::vector<Ref<Camera>> Camera::All() {
    const auto depthOf = [](const Ref<Camera>& camera) { return camera->Depth; };
    std::vector<Ref<Camera>> cameras;
    for (const Ref<Camera>& camera : running)
        cameras.insert(std::ranges::upper_bound(cameras, camera->Depth, {}, depthOf), camera);
    return cameras;
}

void Camera::OnEnable() {
    running.push_back(this);
}
void Camera::OnDisable() {
    std::erase(running, Ref<Camera>(this));
}

Vec2 Camera::PixelSize() const {
    // At least one pixel each way, so that `Aspect` never divides by zero.
    return glm::max(Target ? Vec2Int(Target->Width(), Target->Height()) : Display::Size(), 1);
}

float Camera::Aspect() const {
    return PixelSize().x / PixelSize().y;
}

Mat4 Camera::ViewMatrix() const {
    // The inverse of the node's pose: points are moved first, then turned back. The node's scale
    // plays no part.
    return glm::translate(glm::mat4_cast(glm::inverse(GetNode()->Rotation())), -GetNode()->Position());
}

Mat4 Camera::ProjectionMatrix() const {
    const Vec2 half = HalfExtentAt(NearClip);
    return Orthographic ? glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, NearClip, FarClip)
                        : glm::perspectiveLH_NO(FieldOfView * Math::DegToRad, Aspect(), NearClip, FarClip);
}

Vec2 Camera::HalfExtentAt(float distance) const {
    const float height = Orthographic ? OrthographicSize : distance * std::tan(FieldOfView * Math::DegToRad / 2);
    return {height * Aspect(), height};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Vec3 seen = ViewMatrix() * Vec4(world, 1);
    const Vec2 half = HalfExtentAt(seen.z);
    // In perspective the extent is zero in the camera's own plane, where the middle is returned.
    // Behind the camera it is negative, which mirrors the point, so callers must check z before
    // using x and y.
    return {half.y != 0 ? Vec2(seen) / half * 0.5f + 0.5f : Vec2(0.5f), seen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return WorldToViewportPoint(world) * Vec3(PixelSize(), 1);
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    const Vec3 seen((Vec2(viewport) * 2.0f - 1.0f) * HalfExtentAt(viewport.z), viewport.z);
    return GetNode()->Position() + GetNode()->Rotation() * seen;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(screen / Vec3(PixelSize(), 1));
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
    // Taking the same pixel at both clip distances serves both projections: orthographic rays come
    // out parallel, perspective ones spread.
    const Vec3 origin = ScreenToWorldPoint({screen, NearClip});
    return {origin, Math::Normalized(ScreenToWorldPoint({screen, FarClip}) - origin)};
}

void Camera::Render() {
    Require(Target, "the camera's target");
    FramePainter::PaintTarget(*this);
    Target->MarkDrawn();
}

} // namespace pitfold
