/*
 * Answers questions about the running game for conditions and effects. Each call looks up the
 * current game, hole or level afresh and keeps nothing, and where one is absent it returns a
 * neutral value, so callers need no checks of their own for the distance, direction and range
 * queries.
 */
#include "game/mechanics/MechanicsWorld.h"

#include "core/math/Random.h"
#include "game/config/IGameManager.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/LevelManager.h"

namespace pitfold::MechanicsWorld {

bool IsBeingPlayed() {
    IGameManager* const game = IGameManager::Instance();
    return game && !game->IsPause && game->State() == GameState::Playing;
}

Ref<Hole> LocalHole() {
    IGameManager* const game = IGameManager::Instance();
    return game ? game->LocalPlayer() : nullptr;
}

Ref<LevelManager> RunningLevel() {
    const Ref<LevelManager> level = LevelManager::Instance();
    return level && !level->GetNode()->IsBeingDestroyed() ? level : nullptr;
}

float DistanceToHole(Vec3 position) {
    const Ref<Hole> hole = LocalHole();
    // Size is a diameter, so half of it is taken off: with size 4, a point 5 from the centre gives
    // 3 and one 1 away gives -1. Infinity makes every "near enough" test fail.
    return hole ? glm::distance(hole->Position(), position) - hole->Size() / 2 : INFINITY;
}

Vec3 DirectionToHole(Vec3 from) {
    const Ref<Hole> hole = LocalHole();
    return hole ? Math::Normalized(hole->Position() - from) : Vec3();
}

std::vector<Ref<FallingItem>> OtherItemsInRange(float distance, Ref<Node> center) {
    const Ref<LevelManager> level = RunningLevel();
    if (!level) return {};
    std::vector<Ref<FallingItem>> items = level->GetAllItemsInRange(distance, center);
    // The range query can also return the item at the centre, which must not act on itself.
    std::erase_if(items, [&](Ref<FallingItem> item) { return item->GetNode() == center; });
    return items;
}

Vec3 RandomBetween(Vec3 min, Vec3 max) {
    return {Random::Range(min.x, max.x), Random::Range(min.y, max.y), Random::Range(min.z, max.z)};
}

} // namespace pitfold::MechanicsWorld
