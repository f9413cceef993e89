/*
 * Keeps the steps in a deque and runs the front one until its shared flag is set. Both `end` and
 * the timeout only set that flag; `Update` reads it, runs the finish callback and starts the next
 * step, so even a step that ends inside its own call takes until an `Update` to finish.
 */
#include "game/ui/screens/UIAnimationQueue.h"

#include "game/ui/screens/UIScreensTracker.h"

namespace pitfold {

REGISTER_TYPE(UIAnimationQueue);

void UIAnimationQueue::AddCallback(std::string tagName, AnimationQueueCallBack action, Action onComplete) {
    AddCallback(Forever, std::move(tagName), std::move(action), std::move(onComplete));
}

void UIAnimationQueue::AddCallback(Owner owner, std::string tagName, AnimationQueueCallBack action, Action onComplete) {
    _animationQueue.push_back({owner, std::move(tagName), std::move(action), std::move(onComplete)});
    PlayNextEvent();
}

void UIAnimationQueue::AddInterval(float duration) {
    AddCallback("Wait", [this, duration](Action end) { CallAfter(this, duration, std::move(end)); });
}

void UIAnimationQueue::WaitForThePlayer() {
    if (_currentEvent) _currentEvent->WaitsForThePlayer = true;
}

void UIAnimationQueue::PlayNextEvent() {
    if (_animationQueue.empty()) return QueueEmpty.Raise();
    if (_currentEvent) return;

    _currentEvent = std::move(_animationQueue.front());
    _animationQueue.pop_front();
    // Foreground time, so that a step does not time out while the window is minimised.
    _currentEventStartTime = Time::Foreground();
    // Holds the flag and not the queue, so a late or repeated call, say after a timeout, sets a
    // flag that nobody reads and cannot end the step that follows.
    const Action end = [completed = _currentEvent->HasActionCompleted] { *completed = true; };
    if (!_currentEvent->StepOwner.IsAlive()) return end();
    try {
        _currentEvent->PrimaryAction(end);
    } catch (const std::exception& error) {
        Log::Exception(error, _currentEvent->Tag);
        end();
    }
}

void UIAnimationQueue::Update() {
    if (!_currentEvent) return;
    if (!_currentEvent->StepOwner.IsAlive()) *_currentEvent->HasActionCompleted = true;
    if (*_currentEvent->HasActionCompleted) {
        if (_currentEvent->FinishCallback) Log::Guarded(_currentEvent->FinishCallback, _currentEvent->Tag);
        // Cleared only after the callback, so a step added by it queues behind those waiting;
        // cleared before `PlayNextEvent`, which returns while a step is set.
        _currentEvent.reset();
        PlayNextEvent();
    } else if (_currentEvent->WaitsForThePlayer || UIScreensTracker::OpenedScreensCount() > 0) {
        // The player may take as long as they like. The step's time starts once a popup that waits for them closes.
        _currentEventStartTime = Time::Foreground();
    } else if (Time::Foreground() - _currentEventStartTime > EventTimeoutSeconds) {
        // The step is finished by the next `Update`, with its callback.
        Log::Error("[AnimationQueue] Event '{}' timed out after {}s. Forcing completion to unblock queue.",
                   _currentEvent->Tag, EventTimeoutSeconds);
        *_currentEvent->HasActionCompleted = true;
    }
}

} // namespace pitfold
