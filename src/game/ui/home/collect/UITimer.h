#pragma once

#include "core/object/Lifespan.h"
#include "core/time/DateTime.h"
#include "engine/scene/Component.h"

namespace pitfold {

class TextLabel;
class Timer;

/// Shows what is left of a `Timer`, and an optional label in its place once it has run out.
class UITimer : public Component {
public:
    void Describe(Fields& fields) override;

    const std::shared_ptr<Timer>& GetTimer() const { return _timer; }
    void SetTimer(std::shared_ptr<Timer> timer);
    void Initialize(std::shared_ptr<Timer> timer) { SetTimer(std::move(timer)); }
    /// Also starts it.
    void Initialize(std::shared_ptr<Timer> timer, DateTime targetTime);
    /// Follows no timer, and shows that the time is up.
    void SetFinishedText();

    Event<> OnTimerEnd;

private:
    void OnEnable() override { Listen(); }
    void OnDisable() override { StopListening(); }
    void Listen();
    void StopListening();
    void ShowTime();
    void ShowFinished();
    void OnTimerFinished();

    Ref<TextLabel> timerText;
    Ref<Node> finishedText;
    std::shared_ptr<Timer> _timer;
    /// While it follows `_timer`.
    Lifespan _listening;
};

} // namespace pitfold
