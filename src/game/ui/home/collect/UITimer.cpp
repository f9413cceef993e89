/*
 * Drives a countdown display from a shared timer: the timer's change event redraws the remaining
 * time, and its finish event swaps in the optional label and raises OnTimerEnd. The subscriptions
 * hang on one lifespan, so a new timer or a disabled component ends them together.
 */
#include "game/ui/home/collect/UITimer.h"

#include "engine/ui/text/TextLabel.h"
#include "game/util/async/Timer.h"

namespace pitfold {

REGISTER_TYPE(UITimer);

void UITimer::Describe(Fields& fields) {
    fields("timerText", timerText);
    fields("finishedText", finishedText, Mark::Optional);
}

void UITimer::SetTimer(std::shared_ptr<Timer> timer) {
    StopListening();
    _timer = std::move(timer);
    Listen();
}

void UITimer::Initialize(std::shared_ptr<Timer> timer, DateTime targetTime) {
    SetTimer(Require(timer, "a timer"));
    timer->StartTimer(targetTime);
    // Listen drew the state from before the start, which may be the finished one, so the running
    // time is drawn afresh.
    if (!timer->IsTimeOut()) ShowTime();
}

void UITimer::SetFinishedText() {
    StopListening();
    _timer = nullptr;
    ShowFinished();
}

void UITimer::Listen() {
    if (!_timer) return;
    _listening.Begin();
    _timer->OnTimeChanged.Subscribe(_listening.Current(), this, &UITimer::ShowTime);
    _timer->OnTimerFinished.Subscribe(_listening.Current(), this, &UITimer::OnTimerFinished);
    _timer->IsTimeOut() ? ShowFinished() : ShowTime();
}

void UITimer::StopListening() {
    _listening.End();
}

void UITimer::ShowTime() {
    timerText->SetActive(true);
    timerText->SetText(_timer->GetFormattedTime());
    if (finishedText) finishedText->SetActive(false);
}

void UITimer::ShowFinished() {
    // Without a finished label the timer text stays up with its last time.
    if (!finishedText) return;
    timerText->SetActive(false);
    finishedText->SetActive(true);
}

void UITimer::OnTimerFinished() {
    ShowFinished();
    OnTimerEnd.Raise();
}

} // namespace pitfold
