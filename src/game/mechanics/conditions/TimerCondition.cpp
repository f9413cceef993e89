/*
 * Turns true once foreground time reaches a due moment drawn at random. StartCondition picks what
 * starts and ends the wait, StartTimer sets _dueAt and begins the polling, and StopTimer clears
 * _dueAt, after which IsChecking is false.
 */
#include "game/mechanics/conditions/TimerCondition.h"

#include "core/math/Random.h"
#include "engine/anim/Tween.h"
#include "game/levelcontent/items/FallingItem.h"
#include "game/mechanics/EffectController.h"

namespace pitfold {

REGISTER_TYPE(TimerCondition);

void TimerCondition::Describe(Fields& fields) {
    fields("_item", _item, Mark::Optional);
    fields("activationTime", _activationTime);
    fields("StartingOffset", StartingOffset);
    fields("startTimerBehaviour", _startTimerBehaviour);
    fields("endTimerBehaviour", _endTimerBehaviour);
}

void TimerCondition::StartCondition(Ref<EffectController> controller) {
    if (!_item) _item = controller->Item();
    _lastValue = false;
    if (_endTimerBehaviour == EndTimerBehaviour::WakeUp) _item->OnWakeUp.Subscribe(this, &TimerCondition::StopTimer);
    if (_startTimerBehaviour == StartTimerBehaviour::GameStart)
        StartTimer();
    else if (_startTimerBehaviour == StartTimerBehaviour::WakeUp)
        _item->OnWakeUp.Subscribe(this, &TimerCondition::StartTimer);
    else
        Log::Error("unhandled startTimerBehaviour");
}

void TimerCondition::StartTimer() {
    // A reversed pair such as 5 and 2 becomes 5 to 5.
    const float duration = Random::Range(_activationTime.x, std::max(_activationTime.x, _activationTime.y));
    // Started at 100 with a duration of 4 and an offset of 1.5, it is due at 102.5; the exchange
    // zeroes the offset, so later runs wait in full.
    _dueAt = Time::Foreground() + duration - std::exchange(StartingOffset, 0);
    PolledCondition::StartCondition({});
}

void TimerCondition::StopTimer() {
    Tween::Kill(_item->GetNode());
    _dueAt.reset();
}

void TimerCondition::CheckCondition() {
    ReportChange(_dueAt && Time::Foreground() >= *_dueAt);
}

} // namespace pitfold
