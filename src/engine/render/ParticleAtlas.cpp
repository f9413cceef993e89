/*
 * Paints the built-in particle pictures side by side in one row, white with the shape in the
 * alpha. `Paint` and `UvOf` both find a cell by the number of its look, so the two agree on the
 * order.
 */
#include "engine/render/ParticleAtlas.h"

#include "engine/render/Texture.h"

namespace pitfold::ParticleAtlas {
namespace {

constexpr int CellSize = 64;
// Counts on `Bolt` being the last look.
constexpr int CellCount = int(ParticleLook::Bolt) + 1;

// Takes a signed distance, negative inside, where a cell is 2 wide. Coverage is a half at the edge
// and fades over 3/64, which is 1.5 pixels.
float Inside(float distance) {
    return Math::Clamp01(0.5f - distance * CellSize / 3);
}

// Folds the five points onto half of one, so that a single straight edge stands for all ten.
float StarDistance(Vec2 point) {
    constexpr float Sector = 2 * Math::Pi / 5;
    const float angle = std::abs(Math::Repeat(std::atan2(point.x, point.y) + Sector / 2, Sector) - Sector / 2);
    const Vec2 folded = Vec2(std::sin(angle), std::cos(angle)) * glm::length(point);
    return glm::dot(folded - Vec2(0, 0.92f), Vec2(0.89f, 0.45f));
}

/// How much of the picture covers a point of the square from -1 to 1.
float Coverage(ParticleLook look, Vec2 point) {
    const float radius = glm::length(point);
    const Vec2 away = glm::abs(point);
    switch (look) {
    case ParticleLook::Glow: return Math::SmoothStep(0, 1, 1 - radius / 0.95f);
    case ParticleLook::Dot: return Inside(radius - 0.85f);
    case ParticleLook::Star: return Inside(StarDistance(point));
    case ParticleLook::Spark: return Math::Clamp01((0.97f - std::sqrt(away.x) - std::sqrt(away.y)) * 6);
    case ParticleLook::Ring: return Math::SmoothStep(0, 1, (radius - 0.68f) / 0.2f) * Inside(radius - 0.92f);
    case ParticleLook::Square: return Inside(std::max(away.x - 0.8f, away.y - 0.5f));
    case ParticleLook::Puff:
        return Math::Clamp01((0.8f + 0.12f * std::abs(std::sin(3 * std::atan2(point.x, point.y))) - radius) * 5);
    case ParticleLook::Bolt: {
        // The middle line leans and jumps back near the centre, which makes the zigzag; the width
        // shrinks to nothing at 0.92 above and below.
        const float middle = 0.45f * point.y - 0.17f * Math::Clamp(point.y * 12, -1, 1);
        return Inside(std::abs(point.x - middle) - 0.3f * (0.92f - away.y));
    }
    }
    return 0;
}

Bitmap Paint() {
    Bitmap atlas(CellSize * CellCount, CellSize);
    for (int y = 0; y < atlas.Height; ++y) {
        for (int x = 0; x < atlas.Width; ++x) {
            // Samples pixel centres, with y pointing up: column 0 is at -0.984.
            const Vec2 point = (Vec2(x % CellSize, CellSize - 1 - y) + 0.5f) / (CellSize / 2.0f) - 1.0f;
            atlas.At(x, y) = Color32::From(Color::White().WithAlpha(Coverage(ParticleLook(x / CellSize), point)));
        }
    }
    return atlas;
}

} // namespace

std::shared_ptr<Texture> GetTexture() {
    static const auto texture = std::make_shared<Texture>(Paint());
    return texture;
}

Rect UvOf(ParticleLook look) {
    return {float(look) / CellCount, 0, 1.0f / CellCount, 1};
}

} // namespace pitfold::ParticleAtlas
