#pragma once

#include "game/levelcontent/spawn/SpawnContext.h"

namespace pitfold {

/// Drops this week's ladder items.
class SpawnLadderItemsStep final : public ISpecialItemSpawnStep {
public:
    Task<> Execute(SpecialItemSpawnRequest request) override;
};

/// Places one team-event item in front of the hole, and drops two more of its kind.
class SpawnTeamEventItemsStep final : public ISpecialItemSpawnStep {
public:
    Task<> Execute(SpecialItemSpawnRequest request) override;
};

class SpawnSoloEventItemsStep final : public ISpecialItemSpawnStep {
public:
    Task<> Execute(SpecialItemSpawnRequest request) override;
};

/// Asks every running feature with items of its own for them, in the feature manager's order; each takes its carriers
/// from what the earlier ones left.
class SpawnMetaFeaturesItemsStep final : public ISpecialItemSpawnStep {
public:
    Task<> Execute(SpecialItemSpawnRequest request) override;
};

} // namespace pitfold
