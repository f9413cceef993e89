/*
 * Judges points on the ground by two measures, the nearness of bombs and contact with walls, and
 * finds places and ways from them. The hole's position, its radius and the bombs are copied in the
 * constructor, so an instance is out of date once they move; walls are asked of the physics each
 * time. NextStop prefers the straight line and falls back on a grid search, whose way it then
 * shortens.
 */
#include "drive/driver/Terrain.h"

#include <queue>

#include "engine/physics/Physics.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/spawn/LevelState.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold {
namespace {

/// The share of the opening's radius that walls stop.
constexpr float BodyShare = 0.3f;
// A step of 0.75 at a danger of 0.1 costs 0.75 * (1 + 60 * 0.1) = 5.25, so a long way round is
// cheaper.
constexpr float DangerCost = 60;
constexpr float CellSize = 0.75f;
// Bounds the time spent on a goal that cannot be reached.
constexpr int MaxCellsSearched = 6000;
constexpr int DirectionsTried = 12;

using Cell = std::pair<int, int>;

} // namespace

Terrain::Terrain(const Hole& hole, float bombClearance)
    : _start(Math::Flat(hole.Position())),
      _radius(hole.Size() / 2),
      _bombClearance(bombClearance),
      _walls(LayerMask::Of({"Wall", "HoleWall", "LandEdge"})) {
    // A bomb further down than this has dropped below the ground and no longer counts.
    for (const Ref<FallingItem>& bomb : LevelManager::Instance()->LevelState()->MalusSpawnedItems)
        if (bomb && bomb->IsAlive() && bomb->Position().y > -1) _bombs.push_back(Math::Flat(bomb->Position()));
}

// Tests 0.285 of the radius, so a hole of radius 2 is stopped within 0.57 of its centre and its
// rim may overlap a wall.
bool Terrain::IsWalled(Vec3 point) const {
    return !Physics::OverlapSphere(point, _radius * BodyShare * 0.95f, _walls, QueryTriggers::Ignore).empty();
}

// With radius 1 and clearance 0.5, a bomb 1.2 away adds 0.3 and one at 1.5 or more adds nothing.
// Several bombs add up.
float Terrain::Danger(Vec3 point) const {
    float danger = 0;
    for (Vec3 bomb : _bombs)
        danger += std::max(_radius + _bombClearance - glm::distance(bomb, point), 0.0f);
    return danger;
}

std::optional<Vec3> Terrain::PlaceToSwallow(Vec3 item, float itemRadius) const {
    const auto isGood = [&](Vec3 place) { return Danger(place) == 0 && !IsWalled(place); };
    if (isGood(item)) return item;
    // How far the centre may be from the item: radius 2 and item radius 1 leave 1.3. At 0 or less,
    // only the item's own spot is possible.
    const float slack = _radius - itemRadius * 0.7f;
    // Rings from the inside out, so the first with a good place wins; within a ring, the place
    // nearest the hole does.
    for (const float share : {0.35f, 0.7f, 1.0f}) {
        std::optional<Vec3> nearest;
        for (int i = 0; i < DirectionsTried && slack > 0; ++i) {
            const float angle = 2 * Math::Pi * float(i) / DirectionsTried;
            const Vec3 place = item + Vec3(std::cos(angle), 0, std::sin(angle)) * slack * share;
            // The distance is compared first, which spares the physics query for places that would
            // lose anyway.
            if ((!nearest || glm::distance(place, _start) < glm::distance(*nearest, _start)) && isGood(place))
                nearest = place;
        }
        if (nearest) return nearest;
    }
    return std::nullopt;
}

// Danger may fall along the line but not rise: 0.4, 0.2, 0 passes, 0.2, 0.3 fails. Samples are at
// most half a cell apart; `from` itself is not tested for walls.
bool Terrain::IsClearLine(Vec3 from, Vec3 to) const {
    const int steps = int(glm::distance(from, to) / (CellSize / 2)) + 1;
    // A hole that is already too near a bomb may still move away from it.
    float danger = Danger(from);
    for (int i = 1; i <= steps; ++i) {
        const Vec3 point = glm::mix(from, to, float(i) / float(steps));
        if (Danger(point) > danger || IsWalled(point)) return false;
        danger = Danger(point);
    }
    return true;
}

std::optional<Vec3> Terrain::NextStop(Vec3 goal) const {
    if (IsClearLine(_start, goal)) return goal;
    const std::vector<Vec3> way = FindDetour(goal);
    if (way.empty()) return std::nullopt;
    // The first point is taken without a test, so there is a stop whenever there is a way.
    size_t furthest = 0;
    while (furthest + 1 < way.size() && IsClearLine(_start, way[furthest + 1]))
        ++furthest;
    return way[furthest];
}

std::vector<Vec3> Terrain::FindDetour(Vec3 goal) const {
    struct Visit {
        float Cost;
        Cell From;
    };
    const auto pointOf = [&](Cell cell) { return _start + Vec3(cell.first, 0, cell.second) * CellSize; };
    const Cell origin{0, 0};
    std::map<Cell, Visit> visits{{origin, {0, origin}}};
    // Ordered by the cost so far plus the straight distance to the goal, the cheapest first.
    std::priority_queue<std::pair<float, Cell>, std::vector<std::pair<float, Cell>>, std::greater<>> open;
    open.emplace(0, origin);

    for (int searched = 0; !open.empty() && searched < MaxCellsSearched; ++searched) {
        const Cell cell = open.top().second;
        open.pop();
        if (glm::distance(pointOf(cell), goal) < CellSize) {
            std::vector<Vec3> way{goal};
            for (Cell back = cell; back != origin; back = visits.at(back).From) {
                // A high cost only discourages danger. This rejects the whole way if a cell is
                // worse than both the start and a third of the clearance.
                if (Danger(pointOf(back)) > std::max(Danger(_start), _bombClearance / 3)) return {};
                way.push_back(pointOf(back));
            }
            return {way.rbegin(), way.rend()};
        }
        for (const auto& [dx, dz] : {Cell{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}}) {
            const Cell next{cell.first + dx, cell.second + dz};
            const Vec3 point = pointOf(next);
            const float cost =
                visits.at(cell).Cost + glm::distance(point, pointOf(cell)) * (1 + DangerCost * Danger(point));
            const auto known = visits.find(next);
            // Walls are checked on the first visit only, as a known cell has passed already. A
            // cheaper route to a known cell replaces the old one and queues it again.
            if (known != visits.end() ? known->second.Cost <= cost : IsWalled(point)) continue;
            visits.insert_or_assign(next, Visit{cost, cell});
            open.emplace(cost + glm::distance(point, goal), next);
        }
    }
    return {};
}

} // namespace pitfold
