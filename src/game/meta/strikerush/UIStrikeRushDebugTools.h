#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class StrikeRushController;
class TextLabel;

/// The main screen's panel for developers, shown in development builds only: the controller's tools for the clock,
/// the checkpoints, the board and the badge, its dumps, and its reset.
class UIStrikeRushDebugTools final : public Component {
public:
    static constexpr int AddedMinutes = 60;

    void Describe(Fields& fields) override;

    void EndEvent();
    void SetEventTimeRemainingThresholdState();
    void SetEventWith30SecondsRemaining();
    void AddMinutesToTheEvent();
    void ClearForcedNow();
    void CompleteAllMilestones();
    void ForceRecalculateBotPoints();
    void ForceOutcomesForBadge();
    void LogEverything();
    void Reset();

private:
    void OnCreate() override;
    void OnEnable() override;
    void Run(void (StrikeRushController::*tool)());
    void ShowInfo();

    Ref<TextLabel> infoLabel;
};

} // namespace pitfold
