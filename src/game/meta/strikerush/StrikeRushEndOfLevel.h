#pragma once

#include "engine/ui/text/Strings.h"
#include "game/ui/level/end/UILossWarningBase.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"

namespace pitfold {

class StrikeRushModel;

/// What the level-end screens ask of the strike rush: whether it runs for the player, and the multiplier that a loss
/// would cost. Read live from the event each time.
class StrikeRushEndOfLevelScreenViewModel : public EndOfLevelViewModelBase {
public:
    StrikeRushEndOfLevelScreenViewModel() = default;
    explicit StrikeRushEndOfLevelScreenViewModel(std::shared_ptr<StrikeRushModel> model) : _model(std::move(model)) {}

    bool IsActive() const override;
    virtual bool IsFinished() const;
    virtual int MultiplierIndex() const;
    virtual int MultiplierValue() const;
    virtual int MultiplierValuesCount() const;

    /// Whether the multiplier stands that many steps from the top of the ladder, for any of `indexesFromEnd`.
    bool IsStrikeRushMultiplierIndexFromEnd(const std::vector<int>& indexesFromEnd) const;

private:
    std::shared_ptr<StrikeRushModel> _model;
};

/// Fixed answers, to show the level-end screens without an event.
class DebugStrikeRushEndOfLevelScreenViewModel final : public StrikeRushEndOfLevelScreenViewModel {
public:
    DebugStrikeRushEndOfLevelScreenViewModel(bool isActive, bool isFinished, int multiplierIndex, int multiplierValue,
                                             int multiplierValuesCount)
        : _isActive(isActive),
          _isFinished(isFinished),
          _multiplierIndex(multiplierIndex),
          _multiplierValue(multiplierValue),
          _multiplierValuesCount(multiplierValuesCount) {}

    bool IsActive() const override { return _isActive; }
    bool IsFinished() const override { return _isFinished; }
    int MultiplierIndex() const override { return _multiplierIndex; }
    int MultiplierValue() const override { return _multiplierValue; }
    int MultiplierValuesCount() const override { return _multiplierValuesCount; }

private:
    bool _isActive;
    bool _isFinished;
    int _multiplierIndex;
    int _multiplierValue;
    int _multiplierValuesCount;
};

/// The streak's multiplier in the row of what losing or leaving would cost.
class UIStrikeRushLossWarningInfoItem final
    : public WithViewModel<UILossWarningInfoItemBase, StrikeRushEndOfLevelScreenViewModel> {
public:
    static constexpr int OrderIndex = 30;

    bool ShouldShowLossInfo() const override;
    bool ShouldShowLossInfoInQuitScreen() const override;
    int GetOrderIndex() const override { return OrderIndex; }
    std::string GetLossInfoString() const override;
};

/// Warns, when a level is lost, that giving up drops the streak's multiplier to the first step; the higher the
/// multiplier, the sooner it comes among the warnings.
class UIStrikeRushLossWarningPopup final
    : public WithViewModel<UILossWarningBase, StrikeRushEndOfLevelScreenViewModel> {
public:
    void Describe(Fields& fields) override;
    bool CanOpen() const override;
    /// 20 at the top of the ladder, 60 one below, 100 two or three below; -1 further down.
    int GetOrderIndex() const override;

private:
    std::string AnalyticsButtonPopupName() const override { return "_strike_rush"; }
    std::string AnalyticsRevivePopupName() const override { return "Strike Rush"; }
    void OnOpening() override;

    Ref<TextLabel> _multiplierText;
    std::vector<Ref<Node>> _markerAnchors;
    Ref<Node> _marker;
};

} // namespace pitfold
