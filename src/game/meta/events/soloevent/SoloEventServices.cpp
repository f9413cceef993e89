#include "game/meta/events/soloevent/SoloEventServices.h"

#include "game/gameflow/GameManager.h"
#include "game/meta/events/soloevent/SoloEventManager.h"
#include "game/meta/events/soloevent/UISoloEventButton.h"
#include "game/meta/events/soloevent/UISoloEventScreen.h"
#include "game/ui/screens/UIManager.h"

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

bool SoloEventServices::HasScreens() {
    return UIManager::HasInstance();
}

bool SoloEventServices::HasGameComponent() {
    return GameManager::HasInstance();
}

} // namespace pitfold
