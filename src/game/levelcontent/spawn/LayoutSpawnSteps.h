#pragma once

#include "game/levelcontent/spawn/SpawnContext.h"

namespace pitfold {

/// Starts loading the template of every item in the layout.
class LoadItemPrefabsStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

/// Makes an anchor for each block.
class SpawnBlocksStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

/// Places the layout's items. It fails on a placement that lies nowhere.
class InstantiateItemsStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

/// Connects the joints that the layout names, and removes the others.
class LinkJointsStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

/// Puts followers on their paths.
class LinkMovingItemsStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

class SpawnBalloonsStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

/// Turns the recipe into goal counts and cards, never asking for more of a placed item than the level holds. It fails
/// on a goal for an item that does not exist.
class SetupGoalsStep final : public IItemSpawnStep {
public:
    Task<> Execute(std::shared_ptr<SpawnContext> context) override;
};

} // namespace pitfold
