#pragma once

#include "engine/render/gl/GlContext.h"

namespace pitfold {

class Camera;

/// Depth as the sun sees it, over the part of the ground that a camera sees.
class ShadowMap {
public:
    ShadowMap();

    /// Aims at the camera's view, and binds the cleared map for drawing.
    void Begin(const Camera& camera);
    void BindForReading(int unit) const;

    const Mat4& ViewProjection() const { return _viewProjection; }
    /// From the world to the map's coordinates and depth.
    Mat4 ToTexture() const;
    float TexelShare() const { return 1.0f / float(_size); }
    float TexelInWorld() const { return _texelInWorld; }

private:
    void Aim(const Camera& camera);

    int _size;
    GlName _depth{GlName::Kind::Texture};
    GlName _framebuffer{GlName::Kind::Framebuffer};
    Mat4 _viewProjection{1};
    float _texelInWorld = 0;
};

} // namespace pitfold
