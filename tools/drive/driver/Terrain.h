#pragma once

#include "core/math/Math.h"
#include "engine/scene/Layer.h"

namespace pitfold {

class Hole;

/// Where the hole can go at this moment, and where it had better not. All points lie on the ground.
class Terrain {
public:
    /// `bombClearance` is from the rim to a bomb's centre.
    Terrain(const Hole& hole, float bombClearance);

    /// The safe place nearest to `item` from which it is still over the opening; nothing if there is none.
    std::optional<Vec3> PlaceToSwallow(Vec3 item, float itemRadius) const;
    /// The point to head for on the way to `goal`; nothing if no way leads there.
    std::optional<Vec3> NextStop(Vec3 goal) const;

private:
    bool IsWalled(Vec3 point) const;
    /// How far a bomb would be inside the hole's reach; 0 where it is safe.
    float Danger(Vec3 point) const;
    bool IsClearLine(Vec3 from, Vec3 to) const;
    /// From the hole to `goal`, by way of a grid; empty if there is none.
    std::vector<Vec3> FindDetour(Vec3 goal) const;

    Vec3 _start;
    float _radius;
    float _bombClearance;
    LayerMask _walls;
    std::vector<Vec3> _bombs;
};

} // namespace pitfold
