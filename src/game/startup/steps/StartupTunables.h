#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getters of the tunables that the game's start reads: in the editor their local parameters where there are any,
/// else the remote values.
namespace StartupTunables {

/// Where the content bundles are fetched from.
std::string AddressablesContentPath(const ABTestManager& tunables);
/// The coins of a new player.
int StartingCoins(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<std::string>& AddressablesContentPath();
Observable<int>& StartingCoins();
} // namespace Remote

} // namespace StartupTunables
} // namespace pitfold
