/*
 * Keeps a depth texture and the matrix that fits it around what the camera sees, looking along the
 * sunlight. Begin aims, binds and clears, after which casters can be drawn; the matrices and the
 * texel size then hold until the next Begin. The fitted area is rounded in size and position, so
 * that shadow edges keep still while the camera moves.
 */
#include "engine/render/gl/ShadowMap.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"

namespace pitfold {
namespace {

/// Shadows fade out by this share of the shadow distance.
constexpr float FadeEnd = 1.15f;
/// How far below the ground, and how far towards the camera, things still get shadows.
constexpr float Floor = -1.5f;
constexpr float NearShare = 0.6f;
/// The map's reach changes in steps, so that shadows do not shimmer while the camera moves.
constexpr float ReachStep = 1.08f;

} // namespace

ShadowMap::ShadowMap() : _size(GlContext::IsSoftware() ? 1024 : 2048) {
    glBindTexture(GL_TEXTURE_2D, _depth);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT16, _size, _size);
    _depth.Hold(size_t(_size) * size_t(_size) * sizeof(uint16_t));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Lookups return the result of a depth comparison instead of the depth, as the shader's
    // sampler2DShadow requires.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    for (GLenum axis : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glTexParameteri(GL_TEXTURE_2D, axis, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, _depth, 0);
    // There is no colour attachment, so colour output is turned off.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
}

void ShadowMap::Aim(const Camera& camera) {
    const Lighting& lighting = Lighting::Current();
    const Mat4 toLight = glm::mat4_cast(glm::inverse(Math::LookRotation(-lighting.SunDirection, Math::Forward)));
    Vec3 min(INFINITY), max(-INFINITY);
    for (Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)}) {
        const Vec3 from = camera.ViewportToWorldPoint({corner, 0});
        Vec3 to = camera.ViewportToWorldPoint({corner, lighting.ShadowDistance * FadeEnd});
        // Cuts a ray off where it passes the floor, so the map is not wasted on what lies deeper.
        // From height 10 to -13, the floor at -1.5 is reached at 0.5 of the way.
        if (from.y > Floor && to.y < Floor) to = Math::Lerp(from, to, Math::InverseLerp(from.y, to.y, Floor));
        for (Vec3 point : {to, Math::Lerp(from, to, NearShare)}) {
            const Vec3 seen = toLight * Vec4(point, 1);
            min = glm::min(min, seen);
            max = glm::max(max, seen);
        }
    }
    const Vec2 wanted = glm::max(Vec2(max - min), 1.0f);
    // Rounds up to a power of the step: 10 units become 1.08 to the 30th, about 10.06.
    const Vec2 reach = glm::pow(Vec2(ReachStep), glm::ceil(glm::log(wanted) / std::log(ReachStep)));
    const Vec2 texel = reach / float(_size);
    // Starts the map at a whole number of texels, so a moving camera shifts it by full texels
    // only.
    const Vec2 corner = glm::floor((Vec2(min + max) - reach) / 2.0f / texel) * texel;
    const float headroom = std::max(reach.x, reach.y);
    // The near side is pulled back towards the sun, so that things outside the view can still cast
    // into it.
    _viewProjection =
        glm::orthoLH_NO(corner.x, corner.x + reach.x, corner.y, corner.y + reach.y, min.z - headroom, max.z + 1) *
        toLight;
    _texelInWorld = std::max(texel.x, texel.y);
}

void ShadowMap::Begin(const Camera& camera) {
    Aim(camera);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, _size, _size);
    // Clearing obeys the depth mask, which a blended material leaves off.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::BindForReading(int unit) const {
    glActiveTexture(GL_TEXTURE0 + unit);
    glBindTexture(GL_TEXTURE_2D, _depth);
    glActiveTexture(GL_TEXTURE0);
}

Mat4 ShadowMap::ToTexture() const {
    // Halves and shifts the range from -1..1 to 0..1, for the depth as well.
    return Math::Compose(Vec3(0.5f), {1, 0, 0, 0}, Vec3(0.5f)) * _viewProjection;
}

} // namespace pitfold
