/*
 * Adds the items of live events and running features to a level through separate steps that share
 * the request's level state and container. The event steps first check their switches and
 * conditions, then load an original and hand it to `ItemDrops`, which places it either at a fixed
 * point in front or over a host. Host counts decide whether an event fits into the level. The
 * feature step leaves spawning to the handlers and only records what they return. Since loading
 * suspends a step, they are coroutines, and a failed condition ends one early without an error.
 */
#include "game/levelcontent/spawn/SpecialSpawnSteps.h"

#include "core/math/Random.h"
#include "game/backend/IConnectivityManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelcontent/RunningLevel.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemList.h"
#include "game/levelcontent/spawn/IFeatureItems.h"
#include "game/levelcontent/spawn/ItemDrops.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/levelcontent/spawn/SpawnTunables.h"
#include "game/registry/IFeatureManager.h"

namespace pitfold {
namespace {

/// Where an event's first item stands, so that the player cannot miss it.
const Vec3 FrontPoint{0, 0, 3};
const Vec3 FrontLeftPoint{-2.1213203f, 0, 2.1213203f};
constexpr float FrontScale = 1.5f;
constexpr float MaxFrontLeftScale = 2;
constexpr Quat Unturned{1, 0, 0, 0};
constexpr int TeamEventItemsPerLevel = 3;

// A switch that nothing has filled in is null and counts as off.
bool IsOn(bool (*switchOf)()) {
    return switchOf && switchOf();
}

bool IsOrdinaryLevel() {
    return !RunningLevel::IsBreaktime() && !RunningLevel::IsDebugForced();
}

// The integer range leaves out its upper end, so with four items the index drawn is 0 to 3.
Task<Ref<FallingItem>> LoadAnyOf(const FallingItemList& list) {
    return FallingItemList::LoadWithDefinitionAsync(list.GetDefinitionAt(Random::Range(0, list.ItemsCount())));
}

/// More than a level could ever host; remote values beyond it are cut down to it.
constexpr int MostLadderDrops = 1000;

// Counts only the items dropped over hosts. With the first levels set to 4, the level of
// appearance gets 3 here plus the one in front, the next level gets 4, and later levels draw a
// random number between the two limits.
int LadderDropCount(int levelsSinceAppearance) {
    const ABTestManager& tunables = *ABTestManager::Instance;
    if (!IsOn(LiveEventItems::Switches.LadderOn)) return 0;
    const int firstLevels = std::clamp(SpawnTunables::SpecialItemsInFirst2Levels(tunables), 0, MostLadderDrops);
    // On the first level one of the items stands in front.
    if (levelsSinceAppearance == 0) return firstLevels - 1;
    if (levelsSinceAppearance == 1) return firstLevels;
    const int fewest = std::clamp(SpawnTunables::MinSpecialItemsInLevel(tunables), 0, MostLadderDrops);
    // The lower limit of this clamp is the minimum just found, so the range cannot turn around: a
    // minimum of 8 with a maximum of 5 gives 8 for both.
    const int most = std::clamp(SpawnTunables::MaxSpecialItemsInLevel(tunables), fewest, MostLadderDrops);
    // One is added because the upper end is left out; limits of 3 and 5 yield 3, 4 or 5.
    return Random::Range(fewest, most + 1);
}

} // namespace

Task<> SpawnLadderItemsStep::Execute(SpecialItemSpawnRequest request) {
    if (!LiveEventItems::LadderItem) co_return;
    const LiveEventSwitches& events = LiveEventItems::Switches;
    if (!IsOn(events.TeamEventOn) || !events.LadderLevelAppearance) co_return;
    // Only the first two levels of appearance are told apart from the rest.
    const int levelsSinceAppearance =
        int(std::min<int64_t>(int64_t(RunningLevel::LevelNumber()) - int64_t(events.LadderLevelAppearance()), 2));
    // Negative means that the ladder has not appeared yet at this level.
    if (levelsSinceAppearance < 0 || !IsOrdinaryLevel()) co_return;

    const int count = LadderDropCount(levelsSinceAppearance);
    const std::shared_ptr<FallingItemDefinition> item = LiveEventItems::LadderItem();
    const Ref<FallingItem> original = item ? co_await FallingItemList::LoadWithDefinitionAsync(item) : nullptr;
    // A missing definition and a failed load end up here alike, since both leave the reference
    // empty.
    if (!original) {
        const std::string place = LiveEventItems::LadderItemPlace ? LiveEventItems::LadderItemPlace() : std::string();
        co_return Log::Error("Missing definition or prefab for Ladder special item {}", place);
    }

    const ItemDrops drops(*request.State, request.LevelContainer);
    // The drops come all together or not at all, and at least one host must remain over: 4 drops
    // need 5 hosts. The item in front needs no host and is placed regardless.
    if (count < drops.HostCount())
        for (int i = 0; i < count; ++i)
            drops.DropOverHost(original, i);
    if (levelsSinceAppearance == 0) drops.Drop(original, FrontPoint, Unturned, FrontScale);
}

// A single load serves every item placed here, which keeps them of one kind.
Task<> SpawnTeamEventItemsStep::Execute(SpecialItemSpawnRequest request) {
    const ItemDrops drops(*request.State, request.LevelContainer);
    if (!IsOn(LiveEventItems::Switches.TeamEventOn) || !RunningLevel::Manager()->CanSpawnTeamEventItems()) co_return;
    // Below three hosts the event brings nothing, not even its front item, although only two of
    // the items are dropped over hosts.
    if (drops.HostCount() < TeamEventItemsPerLevel) co_return;

    const Ref<FallingItem> original = co_await LoadAnyOf(*request.TeamEventPrefabsList);
    if (!original) co_return;
    drops.Drop(original, FrontPoint, Unturned, FrontScale);
    for (int i = 0; i < TeamEventItemsPerLevel - 1; ++i)
        drops.DropOverHost(original, i);
}

// The count must stay below the number of hosts, even on the first level, where one item stands in
// front. A missing callback or connectivity manager counts as a refusal, and the connectivity test
// runs only after the other conditions have passed.
Task<> SpawnSoloEventItemsStep::Execute(SpecialItemSpawnRequest request) {
    const LiveEventSwitches& events = LiveEventItems::Switches;
    if (!IsOn(events.SoloEventOn) || !events.SoloEventItemsPerLevel || !events.SoloEventLevelAppearance) co_return;
    const ItemDrops drops(*request.State, request.LevelContainer);
    const int count = events.SoloEventItemsPerLevel();
    if (!IsOrdinaryLevel() || count >= drops.HostCount()) co_return;
    const auto& canCollect = LiveEventItems::PlayerCanCollectItemsForSoloEvent;
    if (!canCollect || !canCollect()) co_return;
    IConnectivityManager* connectivity = IConnectivityManager::Instance();
    if (!connectivity || !connectivity->PseudoinstantConnectivityTest()) co_return;

    const bool isFirstTime = RunningLevel::LevelNumber() == events.SoloEventLevelAppearance();
    // Each turn draws and loads anew, so the kinds may be mixed. A failed load costs only its own
    // item; if it is the first one on the event's first level, no other item takes the place in
    // front.
    for (int i = 0; i < count; ++i) {
        const Ref<FallingItem> original = co_await LoadAnyOf(*request.SoloEventPrefabsList);
        if (!original) continue;
        if (isFirstTime && i == 0)
            drops.Drop(original, FrontLeftPoint, Unturned, Random::Range(FrontScale, MaxFrontLeftScale));
        else
            drops.DropOverHost(original, i);
    }
}

// Handlers are awaited one after another, never side by side, because each works on the state that
// the previous one has left.
Task<> SpawnMetaFeaturesItemsStep::Execute(SpecialItemSpawnRequest request) {
    const IFeatureManager* manager = IFeatureManager::Current();
    if (!manager) co_return;
    for (const std::shared_ptr<IFeatureItems>& handler : manager->ItemHandlers()) {
        const std::vector<Ref<FallingItem>> items =
            co_await handler->TrySpawnItemsAsync(request.State, request.LevelContainer);
        // Handlers return their items, and they join the level's list here, before the next
        // handler is asked.
        request.State->Items.insert(request.State->Items.end(), items.begin(), items.end());
    }
}

} // namespace pitfold
