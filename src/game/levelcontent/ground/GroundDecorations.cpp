/*
 * Plans decorations at random once, then shows those around a moving centre. The constructor
 * scatters over the planes: Scatter cuts an area into cells, PlanCell fills a cell with records,
 * and the octree stores the cell's index in `_cells`. ShowAround asks the octree for nearby cells,
 * returns the instances of cells left behind to their pools and takes instances for new ones. As
 * the plan stays fixed, a cell that comes back into reach looks the same as before.
 */
#include "game/levelcontent/ground/GroundDecorations.h"

#include "core/math/Random.h"
#include "game/levelcontent/ground/GroundDecorationPlane.h"

namespace pitfold {
namespace {

constexpr float OctreeSize = 120;
constexpr float SampleSpacing = 2;
constexpr float ScaleJitter = 0.05f;
constexpr size_t PoolCapacity = 10000;

/// Decorations grow, and show further off, up to this hole level.
constexpr float FullGrowthLevel = 20;
constexpr float MinShowRadius = 20;
constexpr float MaxShowRadius = 80;

// A plane that scales with the level ignores the drawn Scale, which PlanCell leaves at 0 for it.
// The multiplier, between 0.95 and 1.05, applies either way.
float ScaleOf(const GroundDecorationSpawnData& decoration, float growth) {
    const GroundDecorationPlane& plane = *decoration.Plane;
    const float scale = plane.ScaleWithLevel ? Math::Lerp(plane.Scale.Min, plane.Scale.Max, growth) : decoration.Scale;
    return scale * decoration.ScaleMultiplier;
}

} // namespace

GroundDecorations::GroundDecorations(Ref<Node> root, float cellSize)
    : _root(root), _nodeOctree(OctreeSize, root->Position(), cellSize) {
    // The lower bound on the cell size also keeps the loops in Scatter moving, since a step of 0
    // would never reach the end.
    for (const Ref<GroundDecorationPlane>& plane : root->GetAllInChildren<GroundDecorationPlane>())
        if (!plane->Prefabs.empty()) Scatter(plane, std::max(cellSize, SampleSpacing));
}

void GroundDecorations::Scatter(Ref<GroundDecorationPlane> plane, float cellSize) {
    const Bounds area = plane->GetBounds();
    const Vec2 end{area.Max().x, area.Max().z};
    for (Vec2 corner{area.Min().x, 0}; corner.x < end.x; corner.x += cellSize) {
        for (corner.y = area.Min().z; corner.y < end.y; corner.y += cellSize) {
            // Cells at the far sides are cut to the area: a width of 25 in cells of 10 gives 10,
            // 10 and 5.
            const Rect cell = Rect::FromMinMax(corner, glm::min(corner + cellSize, end));
            // The index is read before the push below, so it is the one that the planned cell is
            // about to get.
            _nodeOctree.Add(_cells.size(), _root->Position() + Vec3(cell.Center().x, 0, cell.Center().y));
            _cells.push_back(PlanCell(plane, area, cell));
        }
    }
}

GroundDecorationOctreeNodeData GroundDecorations::PlanCell(Ref<GroundDecorationPlane> plane, const Bounds& area,
                                                           const Rect& cell) {
    GroundDecorationOctreeNodeData planned;
    // Points lie 2 apart from the cell's corner, so a cell of 10 by 10 tests 25 of them, and a
    // SpawnPercent of 0.1 leaves two or three on average.
    for (Vec2 point = cell.Min(); point.x < cell.Max().x; point.x += SampleSpacing) {
        for (point.y = cell.y; point.y < cell.Max().y; point.y += SampleSpacing) {
            if (Random::Value() > plane->SpawnPercent) continue;
            GroundDecorationSpawnData& decoration = planned.InstancesSpawnData.emplace_back(plane);
            Vec3& position = decoration.Position;
            position = {point.x + plane->Position.Random(), plane->Height.Random(), point.y + plane->Position.Random()};
            decoration.PrefabIndex = Random::Range(0, int(plane->Prefabs.size()));
            decoration.ScaleMultiplier = Random::Range(1 - ScaleJitter, 1 + ScaleJitter);
            // The random offset can carry a point over the border. Clamping pulls x and z back,
            // while the height keeps its drawn value even outside the box.
            if (plane->RestraintBetweenBounds)
                position = Math::Flat(glm::clamp(position, area.Min(), area.Max())) + Math::Up * position.y;
            if (!plane->ScaleWithLevel) decoration.Scale = plane->Scale.Random();
            if (plane->FollowRotation) decoration.Rotation.y = plane->GetNode()->Euler().y;
        }
    }
    return planned;
}

// Pools are keyed by template, so planes that use the same prefab share one. The returned
// reference stays valid when further pools are added, because a map does not move its elements.
Pool<Ref<Node>>& GroundDecorations::PoolFor(const GroundDecorationSpawnData& decoration) {
    const Ref<Node> original = decoration.Plane->Prefabs[decoration.PrefabIndex].Original();
    if (const auto found = _decorationPools.find(original); found != _decorationPools.end()) return found->second;

    Pool<Ref<Node>>::Hooks hooks{.Create = [original, root = _root] { return Instantiate(original, root); },
                                 .OnTake = [](const Ref<Node>& node) { node->SetActive(true); },
                                 .OnRelease = [](const Ref<Node>& node) { node->SetActive(false); },
                                 .OnDiscard = [](const Ref<Node>& node) { node->Destroy(); }};
    return _decorationPools.try_emplace(original, std::move(hooks), PoolCapacity).first->second;
}

void GroundDecorations::ShowAround(Vec3 center, int holeLevel) {
    const float growth = Math::Clamp01(float(holeLevel + 1) / FullGrowthLevel);
    std::vector<size_t> near;
    // The radius grows from 20 to 80 with the level: hole level 9 gives a growth of 0.5 and a
    // radius of 50.
    _nodeOctree.GetNearby(center, Math::Lerp(MinShowRadius, MaxShowRadius, growth), near);
    // With no cell in reach, whatever was shown last stays in place.
    if (near.empty()) return;

    // The old list is walked while `near` already takes its place. Instances are released before
    // any are taken, so the second loop can reuse them. The binary search needs `near` in
    // ascending order.
    for (const size_t cell : std::exchange(_shownCells, near)) {
        if (std::ranges::binary_search(near, cell)) continue;
        for (GroundDecorationSpawnData& decoration : _cells[cell].InstancesSpawnData)
            PoolFor(decoration).Release(std::exchange(decoration.InstanceObject, nullptr));
    }
    for (const size_t cell : near) {
        for (GroundDecorationSpawnData& decoration : _cells[cell].InstancesSpawnData) {
            // Set for cells that stay in reach; these keep their pose and scale, and Rescale is
            // what resizes them.
            if (decoration.InstanceObject) continue;
            decoration.InstanceObject = PoolFor(decoration).Take();
            decoration.InstanceObject->SetPose(decoration.Position, Math::Euler(decoration.Rotation));
            decoration.InstanceObject->SetLocalScale(ScaleOf(decoration, growth));
        }
    }
}

void GroundDecorations::Rescale(int holeLevel) const {
    const float growth = Math::Clamp01(float(holeLevel) / FullGrowthLevel);
    for (const size_t cell : _shownCells)
        for (const GroundDecorationSpawnData& decoration : _cells[cell].InstancesSpawnData)
            if (decoration.InstanceObject && decoration.Plane->ScaleWithLevel)
                decoration.InstanceObject->SetLocalScale(ScaleOf(decoration, growth));
}

} // namespace pitfold
