/*
 * Registers the handlers through which animation events reach the receiver, which raises them
 * again for its subscribers.
 */
#include "game/ui/home/collect/MetaEventButtonAnimationEventsReceiver.h"

#include "engine/scene/Handlers.h"

namespace pitfold {

REGISTER_TYPE(MetaEventButtonAnimationEventsReceiver);
REGISTER_HANDLER(MetaEventButtonAnimationEventsReceiver, OnAnimationEvent);
REGISTER_HANDLER(MetaEventButtonAnimationEventsReceiver, OnAnimationEnded);

} // namespace pitfold
