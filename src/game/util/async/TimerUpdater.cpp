/*
 * Keeps a single component that passes each frame's time to the registered timers. When the game
 * regains focus, it also has them measure the distance to their target dates again.
 */
#include "game/util/async/TimerUpdater.h"

#include "engine/scene/Component.h"
#include "engine/scene/Scenes.h"
#include "game/util/async/Timer.h"

namespace pitfold {
namespace {

class TimerTicker final : public Component {
public:
    /// Unregistering leaves a gap until the next tick, so that a listener may stop any timer during the walk.
    std::vector<Ref<Timer>> ActiveTimers;

private:
    void Update() override {
        std::erase_if(ActiveTimers, [](const Ref<Timer>& timer) { return !timer; });
        // Walks backwards by index, since a listener may register a timer meanwhile: that one is
        // appended behind the walk and gets its first tick in the next frame.
        for (size_t index = ActiveTimers.size(); index-- > 0;)
            if (const Ref<Timer> timer = ActiveTimers[index]) timer->Update(Time::Delta());
    }

    void OnFocus(bool focused) override {
        if (!focused) return;
        for (const Ref<Timer>& timer : ActiveTimers)
            if (timer) timer->CalculateRemainingTime();
    }
};

Ref<TimerTicker> ticker;

} // namespace

void TimerUpdater::RegisterTimer(Ref<Timer> timer) {
    if (!ticker) {
        ticker = Node::Create("TimerUpdater")->Add<TimerTicker>();
        Scenes::KeepAcrossLoads(ticker->GetNode());
    }
    std::vector<Ref<Timer>>& timers = ticker->ActiveTimers;
    // A timer that is started again while registered must not be listed twice, or it would lose
    // double time.
    if (std::find(timers.begin(), timers.end(), timer) == timers.end()) timers.push_back(timer);
}

void TimerUpdater::UnregisterTimer(Ref<Timer> timer) {
    if (ticker) std::replace(ticker->ActiveTimers.begin(), ticker->ActiveTimers.end(), timer, Ref<Timer>());
}

} // namespace pitfold
