#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Passes the events of a home button's animation on to code.
class MetaEventButtonAnimationEventsReceiver : public Component {
public:
    void OnAnimationEvent() { animationEventReceived.Raise(); }
    void OnAnimationEnded() { animationEnded.Raise(); }

    Event<> animationEventReceived;
    Event<> animationEnded;
};

} // namespace pitfold
