#include "game/util/async/TimerUpdater.h"

#include "engine/scene/Scenes.h"
#include "game/util/async/Timer.h"

namespace pitfold {

void TimerUpdater::RegisterTimer(Ref<Timer> timer) {
    if (!_instance) {
        _instance = Node::Create("TimerUpdater")->Add<TimerUpdater>();
        Scenes::KeepAcrossLoads(_instance->GetNode());
    }
    std::vector<Ref<Timer>>& timers = _instance->_activeTimers;
    if (std::find(timers.begin(), timers.end(), timer) == timers.end()) timers.push_back(timer);
}

void TimerUpdater::UnregisterTimer(Ref<Timer> timer) {
    if (_instance) std::replace(_instance->_activeTimers.begin(), _instance->_activeTimers.end(), timer, Ref<Timer>());
}

void TimerUpdater::Update() {
    std::erase_if(_activeTimers, [](const Ref<Timer>& timer) { return !timer; });
    for (size_t index = _activeTimers.size(); index-- > 0;)
        if (const Ref<Timer> timer = _activeTimers[index]) timer->Update(Time::Delta());
}

void TimerUpdater::OnFocus(bool focused) {
    if (!focused) return;
    for (const Ref<Timer>& timer : _activeTimers)
        if (timer) timer->CalculateRemainingTime();
}

} // namespace pitfold
