#pragma once

#include "game/ui/level/end/UILossWarningBase.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"

namespace pitfold {

class BattleRoyaleModel;
class BattleRoyaleState;
class TextLabel;

/// What the level-end screens ask of the run: how far it has come, and whether losing now would end it.
class BattleRoyaleEndOfLevelScreenViewModel : public EndOfLevelViewModelBase {
public:
    /// `showRunEnd` opens the main screen on a run that the level has just lost, and ends when it closes.
    BattleRoyaleEndOfLevelScreenViewModel(const BattleRoyaleModel* model, const BattleRoyaleState* state,
                                          std::function<Task<>()> showRunEnd);

    bool IsActive() const override;
    virtual int ConsecutiveWins() const;
    virtual int NumberOfStages() const;
    virtual bool WillLoseProgress() const;

    bool IsInIntermediateStage() const { return ConsecutiveWins() >= 1 && ConsecutiveWins() < NumberOfStages(); }
    /// At most that many stages are still to win.
    bool IsStagesThresholdBeforeFinalStage(int threshold) const {
        return threshold >= NumberOfStages() - ConsecutiveWins();
    }

private:
    const BattleRoyaleModel* _model;
    const BattleRoyaleState* _state;
};

/// Fixed answers, to look at the warnings without a run.
class DebugBattleRoyaleEndOfLevelScreenViewModel final : public BattleRoyaleEndOfLevelScreenViewModel {
public:
    DebugBattleRoyaleEndOfLevelScreenViewModel(bool isActive, int numberOfStages, int consecutiveWins,
                                               bool willLoseProgress)
        : BattleRoyaleEndOfLevelScreenViewModel(nullptr, nullptr, nullptr), _isActive(isActive),
          _numberOfStages(numberOfStages), _consecutiveWins(consecutiveWins), _willLoseProgress(willLoseProgress) {}

    bool IsActive() const override { return _isActive; }
    int ConsecutiveWins() const override { return _consecutiveWins; }
    int NumberOfStages() const override { return _numberOfStages; }
    bool WillLoseProgress() const override { return _willLoseProgress; }

private:
    bool _isActive;
    int _numberOfStages;
    int _consecutiveWins;
    bool _willLoseProgress;
};

/// The run's line in the row of what losing or leaving would cost: the stage being played.
class UIBattleRoyaleLossWarningInfoItem final
    : public WithViewModel<UILossWarningInfoItemBase, BattleRoyaleEndOfLevelScreenViewModel> {
public:
    bool ShouldShowLossInfo() const override;
    bool ShouldShowLossInfoInQuitScreen() const override { return ViewModel && ViewModel->WillLoseProgress(); }
    int GetOrderIndex() const override { return 40; }
    std::string GetLossInfoString() const override;
};

/// Warns, when a level is lost, that giving up ends the run; the nearer the last platform, the sooner it comes.
class UIBattleRoyaleLossWarningPopup final
    : public WithViewModel<UILossWarningBase, BattleRoyaleEndOfLevelScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    bool CanOpen() const override;
    int GetOrderIndex() const override;

private:
    std::string AnalyticsButtonPopupName() const override { return "battle_royale_loss_warning"; }
    std::string AnalyticsRevivePopupName() const override { return "Battle Royale"; }
    void OnOpening() override;

    Ref<TextLabel> levelProgressionText;
};

} // namespace pitfold
