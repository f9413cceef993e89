#include "engine/anim/Noise.h"

#include "core/math/Math.h"

namespace pitfold::Math {
namespace {

/// The slope at a corner of the grid, which is one of four diagonals, along the offset from that corner.
float Slope(uint32_t column, uint32_t row, float x, float y) {
    uint32_t hash = column * 0x9E3779B1u ^ row * 0x85EBCA77u;
    hash = (hash ^ hash >> 15) * 0x2C1B3C6Du;
    hash ^= hash >> 13;
    return (hash & 0x100 ? x : -x) + (hash & 0x200 ? y : -y);
}

float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

} // namespace

float PerlinNoise(float x, float y) {
    auto column = uint32_t(FloorToInt(x));
    auto row = uint32_t(FloorToInt(y));
    x -= std::floor(x);
    y -= std::floor(y);
    float below = Lerp(Slope(column, row, x, y), Slope(column + 1, row, x - 1, y), Fade(x));
    float above = Lerp(Slope(column, row + 1, x, y - 1), Slope(column + 1, row + 1, x - 1, y - 1), Fade(x));
    return Clamp01((Lerp(below, above, Fade(y)) + 1) / 2);
}

} // namespace pitfold::Math
