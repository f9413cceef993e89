#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class RenderTexture;

/// The six planes round what a camera sees.
struct Frustum {
    explicit Frustum(const Mat4& viewProjection);
    bool Touches(Vec3 center, float radius) const;

    std::array<Vec4, 6> Planes;
};

/// Looks along its node's +z. Screen points are pixels with y up from the bottom left corner, viewport points run from
/// 0 to 1 the same way, and the z of both is the distance in front of the camera.
class Camera final : public Component {
public:
    void Describe(Fields& fields) override;

    /// The first running camera that draws to the screen.
    static Ref<Camera> Main();
    /// The running ones, by rising `Depth`.
    static std::vector<Ref<Camera>> All();

    Vec2 PixelSize() const;
    float Aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    Frustum GetFrustum() const { return Frustum(ProjectionMatrix() * ViewMatrix()); }

    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    /// Draws into `Target` now, even while disabled.
    void Render();

    /// Vertical, in degrees.
    float FieldOfView = 45;
    bool Orthographic = false;
    /// Half the height of the view.
    float OrthographicSize = 5;
    float NearClip = 0.5f;
    float FarClip = 500;
    /// Off: draws over the cameras before it.
    bool ClearsColor = true;
    Color Background = Color::Hex(0x5cc0ff);
    LayerMask CullingMask = LayerMask::All();
    int Depth = 0;
    std::shared_ptr<RenderTexture> Target;

private:
    void OnEnable() override;
    void OnDisable() override;
    /// Half the view's size at that distance.
    Vec2 HalfExtentAt(float distance) const;
};

} // namespace pitfold
