/*
 * Turns the engine's pause, focus and quit callbacks into events that code outside the scene can
 * subscribe to, and keeps a clock that leaves out time spent paused. The broadcaster's overrides
 * raise the shared events held by Get(), and GameClock, once Init() has run, listens to the pause
 * event and adds up BackgroundTime.
 */
#include "sdk/ads/mediation/ApplicationEvents.h"

#include "core/time/Time.h"
#include "sdk/ads/mediation/OneGameObject.h"

namespace pitfold {

class ApplicationEvents::ApplicationEventBroadcaster final : public OneGameObjectOf<ApplicationEventBroadcaster> {
private:
    void OnPause(bool paused) override;
    void OnFocus(bool focused) override;
    void OnQuit() override;
};

ApplicationEvents::Events& ApplicationEvents::Get() {
    // The broadcaster is made within this one-time initialisation, so a subscriber cannot obtain
    // an event before its source exists.
    static Events& events = []() -> Events& {
        static Events made;
        (void)ApplicationEventBroadcaster::Instance();
        return made;
    }();
    return events;
}

Event<bool>& ApplicationEvents::ApplicationPaused() {
    return Get().Paused;
}

Event<bool>& ApplicationEvents::ApplicationFocused() {
    return Get().Focused;
}

Event<>& ApplicationEvents::ApplicationQuit() {
    return Get().Quit;
}

void ApplicationEvents::ApplicationEventBroadcaster::OnPause(bool paused) {
    ApplicationEvents::Get().Paused.Raise(paused);
}

void ApplicationEvents::ApplicationEventBroadcaster::OnFocus(bool focused) {
    ApplicationEvents::Get().Focused.Raise(focused);
}

void ApplicationEvents::ApplicationEventBroadcaster::OnQuit() {
    IsAppQuitting = true;
    ApplicationEvents::Get().Quit.Raise();
}

double GameClock::UnpausedUnscaledTime() {
    return Time::Unscaled() - BackgroundTime;
}

void GameClock::Init() {
    if (std::exchange(_isInitialized, true)) return;
    ApplicationEvents::ApplicationPaused().Subscribe(Forever, &GameClock::OnApplicationPause);
}

// Time is added on resume only: a pause at 100 and a resume at 130 add 30. A resume with no pause
// before it adds nothing.
void GameClock::OnApplicationPause(bool pauseStatus) {
    if (pauseStatus) {
        _lastPauseTimestamp = Time::Real();
        _isPausedCalled = true;
    } else if (std::exchange(_isPausedCalled, false)) {
        // Cleared, so that a second resume does not count the same pause again.
        BackgroundTime += std::max(Time::Real() - _lastPauseTimestamp, 0.0);
    }
}

} // namespace pitfold
