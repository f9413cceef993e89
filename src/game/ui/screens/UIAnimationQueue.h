#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Plays animations strictly one after another, and never waits more than ten seconds for one, unless a popup, or the
/// step itself, is waiting for the player meanwhile.
class UIAnimationQueue final : public Component {
public:
    /// Starts a step, and calls `end` when it is done.
    using AnimationQueueCallBack = std::function<void(Action end)>;

    /// With no step running, this one starts inside the call. `onComplete` runs in the frame after it has ended.
    void AddCallback(std::string tagName, AnimationQueueCallBack action, Action onComplete = {});
    /// A step that belongs to `owner`: once the owner has ended, the step is passed over when its turn comes, and one
    /// under way ends at the next frame, since nothing is left to end it. `onComplete` is the caller's and runs
    /// either way.
    void AddCallback(Owner owner, std::string tagName, AnimationQueueCallBack action, Action onComplete = {});
    void AddInterval(float duration);
    /// The step under way waits for the player, who may take as long as they like: it no longer times out, and ends
    /// when it says so or its owner goes.
    void WaitForThePlayer();

    /// A step has ended and none is waiting.
    Event<> QueueEmpty;

private:
    static constexpr double EventTimeoutSeconds = 10;

    struct UIAnimationQueueEvent {
        Owner StepOwner;
        std::string Tag;
        AnimationQueueCallBack PrimaryAction;
        Action FinishCallback;
        std::shared_ptr<bool> HasActionCompleted = std::make_shared<bool>(false);
        bool WaitsForThePlayer = false;
    };

    void Update() override;
    void PlayNextEvent();

    std::optional<UIAnimationQueueEvent> _currentEvent;
    std::deque<UIAnimationQueueEvent> _animationQueue;
    double _currentEventStartTime = 0;
};

} // namespace pitfold
