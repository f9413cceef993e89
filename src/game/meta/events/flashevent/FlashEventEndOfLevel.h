#pragma once

#include "game/ui/level/end/UILossWarningInfoItemBase.h"

namespace pitfold {

/// What the level-end screens ask of the flash event, worked out from its manager whenever they ask.
class FlashEventEndOfLevelScreenViewModel : public EndOfLevelViewModelBase {
public:
    /// The points that a win of this attempt would add to the running duel; 0 without one, or offline.
    virtual int GetPointsPlayerWillLoseIfTheyLoseLevel() const;
};

/// A fixed answer, to show the level-end screens without an event.
class DebugFlashEventEndOfLevelScreenViewModel final : public FlashEventEndOfLevelScreenViewModel {
public:
    explicit DebugFlashEventEndOfLevelScreenViewModel(int points) : _pointsPlayerWillLoseIfTheyLoseLevel(points) {}
    int GetPointsPlayerWillLoseIfTheyLoseLevel() const override { return _pointsPlayerWillLoseIfTheyLoseLevel; }

private:
    int _pointsPlayerWillLoseIfTheyLoseLevel;
};

/// The duel's points in the row of what losing or leaving would cost.
class UIFlashEventLossWarningInfoItem final
    : public WithViewModel<UILossWarningInfoItemBase, FlashEventEndOfLevelScreenViewModel> {
public:
    bool ShouldShowLossInfo() const override { return ShouldShowLossInfoInQuitScreen(); }
    bool ShouldShowLossInfoInQuitScreen() const override;
    int GetOrderIndex() const override { return 50; }
    std::string GetLossInfoString() const override;

private:
    int Points() const;
};

} // namespace pitfold
