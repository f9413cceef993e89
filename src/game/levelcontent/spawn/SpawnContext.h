#pragma once

#include "game/levelcontent/spawn/IItemSpawnService.h"
#include "game/levelcontent/spawn/LevelState.h"

namespace pitfold {

class FallingItemDefinition;

/// What the steps of one level's build hand to each other. The maps are by item id.
struct SpawnContext {
    /// The placed item of that id and spawn index; empty when there is none.
    Ref<FallingItem> FindPlaced(const std::string& id, int spawnIndex) const;

    ItemSpawnRequest Request;
    std::shared_ptr<LevelState> State = std::make_shared<LevelState>();

    OrderedMap<std::string, Task<Ref<FallingItem>>> LoadingTasks;
    /// One anchor for each of the layout's blocks.
    std::vector<Ref<Node>> Blocks;
    std::map<std::string, std::shared_ptr<FallingItemDefinition>> ItemsData;
    std::map<std::string, std::vector<Ref<FallingItem>>> SpawnedItems;
    /// What the placed items will release later, and what their mechanics have spawned already.
    std::map<std::string, int> SpawnDataItems;
    std::map<std::string, int> RuntimeSpawnerItems;
    std::vector<std::string> RecipeIds;
};

class IItemSpawnStep {
public:
    virtual ~IItemSpawnStep() = default;
    virtual Task<> Execute(std::shared_ptr<SpawnContext> context) = 0;
};

class ISpecialItemSpawnStep {
public:
    virtual ~ISpecialItemSpawnStep() = default;
    virtual Task<> Execute(SpecialItemSpawnRequest request) = 0;
};

} // namespace pitfold
