#pragma once

#include "engine/scene/Node.h"

namespace pitfold {

class FallingItem;
class Hole;
class LevelManager;

/// What mechanics ask of the level around them.
namespace MechanicsWorld {

/// Running, and not paused. Conditions and effects stand still otherwise.
bool IsBeingPlayed();
/// Empty before the hole is made.
Ref<Hole> LocalHole();
/// Empty when there is no level, or when it is being torn down.
Ref<LevelManager> RunningLevel();

/// From the hole's rim; negative over the opening, and infinite without a hole.
float DistanceToHole(Vec3 position);
/// Zero without a hole.
Vec3 DirectionToHole(Vec3 from);
/// Those around `center`, apart from the item that it is itself; around the hole when `center` is empty.
std::vector<Ref<FallingItem>> OtherItemsInRange(float distance, Ref<Node> center);
/// Each axis on its own.
Vec3 RandomBetween(Vec3 min, Vec3 max);

} // namespace MechanicsWorld
} // namespace pitfold
