/*
 * Forwards each lookup to the Instance() of the class concerned, here rather than in the header,
 * so that code including the header needs only forward declarations of the three classes.
 */
#include "game/meta/events/soloevent/SoloEventServices.h"

#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/UISoloEventButton.h"
#include "game/meta/events/soloevent/UISoloEventScreen.h"

namespace pitfold {

Ref<SoloEventManager> SoloEventServices::Manager() {
    return SoloEventManager::Instance();
}

Ref<UISoloEventButton> SoloEventServices::Button() {
    return UISoloEventButton::Instance();
}

Ref<UISoloEventScreen> SoloEventServices::Screen() {
    return UISoloEventScreen::Instance();
}

} // namespace pitfold
