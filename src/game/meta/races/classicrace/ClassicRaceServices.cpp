/*
 * Defined here and not in the header, which can then make do with forward declarations of the
 * manager and button classes.
 */
#include "game/meta/races/classicrace/ClassicRaceServices.h"

#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/UIClassicRaceButton.h"

namespace pitfold {

Ref<ClassicRaceManager> ClassicRaceServices::Manager() {
    return ClassicRaceManager::Instance();
}

Ref<UIClassicRaceButton> ClassicRaceServices::Button() {
    return UIClassicRaceButton::Instance();
}

} // namespace pitfold
