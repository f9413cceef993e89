/*
 * Keeps the function that finds the HUD and asks it anew each time.
 */
#include "game/levelplay/level/ILevelHud.h"

namespace pitfold {

std::function<Ref<ILevelHud>()>& ILevelHud::Filled() {
    static std::function<Ref<ILevelHud>()> find;
    return find;
}

Ref<ILevelHud> ILevelHud::Current() {
    return Filled() ? Filled()() : nullptr;
}

} // namespace pitfold
