#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace pitfold {

/// Space is left-handed: Y up, +Z forward, +X right. Angles are in degrees. Vectors start as zero.
using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Vec2Int = glm::ivec2;
using Vec3Int = glm::ivec3;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    /// 0xRRGGBB
    static constexpr Color Hex(uint32_t rgb, float alpha = 1) {
        return {float(rgb >> 16 & 255) / 255, float(rgb >> 8 & 255) / 255, float(rgb & 255) / 255, alpha};
    }
    /// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> Parse(std::string_view text);
    static Color FromHsv(float hue, float saturation, float value);
    static constexpr Color White() { return {}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }

    /// "#RRGGBBAA"
    std::string ToHex() const;
    Vec4 ToVec4() const { return {r, g, b, a}; }
    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    bool operator==(const Color&) const = default;
    Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    Color operator-(Color o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    Color operator*(float f) const { return {r * f, g * f, b * f, a * f}; }
};

/// `x` and `y` are the corner with the smallest coordinates.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    static Rect FromMinMax(Vec2 min, Vec2 max) { return {min.x, min.y, max.x - min.x, max.y - min.y}; }
    Vec2 Min() const { return {x, y}; }
    Vec2 Max() const { return {x + width, y + height}; }
    Vec2 Size() const { return {width, height}; }
    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 point) const;
    bool Overlaps(const Rect& other) const;
    bool operator==(const Rect&) const = default;
};

/// An axis-aligned box.
struct Bounds {
    Vec3 Center;
    Vec3 Extents;

    static Bounds FromMinMax(Vec3 min, Vec3 max) { return {(min + max) * 0.5f, (max - min) * 0.5f}; }
    static Bounds FromSize(Vec3 center, Vec3 size) { return {center, size * 0.5f}; }
    Vec3 Min() const { return Center - Extents; }
    Vec3 Max() const { return Center + Extents; }
    Vec3 Size() const { return Extents * 2.0f; }
    void Encapsulate(Vec3 point);
    void Encapsulate(const Bounds& other);
    bool Contains(Vec3 point) const;
    bool Intersects(const Bounds& other) const;
    /// The box around this one after `matrix` has moved it.
    Bounds Transformed(const Mat4& matrix) const;
    bool operator==(const Bounds&) const = default;
};

struct Ray {
    Vec3 Origin;
    Vec3 Direction{0, 0, 1};

    Vec3 At(float distance) const { return Origin + Direction * distance; }
};

namespace Math {

inline constexpr float Pi = 3.14159265358979f;
inline constexpr float DegToRad = Pi / 180;
inline constexpr float RadToDeg = 180 / Pi;
inline const Vec3 Up{0, 1, 0};
inline const Vec3 Right{1, 0, 0};
inline const Vec3 Forward{0, 0, 1};

/// Unlike `std::clamp`, defined when `max` is below `min` (which wins) and for NaN (which gives `min`).
template <class T>
constexpr T Clamp(T value, std::type_identity_t<T> min, std::type_identity_t<T> max) {
    if (value > max) value = max;
    return value >= min ? value : min;
}
constexpr float Clamp01(float value) {
    return Clamp(value, 0, 1);
}

template <class T>
T LerpUnclamped(const T& from, const std::type_identity_t<T>& to, float t) {
    return from + (to - from) * t;
}
template <class T>
T Lerp(const T& from, const std::type_identity_t<T>& to, float t) {
    return LerpUnclamped(from, to, Clamp01(t));
}
/// Clamped to 0..1; 0 when the range is empty.
float InverseLerp(float from, float to, float value);
float SmoothStep(float from, float to, float t);
/// Wraps into 0..length, and bounces within it.
float Repeat(float value, float length);
float PingPong(float value, float length);
/// The shortest signed turn between two angles.
float DeltaAngle(float from, float to);
float LerpAngle(float from, float to, float t);
bool Approximately(float a, float b);
/// 1 for zero.
constexpr float Sign(float value) {
    return value < 0 ? -1.0f : 1.0f;
}

/// The sum, held at the ends of `int` where it would go beyond them.
constexpr int SaturatingAdd(int a, int b) {
    const int64_t sum = int64_t(a) + b;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : int(sum);
}
/// These saturate, and give 0 for NaN. Halves round to the even neighbour.
int RoundToInt(double value);
int FloorToInt(double value);
int CeilToInt(double value);
int TruncateToInt(double value);

float MoveTowards(float from, float to, float maxStep);
Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep);
Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep);
/// A critically damped spring that gets there in about `smoothTime`.
float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime, float maxSpeed = INFINITY);
Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed = INFINITY);

/// Zero for a vector too short to have a direction.
Vec2 Normalized(Vec2 vector);
Vec3 Normalized(Vec3 vector);
Vec2 ClampLength(Vec2 vector, float maxLength);
Vec3 ClampLength(Vec3 vector, float maxLength);
inline float SquaredLength(Vec2 vector) {
    return glm::dot(vector, vector);
}
inline float SquaredLength(Vec3 vector) {
    return glm::dot(vector, vector);
}
/// The vector laid on the ground plane.
inline Vec3 Flat(Vec3 vector) {
    return {vector.x, 0, vector.z};
}
float Angle(Vec3 from, Vec3 to);
float SignedAngle(Vec3 from, Vec3 to, Vec3 axis);
/// In the header, since every pose that is set passes through these.
inline bool IsFinite(Vec3 vector) {
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}
inline bool IsFinite(Quat rotation) {
    return std::isfinite(rotation.w) && IsFinite(Vec3(rotation.x, rotation.y, rotation.z));
}

/// Turns about z, then x, then y.
Quat Euler(Vec3 degrees);
inline Quat Euler(float x, float y, float z) {
    return Euler(Vec3(x, y, z));
}
/// Each angle in 0..360.
Vec3 ToEuler(Quat rotation);
Quat AngleAxis(float degrees, Vec3 axis);
/// Turns +Z to `forward`; no turn for a zero vector.
Quat LookRotation(Vec3 forward, Vec3 up = Up);
Quat FromToRotation(Vec3 from, Vec3 to);
float Angle(Quat from, Quat to);
Quat Slerp(Quat from, Quat to, float t);
Quat RotateTowards(Quat from, Quat to, float maxDegrees);
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale);

} // namespace Math
} // namespace pitfold
