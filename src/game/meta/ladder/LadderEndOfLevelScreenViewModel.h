#pragma once

#include "engine/assets/AssetRef.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"

namespace pitfold {

class Image;
class Sprite;

/// How many of the week's items the level has collected, which losing or leaving it would throw away.
class LadderEndOfLevelScreenViewModel : public EndOfLevelViewModelBase {
public:
    virtual bool RewardsHaveWeeklyItems() const { return GetItemsQuantityCollectedDuringLevel() > 0; }
    virtual int GetItemsQuantityCollectedDuringLevel() const;
    AssetRef<Sprite> GetSprite() const;
};

/// Fixed figures, to look at the row without playing.
class DebugLadderEndOfLevelScreenViewModel final : public LadderEndOfLevelScreenViewModel {
public:
    DebugLadderEndOfLevelScreenViewModel(bool rewardsHaveWeeklyItems, int quantityCollectedDuringLevel)
        : _rewardsHaveWeeklyItems(rewardsHaveWeeklyItems), _quantity(quantityCollectedDuringLevel) {}
    bool RewardsHaveWeeklyItems() const override { return _rewardsHaveWeeklyItems; }
    int GetItemsQuantityCollectedDuringLevel() const override { return _quantity; }

private:
    bool _rewardsHaveWeeklyItems;
    int _quantity;
};

/// The ladder's row in the loss warning and the quit confirmation.
class UILadderLossWarningInfoItem final
    : public WithViewModel<UILossWarningInfoItemBase, LadderEndOfLevelScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    bool ShouldShowLossInfo() const override { return ViewModel && ViewModel->RewardsHaveWeeklyItems(); }
    bool ShouldShowLossInfoInQuitScreen() const override { return ShouldShowLossInfo(); }
    int GetOrderIndex() const override { return 10; }
    std::string GetLossInfoString() const override;
    void SetLossInfoText() override;

private:
    Ref<Image> _icon;
};

} // namespace pitfold
