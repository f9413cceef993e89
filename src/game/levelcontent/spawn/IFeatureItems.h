#pragma once

#include "core/async/Task.h"
#include "core/object/Ref.h"

namespace pitfold {

class FallingItem;
class Node;
class UISpecialItemDisplay;
struct LevelState;

/// A feature's own collectibles in levels, as the level's spawn steps, the HUD and the level manager see them: each
/// asks every initialised feature that has some.
class IFeatureItems {
public:
    virtual ~IFeatureItems() = default;

    /// The definition id of the feature's items.
    virtual std::string ItemId() const = 0;
    /// What the HUD's counter shows.
    virtual int CurrentCollectedItems() const = 0;

    /// Drops the level's items, under `parent`, on carriers that it takes out of the level's `AvailableItemsToSpawnOn`,
    /// so that features asked later find fewer. Empty when the level gets none; the caller adds them to the level.
    virtual Task<std::vector<Ref<FallingItem>>> TrySpawnItemsAsync(std::shared_ptr<LevelState> level,
                                                                   Ref<Node> parent) = 0;
    /// A new counter for the HUD, or null when the feature has none.
    virtual Task<Ref<UISpecialItemDisplay>> TrySpawnItemUIDisplay() = 0;
    /// Called for every item that the hole swallows.
    virtual void PickupItem(Ref<FallingItem> item) = 0;
};

} // namespace pitfold
