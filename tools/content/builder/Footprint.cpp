/*
 * Works out how near shapes on the ground are to each other. `Touches` drops pairs whose enclosing
 * circles are apart, measures from a circle's centre when either shape is round, and looks for a
 * separating axis between two rectangles.
 */
#include "content/builder/Footprint.h"

namespace pitfold {
namespace {

/// So that things set exactly side by side do not count as touching.
constexpr float Tolerance = 0.005f;

/// Whether one of the first rectangle's axes lies between the two.
bool IsSeparatedByAxesOf(const Footprint& first, const Footprint& second, float gap) {
    // Along the first one's axes, the second covers `span`. For two unturned squares 2 wide with
    // centres 3 apart along x, `room.x` is 3 - (2 + 2) / 2 = 1.
    const Vec2 apart = glm::abs(Turned(second.Center - first.Center, -first.Yaw));
    const float turn = second.Yaw - first.Yaw;
    const Vec2 span = glm::abs(Turned({second.Size.x, 0}, turn)) + glm::abs(Turned({0, second.Size.y}, turn));
    const Vec2 room = apart - (first.Size + span) / 2.0f;
    return std::max(room.x, room.y) >= gap;
}

} // namespace

Vec2 Turned(Vec2 point, float degrees) {
    const float sine = std::sin(degrees * Math::DegToRad);
    const float cosine = std::cos(degrees * Math::DegToRad);
    return {point.x * cosine + point.y * sine, point.y * cosine - point.x * sine};
}

float Footprint::Reach() const {
    return (IsRound ? Size.x : glm::length(Size)) / 2;
}

float Footprint::DistanceTo(Vec2 point) const {
    if (IsRound) return std::max(0.0f, glm::distance(point, Center) - Reach());
    // Only what lies beyond half the size counts on each axis.
    return glm::length(glm::max(glm::abs(Turned(point - Center, -Yaw)) - Size / 2.0f, 0.0f));
}

bool Footprint::Touches(const Footprint& other, float gap) const {
    gap -= Tolerance;
    if (glm::distance(Center, other.Center) >= Reach() + other.Reach() + gap) return false;
    if (other.IsRound) return DistanceTo(other.Center) < other.Reach() + gap;
    if (IsRound) return other.DistanceTo(Center) < Reach() + gap;
    // Each call tries only the axes of its first rectangle, so both are needed.
    return !IsSeparatedByAxesOf(*this, other, gap) && !IsSeparatedByAxesOf(other, *this, gap);
}

} // namespace pitfold
