/*
 * Reads the booster tunables from the local parameters, the debug switches and the remote values,
 * and keeps no state of its own.
 */
#include "game/levelplay/bonus/BoosterTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::BoosterTunables {

Observable<bool>& Remote::ImprovedMagnetEnabled() {
    return DVR::Bool("IMPROVED_MAGNET_ENABLED", false);
}

using namespace tunables;

bool ImprovedMagnetEnabled(const ABTestManager& tunables) {
    // `Select` is given both the local parameter and the remote observable, whose default is
    // false.
    return Select(tunables.LocalParameters->improvedMagnetEnabled, Remote::ImprovedMagnetEnabled());
}

bool UseNewBoosters(const ABTestManager& tunables) {
    // Either the debug flag or the local parameter is enough; no remote value is consulted.
    return FeatureSwitches::IsOn(FeatureSwitches::DebugFlag::UseNewBoosters) ||
           tunables.LocalParameters->useNewBoosters;
}

const AssetRef<BonusListParameters>& BoostersAlternative(const ABTestManager& tunables) {
    return tunables.LocalParameters->boostersAlternative;
}

} // namespace pitfold::BoosterTunables
