/*
 * Forwards each getter to the singleton's own Instance(), so the header can forward-declare both
 * classes instead of including them.
 */
#include "game/meta/events/flashevent/FlashEventServices.h"

#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventUI.h"

namespace pitfold {

Ref<FlashEventManager> FlashEventServices::Manager() {
    return FlashEventManager::Instance();
}

Ref<UIFlashEventButton> FlashEventServices::Button() {
    return UIFlashEventButton::Instance();
}

} // namespace pitfold
