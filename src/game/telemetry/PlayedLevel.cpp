/*
 * Passes a listener on to the hook; one that arrives while the hook is empty is dropped, not kept
 * for later.
 */
#include "game/telemetry/PlayedLevel.h"

namespace pitfold {

PlayedLevel::Hooks& PlayedLevel::Filled() {
    static Hooks hooks;
    return hooks;
}

void PlayedLevel::WatchLost(Owner owner, std::function<void(bool lost)> listener) {
    if (Filled().watchLost) Filled().watchLost(std::move(owner), std::move(listener));
}

} // namespace pitfold
