#pragma once

#include "core/object/Pool.h"
#include "engine/anim/Octree.h"
#include "engine/scene/Node.h"

namespace pitfold {

class GroundDecorationPlane;

/// One planned decoration.
struct GroundDecorationSpawnData {
    Ref<GroundDecorationPlane> Plane;
    Vec3 Position;
    Vec3 Rotation;
    float Scale = 0;
    float ScaleMultiplier = 1;
    int PrefabIndex = 0;
    /// Set while it is shown.
    Ref<Node> InstanceObject;
};

struct GroundDecorationOctreeNodeData {
    std::vector<GroundDecorationSpawnData> InstancesSpawnData;
};

/// Plans the decorations of a whole ground once, in cells, and makes only those near the hole.
class GroundDecorations {
public:
    /// Scatters over every active plane below `root`, which is also the parent of the instances.
    GroundDecorations(Ref<Node> root, float cellSize);

    void ShowAround(Vec3 center, int holeLevel);
    void Rescale(int holeLevel) const;

private:
    void Scatter(Ref<GroundDecorationPlane> plane, float cellSize);
    static GroundDecorationOctreeNodeData PlanCell(Ref<GroundDecorationPlane> plane, const Bounds& area,
                                                   const Rect& cell);
    Pool<Ref<Node>>& PoolFor(const GroundDecorationSpawnData& decoration);

    Ref<Node> _root;
    std::vector<GroundDecorationOctreeNodeData> _cells;
    /// These two hold indexes into `_cells`, in ascending order.
    Octree<size_t> _nodeOctree;
    std::vector<size_t> _shownCells;
    /// By the template's root.
    std::map<Ref<Node>, Pool<Ref<Node>>> _decorationPools;
};

} // namespace pitfold
