#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getter of the tunables of the backend's inventory: in the editor its local parameter, else the remote value.
namespace InventoryTunables {

/// The seconds at least between two fetches of the inventory.
int MinPlayfabInventorySyncInterval(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<int>& MinPlayfabInventorySyncInterval();
} // namespace Remote

} // namespace InventoryTunables
} // namespace pitfold
