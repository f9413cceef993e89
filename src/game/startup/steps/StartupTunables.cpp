/*
 * Binds the tunables read at start-up to their remote keys and defaults, and decides for each
 * getter whether a local parameter can take the remote value's place.
 */
#include "game/startup/steps/StartupTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::StartupTunables {

Observable<std::string>& Remote::AddressablesContentPath() {
    return DVR::String("ADDRESSABLES_CONTENT_PATH", "http://services.pitfold.local/content/bundles/v8.3/Primary/");
}
Observable<int>& Remote::StartingCoins() {
    return DVR::Int("STARTING_COINS", 2000);
}

using namespace tunables;

std::string AddressablesContentPath(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->addressablesContentPath, Remote::AddressablesContentPath());
}

// The manager goes unused: no local parameter is consulted for the coins, only the remote value.
int StartingCoins(const ABTestManager&) {
    return Remote::StartingCoins();
}

} // namespace pitfold::StartupTunables
