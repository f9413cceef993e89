/*
 * Finds a placed item through its id and its place in that id's list, answering an unknown id or
 * an index out of range with an empty reference.
 */
#include "game/levelcontent/spawn/SpawnContext.h"

namespace pitfold {

Ref<FallingItem> SpawnContext::FindPlaced(const std::string& id, int spawnIndex) const {
    const auto placed = SpawnedItems.find(id);
    if (placed == SpawnedItems.end() || spawnIndex < 0 || spawnIndex >= int(placed->second.size())) return nullptr;
    return placed->second[spawnIndex];
}

} // namespace pitfold
