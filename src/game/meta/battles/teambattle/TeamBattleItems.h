#pragma once

#include "game/meta/battles/teambattle/TeamBattleModel.h"
#include "game/meta/template/MetaFeatureItemHandler.h"
#include "game/meta/template/ui/UIMetaFeatureLossWarnings.h"

namespace pitfold {

class TextLabel;

/// While the player's battle runs and their items count, levels hold team-battle items, which count only once the
/// level is won.
class TeamBattleItemHandler final : public MetaFeatureItemHandler {
public:
    static constexpr const char* TeamBattleItemId = "S_TeamBattleItem";

    TeamBattleItemHandler(std::shared_ptr<MetaFeatureAssetProvider> assetProvider,
                          std::shared_ptr<TeamBattleModel> model);

    std::string ItemId() const override { return TeamBattleItemId; }
    int CurrentCollectedItems() const override;
    /// By the difficulty of the level being played.
    int ItemsAmountPerLevel() const override;
    bool ShouldSpawnItems(int availableItems) const override;

protected:
    void OnItemPickup(Ref<FallingItem> item) override;

private:
    std::shared_ptr<TeamBattleModel> _model;
};

/// The items that a lost or quit level takes with it.
class TeamBattleEndOfLevelViewModel final : public MetaFeatureEndOfLevelViewModel {
public:
    explicit TeamBattleEndOfLevelViewModel(std::shared_ptr<TeamBattleModel> model);
    bool IsActive() const override { return ItemsAmount() > 0; }
    int ItemsAmount() const;

private:
    std::shared_ptr<TeamBattleModel> _model;
};

class UITeamBattleLossWarningPopup final : public UIMetaFeatureLossWarningPopup {
public:
    void Describe(Fields& fields) override;
    int GetOrderIndex() const override { return 60; }

protected:
    void OnOpening() override;

private:
    Ref<TextLabel> _progressionText;
};

class UITeamBattleLossWarningInfoItem final : public UIMetaFeatureLossWarningInfoItem {
public:
    bool ShouldShowLossInfoInQuitScreen() const override;
    int GetOrderIndex() const override { return 60; }
    std::string GetLossInfoString() const override;
};

} // namespace pitfold
