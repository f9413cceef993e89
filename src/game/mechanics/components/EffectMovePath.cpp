/*
 * Turns a track's waypoints into a line just above the ground, with a marker at each unless it is
 * a circle, and tells the line's material how long the route is. SetupPath adds to the marker list
 * without emptying it, so HidePath belongs between two setups.
 */
#include "game/mechanics/components/EffectMovePath.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/Handlers.h"
#include "game/mechanics/effects/MovingTracksSettings.h"

namespace pitfold {
namespace {

constexpr float LineHeight = 0.055f;
constexpr float MarkerOffset = 0.05f;
/// Closes the seam where a circle's ends meet.
constexpr float SeamOverlap = 0.05f;

} // namespace

REGISTER_TYPE(EffectMovePath);
REGISTER_HANDLER(EffectMovePath, HidePath);

void EffectMovePath::Describe(Fields& fields) {
    fields("_waypointTemplate", _waypointTemplate);
    fields("_lineRenderer", _lineRenderer);
    fields("_waypointAboveLine", _waypointAboveLine);
}

void EffectMovePath::SetupPath(const std::vector<MovingTrackWaypoint>& waypoints, bool cycle, bool isCircle) {
    if (waypoints.empty()) return;
    // Waypoints are offsets from the parent's position; its rotation and scale are not applied.
    const Ref<Node> anchor = GetNode()->Parent();
    std::vector<Vec3> points;
    for (const MovingTrackWaypoint& waypoint : waypoints) {
        const Vec3 point =
            points.emplace_back(Math::Flat(anchor->Position() + waypoint.Position) + Math::Up * LineHeight);
        if (isCircle || !_waypointTemplate) continue;
        const Ref<Node> marker = _waypoints.emplace_back(_waypointTemplate.Instantiate(GetNode()));
        // The marker sits 0.05 over or under the line, which keeps the two from sharing a plane.
        marker->SetPosition(point + Math::Up * (_waypointAboveLine ? MarkerOffset : -MarkerOffset));
    }
    if (cycle) points.push_back(Vec3(points.front()));
    // Moved only after the closing copy was made, so the last point stays put and the ends
    // overlap. Done earlier, both ends would shift together and the seam would remain.
    if (isCircle) points.front().z -= SeamOverlap;

    // Measured before the points are moved away below. A closed square with sides of 2 has five
    // points and gives 8, so the texture's tiling can follow the route's length.
    float length = 0;
    for (size_t i = 1; i < points.size(); ++i)
        length += glm::distance(points[i - 1], points[i]);
    _lineRenderer->SetPoints(std::move(points));
    _lineRenderer->Overrides().SetFloat("_Tiling_texture", length);
}

void EffectMovePath::HidePath() {
    // The list is emptied before the markers go, and those already destroyed elsewhere are
    // skipped.
    for (Ref<Node> marker : std::exchange(_waypoints, {}))
        if (marker) marker->Destroy();
    _lineRenderer->SetPoints({});
}

} // namespace pitfold
