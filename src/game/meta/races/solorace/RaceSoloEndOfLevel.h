#pragma once

#include "game/ui/level/end/UILossWarningBase.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"

namespace pitfold {

/// What the level-end screens ask of the solo race, worked out from its manager whenever they ask.
class RaceSoloEndOfLevelScreenViewModel : public EndOfLevelViewModelBase {
public:
    bool IsActive() const override;
    virtual int PointsPlayerWillLoseIfTheyLoseLevel() const;
    /// The score that the race screen showed last, not the live one.
    virtual int GetCurrentScore() const;
    /// What the next checkpoint above that score asks for; 0 above the last one.
    virtual int GetLastCheckpointPoints() const;

    bool WillLosePoints() const { return PointsPlayerWillLoseIfTheyLoseLevel() > 0; }
    int GetScoreLeftToNextCheckpoint() const { return GetLastCheckpointPoints() - GetCurrentScore(); }
    bool IsCloseToNextCheckpoint(int pointsLeft) const { return pointsLeft >= GetScoreLeftToNextCheckpoint(); }
};

/// Fixed answers, to show the level-end screens without a race.
class DebugRaceSoloEndOfLevelScreenViewModel final : public RaceSoloEndOfLevelScreenViewModel {
public:
    DebugRaceSoloEndOfLevelScreenViewModel(bool isActive, int pointsPlayerWillLoseIfTheyLoseLevel, int currentScore,
                                           int lastCheckpointPoints)
        : _isActive(isActive),
          _points(pointsPlayerWillLoseIfTheyLoseLevel),
          _currentScore(currentScore),
          _lastCheckpointPoints(lastCheckpointPoints) {}

    bool IsActive() const override { return _isActive; }
    int PointsPlayerWillLoseIfTheyLoseLevel() const override { return _points; }
    int GetCurrentScore() const override { return _currentScore; }
    int GetLastCheckpointPoints() const override { return _lastCheckpointPoints; }

private:
    bool _isActive;
    int _points;
    int _currentScore;
    int _lastCheckpointPoints;
};

/// The climb's points in the row of what losing or leaving would cost.
class UIRaceSoloLossWarningInfoItem final
    : public WithViewModel<UILossWarningInfoItemBase, RaceSoloEndOfLevelScreenViewModel> {
public:
    bool ShouldShowLossInfo() const override;
    bool ShouldShowLossInfoInQuitScreen() const override { return ViewModel && ViewModel->WillLosePoints(); }
    int GetOrderIndex() const override { return 70; }
    std::string GetLossInfoString() const override;

private:
    void OnCreate() override;
};

/// Warns, when a level is lost, that giving up costs the climb the points since its last chamber.
class UIRaceSoloLossWarningPopup final : public WithViewModel<UILossWarningBase, RaceSoloEndOfLevelScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    bool CanOpen() const override { return ViewModel && ViewModel->IsActive() && ViewModel->WillLosePoints(); }
    /// The nearer the next chamber, the sooner the warning comes.
    int GetOrderIndex() const override;

private:
    std::string AnalyticsButtonPopupName() const override { return "_digup"; }
    std::string AnalyticsRevivePopupName() const override { return "Davov Er"; }
    void OnOpening() override;

    Ref<TextLabel> _pointsText;
};

} // namespace pitfold
