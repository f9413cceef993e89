#pragma once

#include "game/mechanics/ICondition.h"

namespace pitfold {

class FallingItem;

enum class StartTimerBehaviour { GameStart, WakeUp };
ENUM_NAMES(StartTimerBehaviour, GameStart, WakeUp)
enum class EndTimerBehaviour { Once, WakeUp, Never };
ENUM_NAMES(EndTimerBehaviour, Once, WakeUp, Never)

/// Reports after a random time between the two of "activationTime". The item's wake-up may start or end the wait.
class TimerCondition final : public PolledCondition {
public:
    void Describe(Fields& fields) override;
    void StartCondition(Ref<EffectController> controller) override;
    void CheckCondition() override;
    bool IsChecking() const override { return _dueAt.has_value(); }

    /// Seconds taken off the first run, so that neighbours do not keep step.
    float StartingOffset = 0;

private:
    void StartTimer();
    void StopTimer();

    Ref<FallingItem> _item;
    Vec2 _activationTime;
    StartTimerBehaviour _startTimerBehaviour = StartTimerBehaviour::GameStart;
    EndTimerBehaviour _endTimerBehaviour = EndTimerBehaviour::Once;
    /// In foreground time, which runs on under the pause popup.
    std::optional<double> _dueAt;
};

} // namespace pitfold
