/*
 * Holds the two step lists and runs them one step at a time, each awaited before the next begins.
 * The level steps pass results along through one shared SpawnContext, whose State becomes the
 * result; the special steps work from the request alone.
 */
#include "game/levelcontent/spawn/ItemSpawnService.h"

#include "game/levelcontent/spawn/DropSpawnSteps.h"
#include "game/levelcontent/spawn/LayoutSpawnSteps.h"
#include "game/levelcontent/spawn/SpecialSpawnSteps.h"

namespace pitfold {

// The order matters. Blocks and prefabs come before the items that need them, links and balloons
// after the items they look up, goals once the supply is counted, and bombs once the goals are
// known.
ItemSpawnService::ItemSpawnService()
    : _spawnSteps{std::make_shared<LoadItemPrefabsStep>(),  std::make_shared<SpawnBlocksStep>(),
                  std::make_shared<InstantiateItemsStep>(), std::make_shared<LinkJointsStep>(),
                  std::make_shared<LinkMovingItemsStep>(),  std::make_shared<SpawnBalloonsStep>(),
                  std::make_shared<SetupGoalsStep>(),       std::make_shared<SpawnInGameBonusItemsStep>(),
                  std::make_shared<SpawnBombsStep>(),       std::make_shared<SpawnCoinsStep>()},
      _specialSteps{std::make_shared<SpawnLadderItemsStep>(), std::make_shared<SpawnTeamEventItemsStep>(),
                    std::make_shared<SpawnSoloEventItemsStep>(), std::make_shared<SpawnMetaFeaturesItemsStep>()} {}

ItemSpawnService::~ItemSpawnService() = default;

Task<std::shared_ptr<LevelState>> ItemSpawnService::SpawnItems(ItemSpawnRequest request) {
    const auto context = std::make_shared<SpawnContext>(std::move(request));
    for (const auto& step : _spawnSteps)
        co_await step->Execute(context);
    co_return context->State;
}

Task<> ItemSpawnService::SpawnSpecialItems(SpecialItemSpawnRequest request) {
    for (const auto& step : _specialSteps)
        co_await step->Execute(request);
}

} // namespace pitfold
