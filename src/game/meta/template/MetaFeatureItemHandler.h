#pragma once

#include "core/async/Task.h"
#include "core/object/Ref.h"

namespace pitfold {

class FallingItem;
class MetaFeatureAssetProvider;
class MetaFeatureModel;
class Node;
class UISpecialItemDisplay;
struct LevelState;

/// Puts a feature's own collectibles into levels while its cycle runs, gives the HUD their counter, and counts the ones
/// that the hole swallows. The level's spawn steps, the HUD and the level manager each ask every initialised feature
/// that has one. The count itself lives in the feature's state; a handler keeps nothing.
class MetaFeatureItemHandler : public std::enable_shared_from_this<MetaFeatureItemHandler> {
public:
    MetaFeatureItemHandler(std::shared_ptr<MetaFeatureAssetProvider> assetProvider,
                           std::shared_ptr<MetaFeatureModel> model);
    virtual ~MetaFeatureItemHandler();

    /// The definition id of the feature's items.
    virtual std::string ItemId() const = 0;
    /// What the HUD's counter shows.
    virtual int CurrentCollectedItems() const = 0;
    /// How many items one level gets.
    virtual int ItemsAmountPerLevel() const = 0;

    /// Whether this level gets the feature's items, with that many carriers to drop them on.
    virtual bool ShouldSpawnItems(int availableItems) const;
    /// Drops the level's items, under `parent`, on carriers that it takes out of the level's `AvailableItemsToSpawnOn`,
    /// so that features asked later find fewer. Empty when the level gets none; the caller adds them to the level.
    virtual Task<std::vector<Ref<FallingItem>>> TrySpawnItemsAsync(std::shared_ptr<LevelState> level, Ref<Node> parent);
    /// A new counter for the HUD, or null when the feature has none.
    virtual Task<Ref<UISpecialItemDisplay>> TrySpawnItemUIDisplay();

    /// Called for every item that the hole swallows; only the feature's own count.
    void PickupItem(Ref<FallingItem> item);

    const std::shared_ptr<MetaFeatureAssetProvider> AssetProvider;
    const std::shared_ptr<MetaFeatureModel> Model;

protected:
    /// Counts one of the feature's items.
    virtual void OnItemPickup(Ref<FallingItem> item) = 0;
};

} // namespace pitfold
