/*
 * Declares how a level is asked for its items: one request builds the level from its layout and
 * yields a LevelState, the other adds special items to a state that exists already. The requests
 * carry what the steps need, so that these take the level's data and prefab lists from there.
 */
#pragma once

#include "core/async/Task.h"
#include "game/levelcontent/spawn/DifficultyTier.h"

namespace pitfold {

class FallingItemList;
class IFallingItemProvider;
class Level;
class Node;
struct LevelData;
struct LevelState;

// Some members share the name of their type, which is why the types are written with their
// namespace.
struct ItemSpawnRequest {
    std::shared_ptr<pitfold::Level> Level;
    std::shared_ptr<pitfold::LevelData> LevelData;
    Ref<Node> LevelContainer;
    // Held by value, so its type must be complete here, while the shared pointers manage with
    // forward declarations. When empty, the level's own bomb settings apply unchanged.
    std::optional<pitfold::DifficultyTier> DifficultyTier;
    /// The number of completed levels.
    int CurrentPlayerLevel = 0;
    bool EnableBalloons = false;
    std::shared_ptr<IFallingItemProvider> FallingItemProvider;
    std::shared_ptr<FallingItemList> BonusPrefabsList;
    std::shared_ptr<FallingItemList> MalusPrefabsList;
};

struct SpecialItemSpawnRequest {
    std::shared_ptr<LevelState> State;
    Ref<Node> LevelContainer;
    std::shared_ptr<FallingItemList> SpecialPrefabsList;
    std::shared_ptr<FallingItemList> TeamEventPrefabsList;
    std::shared_ptr<FallingItemList> SoloEventPrefabsList;
};

/// Turns a layout into live items.
class IItemSpawnService {
public:
    static inline std::shared_ptr<IItemSpawnService> Instance;

    virtual ~IItemSpawnService() = default;

    virtual Task<std::shared_ptr<LevelState>> SpawnItems(ItemSpawnRequest request) = 0;
    /// Adds the live events' items when the player starts the level.
    virtual Task<> SpawnSpecialItems(SpecialItemSpawnRequest request) = 0;
};

} // namespace pitfold
