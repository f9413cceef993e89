#pragma once

#include "engine/assets/Assets.h"
#include "engine/scene/Component.h"

namespace pitfold {

class UIScreenBase;

/// How a screen opens or closes. One asset serves every screen that names it, so it keeps no state of its own.
/// The kinds are in the .cpp, and are named by "$type" in content.
class UIScreenAnimationBase : public Asset {
public:
    virtual void PlayAnimation(Ref<UIScreenBase> screen, Action onComplete) = 0;
};

/// On a screen with an animator, whose open and close clips end in the event "AnimationCompleted".
class UIScreenAnimationEventReceiver final : public Component {
public:
    /// Calls `onComplete` at the next `AnimationCompleted`. A wait that this replaces is completed first.
    void AwaitCompletion(Action onComplete);
    void AnimationCompleted();

    Event<Ref<UIScreenAnimationEventReceiver>> OnAnimationCompleted;

private:
    void RunPending();

    Action _pending;
};

} // namespace pitfold
