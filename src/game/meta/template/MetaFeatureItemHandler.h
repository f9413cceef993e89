#pragma once

#include "game/levelcontent/spawn/IFeatureItems.h"

namespace pitfold {

class MetaFeatureAssetProvider;
class MetaFeatureModel;

/// Puts a template feature's own collectibles into levels while its cycle runs, gives the HUD their counter, and
/// counts the ones that the hole swallows. The count itself lives in the feature's state; a handler keeps nothing.
class MetaFeatureItemHandler : public IFeatureItems, public std::enable_shared_from_this<MetaFeatureItemHandler> {
public:
    MetaFeatureItemHandler(std::shared_ptr<MetaFeatureAssetProvider> assetProvider,
                           std::shared_ptr<MetaFeatureModel> model);
    virtual ~MetaFeatureItemHandler();

    /// How many items one level gets.
    virtual int ItemsAmountPerLevel() const = 0;

    /// Whether this level gets the feature's items, with that many carriers to drop them on.
    virtual bool ShouldSpawnItems(int availableItems) const;
    Task<std::vector<Ref<FallingItem>>> TrySpawnItemsAsync(std::shared_ptr<LevelState> level,
                                                           Ref<Node> parent) override;
    Task<Ref<UISpecialItemDisplay>> TrySpawnItemUIDisplay() override;
    /// Counts only the feature's own items.
    void PickupItem(Ref<FallingItem> item) final;

    const std::shared_ptr<MetaFeatureAssetProvider> AssetProvider;
    const std::shared_ptr<MetaFeatureModel> Model;

protected:
    /// Counts one of the feature's items.
    virtual void OnItemPickup(Ref<FallingItem> item) = 0;
};

} // namespace pitfold
