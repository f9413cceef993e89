#pragma once

#include "game/ui/widgets/buttons/IFrameEventListener.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

/// Tells objects that are not components about every frame, and about every press anywhere on the screen.
class FrameEventsBroadcaster final : public SingletonMB<FrameEventsBroadcaster> {
public:
    void Register(Ref<IFrameEventListener> listener);
    void Unregister(Ref<IFrameEventListener> listener) { std::erase(_listeners, listener); }

private:
    void Update() override;
    void Broadcast(void (IFrameEventListener::*method)());

    std::vector<Ref<IFrameEventListener>> _listeners;
};

} // namespace pitfold
