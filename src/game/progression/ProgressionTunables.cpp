/*
 * Supplies the coins granted for each type of level, from local parameters in the editor and from
 * a remote document everywhere else.
 */
#include "game/progression/ProgressionTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::ProgressionTunables {

Observable<std::string>& Remote::CoinsPerLevel() {
    return DVR::Document("COINS_PER_LEVEL");
}

using namespace tunables;

pitfold::CoinsPerLevelType CoinsPerLevelType(const ABTestManager& tunables) {
    if (Environment::Current().IsEditor()) return tunables.LocalParameters->CoinsPerLevelType;
    pitfold::CoinsPerLevelType coins;
    // The outcome of the read is not examined: coins is returned as it stands, default-constructed
    // unless the read filled it in.
    TryRead(Remote::CoinsPerLevel(), coins, "Error deserializing CoinsPerLevelType");
    return coins;
}

} // namespace pitfold::ProgressionTunables
