/*
 * Calls the registered listeners each frame, first with OnUpdate and then, if the pointer was
 * pressed, with OnAnyTap.
 */
#include "game/ui/widgets/buttons/FrameEventsBroadcaster.h"

#include "engine/input/Input.h"

namespace pitfold {

REGISTER_TYPE(FrameEventsBroadcaster);

void FrameEventsBroadcaster::Register(Ref<IFrameEventListener> listener) {
    if (std::ranges::find(_listeners, listener) == _listeners.end()) _listeners.push_back(listener);
}

void FrameEventsBroadcaster::Update() {
    Broadcast(&IFrameEventListener::OnUpdate);
    if (Input::WasPointerPressed()) Broadcast(&IFrameEventListener::OnAnyTap);
}

void FrameEventsBroadcaster::Broadcast(void (IFrameEventListener::*method)()) {
    // Goes through a copy, since a listener may register or unregister from within its call; one
    // removed midway is still called in this round.
    for (const Ref<IFrameEventListener>& listener : std::vector(_listeners))
        if (listener) ((*listener).*method)();
}

} // namespace pitfold
