#pragma once

#include "game/levelcontent/spawn/IItemSpawnService.h"

namespace pitfold {

class IItemSpawnStep;
class ISpecialItemSpawnStep;

/// Runs the spawn steps in their order. A step that fails ends the run, and fails its task.
class ItemSpawnService final : public Service, public IItemSpawnService {
public:
    ItemSpawnService();
    ~ItemSpawnService() override;

    Task<std::shared_ptr<LevelState>> SpawnItems(ItemSpawnRequest request) override;
    Task<> SpawnSpecialItems(SpecialItemSpawnRequest request) override;

private:
    std::vector<std::shared_ptr<IItemSpawnStep>> _spawnSteps;
    std::vector<std::shared_ptr<ISpecialItemSpawnStep>> _specialSteps;
};

} // namespace pitfold
