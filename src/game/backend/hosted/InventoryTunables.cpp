/*
 * Reads the inventory sync interval by handing both its local parameter and its remote value to
 * `Select`, which picks one.
 */
#include "game/backend/hosted/InventoryTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::InventoryTunables {

Observable<int>& Remote::MinPlayfabInventorySyncInterval() {
    // The default is 180 seconds, so three minutes.
    return DVR::Int("MIN_PLAYFAB_INVENTORY_SYNC_INTERVAL", 180);
}

using namespace tunables;

int MinPlayfabInventorySyncInterval(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->minPlayfabInventorySyncInterval, Remote::MinPlayfabInventorySyncInterval());
}

} // namespace pitfold::InventoryTunables
