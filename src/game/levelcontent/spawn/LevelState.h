#pragma once

#include "core/data/OrderedMap.h"
#include "core/object/Ref.h"

namespace pitfold {

class FallingItem;
class Mechanic_Balloon;

/// How many of one item a built level holds.
struct ItemData {
    std::string Id;
    int Level = 0;
    int Size = 0;
    int Count = 0;
};

/// The running state of the level being played.
struct LevelState {
    /// Whether the goal for that item still wants any.
    bool IsGoalOpen(const std::string& id) const {
        const auto goal = Goal.find(id);
        return goal != Goal.end() && goal->second > 0;
    }

    /// Shows or hides the bombs.
    void SetMalusActive(bool active) const;

    /// Every live item, in the order of spawning.
    std::vector<Ref<FallingItem>> Items;
    /// What is left to swallow, by item id.
    OrderedMap<std::string, int> Goal;
    /// One entry for each kind in the layout that can be a goal.
    std::vector<ItemData> ItemsInLevel;

    int TotalPoints = 0;
    int TotalTargetItems = 0;
    int TotalTargetItemXp = 0;
    int CollectedPoints = 0;
    int CollectedTargetItems = 0;
    int CollectedTargetItemXp = 0;

    std::vector<std::string> PossibleGameItemTutorials;
    int BombAmount = 0;
    std::vector<Ref<Mechanic_Balloon>> Balloons;
    std::vector<Ref<FallingItem>> MalusSpawnedItems;
    /// Placed items that something can still be dropped on.
    std::vector<Ref<FallingItem>> AvailableItemsToSpawnOn;
};

} // namespace pitfold
