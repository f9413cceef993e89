/*
 * Three spawn steps drop extra items into a level whose layout items and goals are already in
 * place. They share the SpawnContext and draw on the state's AvailableItemsToSpawnOn, the list of
 * hosts. The bomb step narrows that list by distance to the goals in RecipeIds, then uses up one
 * host per bomb, so the coin step after it works with what is left. The bonus step needs no hosts
 * and lays its items at fixed places.
 */
#include "game/levelcontent/spawn/DropSpawnSteps.h"

#include "core/math/Random.h"
#include "game/config/IApp.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelcontent/RunningLevel.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/levelcontent/items/FallingItemList.h"
#include "game/levelcontent/items/FallingItemProvider.h"
#include "game/levelcontent/items/ItemIds.h"
#include "game/levelcontent/spawn/ItemDrops.h"
#include "game/levelcontent/spawn/SpawnTunables.h"
#include "game/progression/LevelData.h"

namespace pitfold {
namespace {

using Context = std::shared_ptr<SpawnContext>;

// The places lie on a circle of radius 3 around the origin, at height 1, in pairs mirrored in x.
// Yaws are matched to them by index, so a yaw list may have six entries at most; the four of
// lightning use the first four places.
const Vec3 ArcPlaces[] = {{-1.02606f, 1, 2.819078f}, {1.02606f, 1, 2.819078f},    {-2.598076f, 1, 1.5f},
                          {2.598076f, 1, 1.5f},      {-2.89778f, 1, -0.7764466f}, {2.89778f, 1, -0.7764466f}};
constexpr float LightningYaws[] = {75, 120, 60, 150};
constexpr float ChronoYaws[] = {75, 105, 45, 135, -15, 195};
constexpr float ArcItemScale = 0.5f;

constexpr int MaxBombHostLevel = 3;
constexpr float BombFreeRadius = 10;
constexpr float MinBombHeight = 10;

constexpr int MaxCoins = 10;
constexpr float MinCoinScale = 1;
constexpr float MaxCoinScale = 4;

// With no level completed the player is on level 1.
int LevelNumber(const SpawnContext& context) {
    return context.Request.CurrentPlayerLevel + 1;
}

// The context and id are taken by value so that they outlive the suspension at the load. The span
// only points at its numbers, so these must live as long; the callers pass constants.
Task<> LayArc(Context context, std::string id, std::span<const float> yaws) {
    const Ref<FallingItem> original = co_await context->Request.BonusPrefabsList->LoadPrefabWithIdAsync(id);
    if (!original) co_return;
    const ItemDrops drops(*context->State, context->Request.LevelContainer);
    for (size_t i = 0; i < yaws.size(); ++i)
        drops.Drop(original, ArcPlaces[i], Math::Euler(0, yaws[i], 0), ArcItemScale);
}

// Erases the hosts that may not carry a bomb. The tier shifts both ends of the distance window: a
// window of 2 to 8 with a tier of 1 and -3 becomes 3 to 5. RecipeIds must be filled by now,
// because without goals no host passes.
void KeepOnlyBombHosts(SpawnContext& context) {
    Vec2 window = context.Request.LevelData->BombProximity;
    if (const auto& tier = context.Request.DifficultyTier)
        window += Vec2(tier->MinBombProximity, tier->MaxBombProximity);
    const auto isGoal = [&](const FallingItem& item) {
        return std::ranges::find(context.RecipeIds, item.Id()) != context.RecipeIds.end();
    };

    std::vector<Ref<FallingItem>>& hosts = context.State->AvailableItemsToSpawnOn;
    // Goal positions are gathered before anything is erased, so a goal that is itself too close to
    // the start or too high in level still draws bombs to its neighbours.
    std::vector<Vec3> goals;
    for (const Ref<FallingItem>& host : hosts)
        if (isGoal(*host)) goals.push_back(host->Position());

    const auto distanceToGoals = [&](const FallingItem& host) {
        // A goal counts as being at distance 0, so it can host a bomb only when the window starts
        // at 0 or below.
        if (isGoal(host)) return 0.0f;
        const Vec3 position = host.Position();
        float nearest = INFINITY;
        for (const Vec3& goal : goals) {
            const Vec3 offset = goal - position;
            nearest = std::min(nearest, offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
        }
        // The root is taken once at the end, as squared distances give the same nearest goal. It
        // stays infinite when there are no goals, and the isfinite() test then rejects the host.
        return std::sqrt(nearest);
    };
    std::erase_if(hosts, [&](const Ref<FallingItem>& host) {
        if (host->IsContainedIn || host->Definition()->Level > MaxBombHostLevel) return true;
        if (glm::length(host->Position()) <= BombFreeRadius) return true;
        const float distance = distanceToGoals(*host);
        return !(std::isfinite(distance) && distance >= window.x && distance <= window.y);
    });
}

int DrawBombCount(const ItemSpawnRequest& request) {
    // The cap leaves room for the + 1 below, which would overflow at the largest int.
    const Vec2Int range = glm::min(request.LevelData->BombAmount, std::numeric_limits<int>::max() - 1);
    double count = Random::Range(range.x, range.y + 1);
    if (request.DifficultyTier) count += request.DifficultyTier->AmountOfBombs;

    // The new ease mechanic takes precedence over the legacy one, and their reductions are never
    // combined. Rounding up favours the larger count: 3 bombs at a factor of 0.5 give 1.5, so 2.
    if (RunningLevel::IsNewEaseMechanicActive())
        return Math::CeilToInt(float(count) *
                               RunningLevel::EaseBombModifier(request.LevelData->FailNumberForActivation));
    if (RunningLevel::Manager()->IsLegacyEaseMechanicActive())
        return Math::CeilToInt(count * SpawnTunables::EaseMechanicMalusReductionCoeff(*ABTestManager::Instance));
    return Math::CeilToInt(count);
}

} // namespace

Task<> SpawnInGameBonusItemsStep::Execute(Context context) {
    if (RunningLevel::IsDebugForced()) co_return;
    const GameSettings& settings = IApp::Settings();
    if (LevelNumber(*context) == settings.UnlockInGameLightningSpecialLevel)
        co_await LayArc(context, ItemIds::Lightning, LightningYaws);
    if (LevelNumber(*context) == settings.UnlockInGameChronoSpecialLevel)
        co_await LayArc(context, ItemIds::Chrono, ChronoYaws);
}

Task<> SpawnBombsStep::Execute(Context context) {
    if (LevelNumber(*context) < ABTestManager::Instance->BombsUnlockLevel() || RunningLevel::IsBreaktime()) co_return;
    const ItemSpawnRequest& request = context->Request;
    LevelState& state = *context->State;
    // The hosts are narrowed even when the draw gives no bombs, and later steps see the shorter
    // list.
    KeepOnlyBombHosts(*context);
    state.BombAmount = DrawBombCount(request);

    const ItemDrops drops(state, request.LevelContainer);
    // There must be more hosts than bombs, since each bomb takes one off the list. Five bombs need
    // at least six hosts; with five, none is dropped. A tier can also bring the amount below zero,
    // which drops nothing.
    if (state.BombAmount > 0 && drops.HostCount() > state.BombAmount) {
        const Ref<FallingItem> bomb = co_await request.MalusPrefabsList->LoadPrefabWithIdAsync(ItemIds::Bomb);
        for (int i = 0; bomb && i < state.BombAmount; ++i) {
            Vec3 point = drops.TakePointOverHost(i);
            // Lifts the low starts. Over a host 2 high standing at height 0, the first three
            // points are at 3, 8 and 13, and become 10, 10 and 13.
            point.y = std::max(point.y, MinBombHeight);
            state.MalusSpawnedItems.push_back(drops.Drop(bomb, point, Random::Rotation()));
        }
    }
    // The level manager gets this state only once every step has run, so it cannot do this for us yet.
    if (request.DifficultyTier) state.SetMalusActive(!request.DifficultyTier->DisableMalusItems);
}

Task<> SpawnCoinsStep::Execute(Context context) {
    const ABTestManager& tunables = *ABTestManager::Instance;
    const ItemDrops drops(*context->State, context->Request.LevelContainer);
    if (RunningLevel::IsBreaktime() || RunningLevel::IsDebugForced()) co_return;
    if (LevelNumber(*context) < IApp::Settings().UnlockInGameCoinsLevel) co_return;
    // At least two hosts more than the largest coin count are needed: a maximum of 5 takes 7
    // hosts. The floor of 0 keeps an empty list away from the random pick below even if the
    // tunable is negative.
    if (drops.HostCount() - 1 <= std::max(SpawnTunables::CoinsOnFloorMax(tunables), 0)) co_return;

    const Ref<FallingItem> coin = co_await context->Request.FallingItemProvider->GetFallingItem(ItemIds::FloorCoin);
    if (!coin) co_return;
    const int count =
        std::min(Random::Range(SpawnTunables::CoinsOnFloorMin(tunables), SpawnTunables::CoinsOnFloorMax(tunables) + 1),
                 MaxCoins);
    for (int i = 0; i < count; ++i) {
        // The host stays on the list, so several coins may fall on the same one.
        const Vec3 host = Random::Pick(context->State->AvailableItemsToSpawnOn)->Position();
        const float scale = Random::Range(MinCoinScale, MaxCoinScale);
        // The scale is also the starting height, so a larger coin starts higher.
        drops.Drop(coin, {host.x, scale, host.z}, Random::Rotation(), scale);
    }
}

} // namespace pitfold
