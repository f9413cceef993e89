/*
 * Forwards each getter to its class's Instance(). The three class headers are included here
 * because RaceSoloServices.h only declares those classes ahead.
 */
#include "game/meta/races/solorace/RaceSoloServices.h"

#include "game/meta/races/solorace/RaceSoloManager.h"
#include "game/meta/races/solorace/UIRaceSoloButton.h"
#include "game/meta/races/solorace/UIRaceSoloScreen.h"

namespace pitfold {

Ref<RaceSoloManager> RaceSoloServices::Manager() {
    return RaceSoloManager::Instance();
}

Ref<UIRaceSoloScreen> RaceSoloServices::Screen() {
    return UIRaceSoloScreen::Instance();
}

Ref<UIRaceSoloButton> RaceSoloServices::Button() {
    return UIRaceSoloButton::Instance();
}

} // namespace pitfold
