/*
 * Carries out the colour, box, scalar, vector and rotation maths of the header. Overloads for
 * different vector sizes forward to shared templates at the top, and the rotation functions build
 * on the normalising and angle functions. A zero axis or an empty range gets a fixed answer
 * instead of a division by zero. No state is kept here: a spring's velocity belongs to the caller,
 * who passes it back on the next step.
 */
#include "core/math/Math.h"

#include <charconv>

namespace pitfold {
namespace {

constexpr float TinyLength = 1e-6f;

// A NaN length fails the first test and an infinite one the second, so callers can compare the
// result with exact zero.
template <class Vector>
Vector NormalizedOrZero(Vector vector) {
    const float length = glm::length(vector);
    return length > TinyLength && std::isfinite(length) ? vector / length : Vector(0);
}

template <class Value>
Value Limited(Value value, float maxLength) {
    const float length = glm::length(value);
    return length > maxLength && length > 0 ? value * (maxLength / length) : value;
}

// Returns `to` itself on arrival, so no rounding error is left over. From 0 to 10 with a step of 3
// gives 0 + 10 * 0.3 = 3. The zero test prevents a division by zero when `maxStep` is negative.
template <class Value>
Value StepTowards(Value from, Value to, float maxStep) {
    const float distance = glm::length(to - from);
    return distance <= maxStep || distance == 0 ? to : from + (to - from) * (maxStep / distance);
}

/// The closed form of a critically damped spring, so the result does not depend on the frame rate.
template <class Value>
Value Damp(Value from, Value to, Value& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    smoothTime = std::max(smoothTime, 1e-4f);
    const float frequency = 2 / smoothTime;
    // Limiting the distance to the target caps the speed; an infinite `maxSpeed` leaves it
    // unchanged.
    const Value offset = Limited(from - to, maxSpeed * smoothTime);
    // From 0 to 10 at rest, with a smooth time of 1 and a step of 0.5: offset -10, drift -10,
    // decay 0.368, so the result is 10 - 20 * 0.368 = 2.64 and the velocity 7.36.
    const Value drift = (velocity + offset * frequency) * deltaTime;
    const float decay = std::exp(-frequency * deltaTime);
    const Value result = from - offset + (offset + drift) * decay;
    // Positive when the result lies beyond the target as seen from the start; it then stops there
    // with no velocity.
    const bool overshot = glm::dot(to - from, result - to) > 0;
    velocity = overshot ? Value(0) : (velocity - drift * frequency) * decay;
    return overshot ? to : result;
}

} // namespace

// Up to four digits are doubled, and a missing alpha becomes FF: "#F80" turns into FF8800FF. Other
// lengths miss the count of eight, and a character that is not a hex digit stops the parse before
// `end`.
std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#')) return std::nullopt;
    std::string digits;
    for (char digit : text.substr(1))
        digits.append(text.size() <= 5 ? 2 : 1, digit);
    if (digits.size() == 6) digits += "FF";
    uint32_t rgba = 0;
    const char* end = digits.data() + digits.size();
    if (digits.size() != 8 || std::from_chars(digits.data(), end, rgba, 16).ptr != end) return std::nullopt;
    return Hex(rgba >> 8, float(rgba & 255) / 255);
}

// `hue` counts full turns and wraps. At hue 0 the sectors are 5, 3 and 1, which clamp to 0, 1 and
// 1: red keeps `value` while green and blue lose the saturated part.
Color Color::FromHsv(float hue, float saturation, float value) {
    const auto channel = [&](float offset) {
        const float sector = Math::Repeat(offset + hue * 6, 6);
        return value - value * saturation * Math::Clamp01(std::min(sector, 4 - sector));
    };
    return {channel(5), channel(3), channel(1), 1};
}

std::string Color::ToHex() const {
    const auto byte = [](float channel) { return Math::RoundToInt(Math::Clamp01(channel) * 255); };
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", byte(r), byte(g), byte(b), byte(a));
}

// The far edges are left out, so a point on the border between two adjoining rectangles belongs to
// one of them.
bool Rect::Contains(Vec2 point) const {
    return point.x >= x && point.x < x + width && point.y >= y && point.y < y + height;
}

bool Rect::Overlaps(const Rect& other) const {
    return x < other.x + other.width && other.x < x + width && y < other.y + other.height && other.y < y + height;
}

// The current box always counts, even with no size, so start from the first point unless the old
// centre should be inside.
void Bounds::Encapsulate(Vec3 point) {
    *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
}

void Bounds::Encapsulate(const Bounds& other) {
    *this = FromMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max()));
}

bool Bounds::Contains(Vec3 point) const {
    return glm::all(glm::lessThanEqual(glm::abs(point - Center), Extents));
}

// Touching boxes count as intersecting, unlike `Rect::Overlaps`.
bool Bounds::Intersects(const Bounds& other) const {
    return glm::all(glm::lessThanEqual(glm::abs(other.Center - Center), Extents + other.Extents));
}

// Each new half size sums what the three turned axes reach in that direction. Extents (2, 1, 1)
// turned 90 degrees about Y become (1, 1, 2).
Bounds Bounds::Transformed(const Mat4& matrix) const {
    return {matrix * Vec4(Center, 1), glm::abs(Vec3(matrix[0])) * Extents.x + glm::abs(Vec3(matrix[1])) * Extents.y +
                                          glm::abs(Vec3(matrix[2])) * Extents.z};
}

namespace Math {

float InverseLerp(float from, float to, float value) {
    return from == to ? 0 : Clamp01((value - from) / (to - from));
}

float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    return LerpUnclamped(from, to, t * t * (3 - 2 * t));
}

// `floor` makes negatives wrap upwards: -30 in 360 gives 330. Rounding can yield `length` itself,
// for example for a tiny negative value.
float Repeat(float value, float length) {
    return length > 0 ? Clamp(value - std::floor(value / length) * length, 0, length) : 0;
}

// With length 3, the value 4 gives 3 - |4 - 3| = 2.
float PingPong(float value, float length) {
    return length - std::abs(Repeat(value, length * 2) - length);
}

float DeltaAngle(float from, float to) {
    const float turn = Repeat(to - from, 360);
    return turn > 180 ? turn - 360 : turn;
}

// The result is not wrapped: halfway from 350 to 10 is 360.
float LerpAngle(float from, float to, float t) {
    return from + DeltaAngle(from, to) * Clamp01(t);
}

// The tolerance grows with the larger value, with a floor of 1e-12 near zero.
bool Approximately(float a, float b) {
    return std::abs(a - b) <= 1e-6f * std::max({std::abs(a), std::abs(b), 1e-6f});
}

// NaN and values outside the range of `int` are handled before the cast, which would be undefined
// for them.
int TruncateToInt(double value) {
    return std::isnan(value) ? 0 : int(Clamp(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int RoundToInt(double value) {
    return TruncateToInt(std::nearbyint(value));
}

int FloorToInt(double value) {
    return TruncateToInt(std::floor(value));
}

int CeilToInt(double value) {
    return TruncateToInt(std::ceil(value));
}

float MoveTowards(float from, float to, float maxStep) {
    return StepTowards(from, to, maxStep);
}

Vec2 MoveTowards(Vec2 from, Vec2 to, float maxStep) {
    return StepTowards(from, to, maxStep);
}

Vec3 MoveTowards(Vec3 from, Vec3 to, float maxStep) {
    return StepTowards(from, to, maxStep);
}

float SmoothDamp(float from, float to, float& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return Damp(from, to, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec3 SmoothDamp(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float deltaTime, float maxSpeed) {
    return Damp(from, to, velocity, smoothTime, deltaTime, maxSpeed);
}

Vec2 Normalized(Vec2 vector) {
    return NormalizedOrZero(vector);
}

Vec3 Normalized(Vec3 vector) {
    return NormalizedOrZero(vector);
}

Vec2 ClampLength(Vec2 vector, float maxLength) {
    return Limited(vector, maxLength);
}

Vec3 ClampLength(Vec3 vector, float maxLength) {
    return Limited(vector, maxLength);
}

// Both arguments scale with the lengths, so nothing needs normalising, and precision holds near 0
// and 180 where an arc cosine loses it.
float Angle(Vec3 from, Vec3 to) {
    return std::atan2(glm::length(glm::cross(from, to)), glm::dot(from, to)) * RadToDeg;
}

float SignedAngle(Vec3 from, Vec3 to, Vec3 axis) {
    return Angle(from, to) * Sign(glm::dot(axis, glm::cross(from, to)));
}

Quat Euler(Vec3 degrees) {
    return AngleAxis(degrees.y, {0, 1, 0}) * AngleAxis(degrees.x, {1, 0, 0}) * AngleAxis(degrees.z, {0, 0, 1});
}

// Undoes the order used by `Euler`. Pitch stays within -90 to 90 before wrapping, so `Euler(120,
// 0, 0)` reads back as (60, 180, 180), the same rotation.
Vec3 ToEuler(Quat rotation) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    const float level = std::hypot(axes[2].x, axes[2].z);
    const float pitch = std::atan2(-axes[2].y, level);
    // Looking straight up or down, yaw and roll are the same turn; it is reported as yaw.
    const Vec3 radians = level > 1e-3f ? Vec3(pitch, std::atan2(axes[2].x, axes[2].z), std::atan2(axes[0].y, axes[1].y))
                                       : Vec3(pitch, std::atan2(-axes[0].z, axes[0].x), 0);
    // Tiny negatives from rounding become 0 instead of almost 360.
    const auto wrap = [](float degrees) { return degrees < -1e-3f ? degrees + 360 : std::max(degrees, 0.0f); };
    return {wrap(radians.x * RadToDeg), wrap(radians.y * RadToDeg), wrap(radians.z * RadToDeg)};
}

Quat AngleAxis(float degrees, Vec3 axis) {
    axis = Normalized(axis);
    return axis == Vec3(0) ? Quat(1, 0, 0, 0) : glm::angleAxis(degrees * DegToRad, axis);
}

Quat LookRotation(Vec3 forward, Vec3 up) {
    forward = Normalized(forward);
    if (forward == Vec3(0)) return {1, 0, 0, 0};
    const Vec3 right = Normalized(glm::cross(up, forward));
    // `up` is zero or parallel to `forward`, so it cannot fix the roll.
    if (right == Vec3(0)) return FromToRotation(Forward, forward);
    return glm::normalize(glm::quat_cast(glm::mat3(right, glm::cross(forward, right), forward)));
}

Quat FromToRotation(Vec3 from, Vec3 to) {
    from = Normalized(from);
    to = Normalized(to);
    Vec3 axis = glm::cross(from, to);
    // Parallel or opposite vectors have no cross product. Any perpendicular axis serves for the
    // half turn, and the 0.9 test avoids a helper axis close to `from`.
    if (Normalized(axis) == Vec3(0)) axis = glm::cross(from, std::abs(from.y) < 0.9f ? Up : Right);
    return AngleAxis(Angle(from, to), axis);
}

float Angle(Quat from, Quat to) {
    const Quat turn = glm::conjugate(from) * to;
    // A quaternion and its negative are the same rotation; the absolute value makes the result the
    // shorter turn, 0 to 180.
    return 2 * std::atan2(glm::length(Vec3(turn.x, turn.y, turn.z)), std::abs(turn.w)) * RadToDeg;
}

Quat Slerp(Quat from, Quat to, float t) {
    return glm::normalize(glm::slerp(from, to, Clamp01(t)));
}

Quat RotateTowards(Quat from, Quat to, float maxDegrees) {
    const float angle = Angle(from, to);
    return angle <= maxDegrees || angle == 0 ? to : Slerp(from, to, maxDegrees / angle);
}

// Scales first, then rotates, then moves.
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale) {
    const glm::mat3 axes = glm::mat3_cast(rotation);
    return {Vec4(axes[0] * scale.x, 0), Vec4(axes[1] * scale.y, 0), Vec4(axes[2] * scale.z, 0), Vec4(position, 1)};
}

} // namespace Math
} // namespace pitfold
