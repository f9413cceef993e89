/*
 * Builds the level that a layout describes. Prefabs are loaded and block anchors made, then items
 * are placed entry by entry, and links, balloons and goals are set up on top. The steps talk
 * through the SpawnContext: loading tasks, blocks, placed items by id, and tallies of what items
 * release or spawn. The goal step needs those tallies to limit each goal to what the level can
 * supply, so it must follow the placing. Layout links name an item by its id and its index among
 * the placements.
 */
#include "game/levelcontent/spawn/LayoutSpawnSteps.h"

#include "engine/anim/Spline.h"
#include "engine/anim/SplineFollower.h"
#include "engine/physics/Joint.h"
#include "engine/physics/Rigidbody.h"
#include "game/config/IApp.h"
#include "game/config/tunables/DVR.h"
#include "game/levelcontent/RunningLevel.h"
#include "game/levelcontent/items/FallingItemProvider.h"
#include "game/levelcontent/items/ItemEffects.h"
#include "game/levelcontent/items/ItemIds.h"
#include "game/levelcontent/items/Mechanic_Balloon.h"
#include "game/levelcontent/items/MovingFallingItem.h"
#include "game/levelcontent/layout/ExtraItemDataUtils.h"
#include "game/levelcontent/spawn/IAdditionalSpawnItem.h"
#include "game/progression/layout/Level.h"

namespace pitfold {
namespace {

using Context = std::shared_ptr<SpawnContext>;

/// Entries whose id starts with this are left out of the level.
constexpr std::string_view SkippedIdPrefix = "DoorBox_";
/// No sound layout comes near this, and the physics would suffer beyond it.
constexpr float MaxCoordinate = 10000;
const RecipeItem BreaktimeGoal{ItemIds::BreaktimeCoin, 999999};

// Looks up without operator[], which would add an entry for each id asked about.
int CountOf(const std::map<std::string, int>& counts, const std::string& id) {
    const auto found = counts.find(id);
    return found == counts.end() ? 0 : found->second;
}

/// Nested amounts are added as they are listed, not multiplied by those of their holders.
void CountReleases(const FallingItemDefinition& holder, std::map<std::string, int>& counts,
                   std::vector<std::string> holders = {}) {
    // The list is copied on each call, so it holds just the chain from the outermost holder down
    // to this one. An item held by two different holders is therefore counted for both, while a
    // chain that returns to itself ends here. As an example, an item that holds 2 crates, each
    // listing 3 coins, counts 2 crates and 3 coins.
    if (std::ranges::find(holders, holder.ID) != holders.end())
        return Log::Error("The spawn data of {} leads back to itself.", holder.ID);
    holders.push_back(holder.ID);
    for (const FallingItemSpawnData& held : holder.SpawnData) {
        counts[held.ItemId] += held.Amount;
        if (const auto definition = held.Item()) CountReleases(*definition, counts, holders);
    }
}

// The finite test covers NaN and infinity; the limit itself is already out of bounds.
bool IsWithinReason(Vec3 vector) {
    return Math::IsFinite(vector) && glm::length(vector) < MaxCoordinate;
}

// Settings go in before Initialize(), so that it runs on an item that already has its extra data,
// kinematic flag and size. Keep that order when adding more.
Ref<FallingItem> Place(const SpawnContext& context, Ref<FallingItem> original, const LevelItemData& placement) {
    const FallingItemDefinition& definition = *original->Definition();
    const std::vector<SpawnerData>& spawners = context.Request.Level->SpawnerData;
    // Spawner ids count from 1 in use, and 0 means none. With three spawners, ids 1 and 2 give a
    // size; any other leaves the prefab's scale.
    const bool hasSpawner = placement.spId >= 1 && placement.spId < int(spawners.size());
    if (!IsWithinReason(placement.pos) || !Math::IsFinite(placement.rot) ||
        (hasSpawner && !IsWithinReason(spawners[placement.spId].Size)))
        throw std::runtime_error(fmt::format("A placement of {} has an impossible pose.", definition.ID));

    // Upright items ignore the rotation in the layout.
    const Quat rotation = Math::Euler(definition.StandsUpright() ? Vec3(0) : placement.rot);
    const Ref<FallingItem> item = Instantiate(original, {placement.pos, rotation, context.Request.LevelContainer});
    ExtraItemDataUtils::ApplyExtraData(item->GetNode(), placement.extraData);
    item->StartAsKinematic =
        placement.sk || definition.PhysicsType != PhysicFallingItemType::None || definition.IsBomb();
    if (hasSpawner) item->GetNode()->SetLocalScale(spawners[placement.spId].Size);
    item->Initialize();

    // An id outside the list, such as -1, leaves the item under the level container. The position
    // in the layout is relative to the container and not to the block, hence the kept world pose.
    if (placement.bId >= 0 && placement.bId < int(context.Blocks.size()))
        item->GetNode()->SetParent(context.Blocks[placement.bId], Keep::WorldPose);
    return item;
}

// Finds the effects on the item that also spawn items of their own; the cast gives null for the
// rest.
std::vector<std::shared_ptr<IAdditionalSpawnItem>> SpawnersOf(const FallingItem& item) {
    std::vector<std::shared_ptr<IAdditionalSpawnItem>> spawners;
    for (const auto& effects : ItemEffects::Of(*item.GetNode()))
        for (const auto& effect : effects)
            if (auto spawner = std::dynamic_pointer_cast<IAdditionalSpawnItem>(effect)) spawners.push_back(spawner);
    return spawners;
}

Task<> PlaceAll(Context context, size_t entryIndex, Ref<FallingItem> original) {
    const LevelItemInstantiateData& entry = context->Request.Level->InstantiateData[entryIndex];
    const std::shared_ptr<FallingItemDefinition> definition = original->Definition();
    LevelState& state = *context->State;

    // Noted once for the entry, however many placements it has.
    if (!definition->TutorialTriggerId.empty())
        state.PossibleGameItemTutorials.push_back(definition->TutorialTriggerId);
    if (definition->CanBeGoal)
        state.ItemsInLevel.push_back({entry.itemId, definition->Level, definition->Size, int(entry.itemData.size())});
    context->ItemsData.try_emplace(entry.itemId, definition);
    // Worked out once, then added for each placement below: a definition that releases 2 coins and
    // is placed 3 times adds 6 to SpawnDataItems.
    std::map<std::string, int> releases;
    CountReleases(*definition, releases);

    std::vector<Ref<FallingItem>>& placed = context->SpawnedItems[entry.itemId];
    placed.clear();
    for (const LevelItemData& placement : entry.itemData) {
        const Ref<FallingItem> item = Place(*context, original, placement);
        // The index is the item's position in the list, counted before it is added, so the first
        // gets 0.
        item->SpawnIndex = int(placed.size());
        placed.push_back(item);
        state.Items.push_back(item);
        state.TotalPoints += definition->Xp;
        if (!placement.cont.empty())
            item->IsContainedIn =
                co_await context->Request.FallingItemProvider->GetFallingItemDefinition(placement.cont);

        for (const auto& [id, amount] : releases)
            context->SpawnDataItems[id] += amount;
        for (const auto& spawner : SpawnersOf(*item)) {
            if (spawner->AdditionalSpawnedItems().empty()) continue;
            co_await spawner->SpawnItems();
            // Asked again after the spawning, so the tally holds the amounts the effect reports
            // once it has run.
            for (const auto& [id, count] : spawner->AdditionalSpawnedItems())
                context->RuntimeSpawnerItems[id] += count;
        }
        state.AvailableItemsToSpawnOn.push_back(item);
    }
}

/// What the goal really asks for, which it also adds to the level's totals.
int ClampToSupply(SpawnContext& context, const RecipeItem& goal) {
    // A goal whose item was not placed keeps its full count and leaves the totals alone.
    const auto placed = context.SpawnedItems.find(goal.Id);
    if (placed == context.SpawnedItems.end()) return goal.Count;
    // Supply is what holders release, what effects spawned and what was placed. A goal of 10 with
    // 3, 1 and 4 of these becomes 8; a negative count becomes 0.
    const int available = CountOf(context.SpawnDataItems, goal.Id) + CountOf(context.RuntimeSpawnerItems, goal.Id) +
                          int(placed->second.size());
    const int count = Math::Clamp(goal.Count, 0, available);
    context.State->TotalTargetItems += count;
    // PlaceAll records the definition before it lists the items, which is what at() relies on.
    context.State->TotalTargetItemXp += count * context.ItemsData.at(goal.Id)->Xp;
    return count;
}

Task<> AddItemGoal(Context context, RecipeItem goal) {
    const bool isBreaktime = RunningLevel::IsBreaktime();
    const auto known = context->ItemsData.find(goal.Id);
    // Placed items have their definition at hand. Only a goal that the layout does not place is
    // looked up through the provider.
    const std::shared_ptr<FallingItemDefinition> definition =
        known != context->ItemsData.end()
            ? known->second
            : co_await context->Request.FallingItemProvider->GetFallingItemDefinition(goal.Id);
    if (!definition) throw std::runtime_error(fmt::format("The goal {} is not an item.", goal.Id));

    // Breaktime goals are not limited by the supply, and RunningLevel is told 0 for them while the
    // state keeps the real count.
    const int count = isBreaktime ? goal.Count : ClampToSupply(*context, goal);
    context->State->Goal[goal.Id] = count;
    RunningLevel::AddGoal(goal.Id, definition->IconSDF, isBreaktime ? 0 : count);
    // SpawnBombsStep measures its distances from the items with these ids.
    context->RecipeIds.push_back(goal.Id);
}

} // namespace

// Starts the loads and files their tasks by id, so an id listed twice is loaded once.
// InstantiateItemsStep awaits the same tasks.
Task<> LoadItemPrefabsStep::Execute(Context context) {
    const auto load = [&](const std::string& id) {
        if (!context->LoadingTasks.contains(id))
            context->LoadingTasks[id] = context->Request.FallingItemProvider->GetFallingItem(id);
    };
    for (const LevelItemInstantiateData& entry : context->Request.Level->InstantiateData)
        if (!entry.itemId.starts_with(SkippedIdPrefix)) load(entry.itemId);
    if (RunningLevel::IsSuperHoleAvailable()) load(ItemIds::SuperHole);

    // With the tunable off, the step ends while loads still run, and each entry waits for its own
    // prefab when its turn comes. With it on, nothing is placed until the loads are through.
    if (!DVR::AwaitAllLevelTasks().Value()) return {};
    std::vector<Task<>> loads;
    for (const auto& [id, task] : context->LoadingTasks)
        loads.push_back(task);
    return WhenAll(std::move(loads));
}

Task<> SpawnBlocksStep::Execute(Context context) {
    for (const BlockData& block : context->Request.Level->BlockData) {
        const Ref<Node> anchor = Node::Create("Block", context->Request.LevelContainer);
        // An anchor with a wild position is still added, at its default place, because placements
        // refer to blocks by index and a gap would shift the later ones.
        if (IsWithinReason(block.Pos)) anchor->SetPosition(block.Pos);
        context->Blocks.push_back(anchor);
    }
    return {};
}

Task<> InstantiateItemsStep::Execute(Context context) {
    const std::vector<LevelItemInstantiateData>& entries = context->Request.Level->InstantiateData;
    for (size_t index = 0; index < entries.size(); ++index) {
        const auto loading = context->LoadingTasks.find(entries[index].itemId);
        // Entries with the skipped prefix have no task, so they drop out here.
        if (loading == context->LoadingTasks.end()) continue;
        // Awaited in layout order, so items are placed in that order whichever load finishes
        // first. A null prefab skips its entry.
        if (const Ref<FallingItem> original = co_await loading->second) co_await PlaceAll(context, index, original);
    }
}

Task<> LinkJointsStep::Execute(Context context) {
    const std::vector<ItemJointData>& jointData = context->Request.Level->JointData;
    // Without joint data the step leaves the level's joints as they are, including the clean-up at
    // the end.
    if (jointData.empty()) return {};

    for (const ItemJointData& joints : jointData) {
        for (const ItemJoint& link : joints.JointList) {
            const Ref<FallingItem> source = context->FindPlaced(joints.Id_Src, link.Idx);
            const Ref<FallingItem> target = context->FindPlaced(joints.Id_To, link.Idx_To);
            // A link to a missing item, or from an item to itself, is passed over.
            if (!source || !target || source == target) continue;
            if (const Ref<Joint> joint = source->Get<Joint>()) joint->SetConnectedBody(target->Rigidbody());
        }
    }
    // Runs after all the links, since a joint that is still unconnected earlier may get its body
    // from a later one.
    for (const Ref<FallingItem>& item : context->State->Items)
        if (const Ref<Joint> joint = item->Get<Joint>(); joint && !joint->ConnectedBody()) joint->Remove();
    return {};
}

Task<> LinkMovingItemsStep::Execute(Context context) {
    for (const ItemMovingData& movers : context->Request.Level->MovingData) {
        for (const ItemMoving& link : movers.MovingList) {
            const Ref<FallingItem> rider = context->FindPlaced(movers.Id_Follower, link.Idx);
            const Ref<FallingItem> carrier = context->FindPlaced(movers.Id_Connected_To, link.Idx_Spl);
            if (!rider || !carrier) continue;

            // Takes the carrier out of its block or the container without moving it in the world.
            carrier->GetNode()->SetParent(nullptr, Keep::WorldPose);
            const Ref<SplineFollower> follower = rider->Get<SplineFollower>();
            const Ref<Spline> path = carrier->GetInChildren<Spline>(Search::IncludeInactive);
            if (follower && path) follower->Path = path;
            if (const auto moving = rider.As<MovingFallingItem>()) moving->StartPercent = link.Percent;
        }
    }
    return {};
}

Task<> SpawnBalloonsStep::Execute(Context context) {
    if (!context->Request.EnableBalloons) return {};
    for (const BalloonData& balloons : context->Request.Level->BalloonData) {
        for (const int index : balloons.Indexes) {
            const Ref<FallingItem> item = context->FindPlaced(balloons.ItemId, index);
            if (!item) continue;
            const Ref<Mechanic_Balloon> original = IApp::Settings().MechanicParameters_Balloon->Prefab.Original();
            // Only balloons that were really added are listed in the state.
            if (const auto balloon = item->AddBalloon(original, balloons.IsTall != 0))
                context->State->Balloons.push_back(balloon);
        }
    }
    return {};
}

// Fills the state's Goal map and RunningLevel's goals side by side. An empty recipe gets a goal
// only on breaktime levels.
Task<> SetupGoalsStep::Execute(Context context) {
    std::vector<RecipeItem> recipe = context->Request.Level->RecipeList;
    if (recipe.empty() && RunningLevel::IsBreaktime()) recipe.push_back(BreaktimeGoal);
    const Ref<Mechanic_Balloon> balloon =
        context->Request.EnableBalloons ? IApp::Settings().MechanicParameters_Balloon->Prefab.Original() : nullptr;

    // Clears the goals first, as the loop only adds to them.
    RunningLevel::ResetGoals();
    for (const RecipeItem& goal : recipe) {
        // The first entry for an id counts; a repeat is logged and dropped.
        if (context->State->Goal.contains(goal.Id)) {
            Log::Error("SpawnLevel : Duplicate Recipe Item for {}!", goal.Id);
        } else if (balloon && goal.Id == balloon->Id) {
            // A balloon goal keeps its full count, and stays out of RecipeIds and the item totals.
            // With balloons disabled the pointer is null, and the same id is treated as an item.
            context->State->Goal[goal.Id] = goal.Count;
            RunningLevel::AddGoal(goal.Id, balloon->IconSDF, goal.Count);
        } else {
            co_await AddItemGoal(context, goal);
        }
    }
}

} // namespace pitfold
