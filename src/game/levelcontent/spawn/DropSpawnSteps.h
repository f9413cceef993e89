#pragma once

#include "game/levelcontent/spawn/SpawnContext.h"

namespace pitfold {

/// Lays an arc of lightning or chrono items around the start, on the level that introduces them.
class SpawnInGameBonusItemsStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

/// Drops bombs on small items that lie far from the start and near the goals. Only those stay hosts for later steps.
class SpawnBombsStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

/// Drops a few coins among the items.
class SpawnCoinsStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

} // namespace pitfold
