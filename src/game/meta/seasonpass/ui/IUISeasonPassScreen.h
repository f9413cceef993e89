#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// What the season pass's flows ask of the open main screen.
class IUISeasonPassScreen {
public:
    virtual ~IUISeasonPassScreen() = default;
    /// Shows hint `stepIndex` of the screen's walk-through.
    virtual void ShowTutorial(int stepIndex, Action onComplete) = 0;
    virtual void HideTutorial(int stepIndex, Action onComplete) = 0;
    virtual Task<> CenterBonusBankOnView(bool instant) = 0;
    virtual Task<> ScrollToFirstMilestone() = 0;
    virtual void ToggleUserInteraction(bool toggle) = 0;
};

} // namespace pitfold
