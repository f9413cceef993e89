#pragma once

#include "game/ui/level/end/UILossWarningInfoItemBase.h"

namespace pitfold {

/// What the level-end and quit screens ask of the solo event: the event items swallowed in the level being played.
class SoloEventEndOfLevelViewModel : public EndOfLevelViewModelBase {
public:
    virtual int ItemsCollectedDuringLevel() const;
};

/// A fixed count, to show the level-end screens without an event.
class DebugSoloEventEndOfLevelViewModel final : public SoloEventEndOfLevelViewModel {
public:
    explicit DebugSoloEventEndOfLevelViewModel(int itemsCollectedDuringLevel) : _items(itemsCollectedDuringLevel) {}
    int ItemsCollectedDuringLevel() const override { return _items; }

private:
    int _items;
};

/// The event items that failing or quitting the level would lose.
class UISoloEventLossWarningInfoItem final
    : public WithViewModel<UILossWarningInfoItemBase, SoloEventEndOfLevelViewModel> {
public:
    bool ShouldShowLossInfo() const override { return ViewModel && ViewModel->ItemsCollectedDuringLevel() > 0; }
    bool ShouldShowLossInfoInQuitScreen() const override { return ShouldShowLossInfo(); }
    int GetOrderIndex() const override { return 60; }
    std::string GetLossInfoString() const override;
};

} // namespace pitfold
