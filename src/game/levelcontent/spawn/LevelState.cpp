/*
 * Switches the level's malus items on or off together, passing over references that are empty.
 */
#include "game/levelcontent/spawn/LevelState.h"

#include "game/levelcontent/items/FallingItem.h"

namespace pitfold {

void LevelState::SetMalusActive(bool active) const {
    for (const Ref<FallingItem>& malus : MalusSpawnedItems)
        if (malus) malus->SetActive(active);
}

} // namespace pitfold
