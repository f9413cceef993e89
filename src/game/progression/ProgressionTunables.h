#pragma once

#include "game/config/tunables/CoinsPerLevelType.h"
#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getter of the tunables of the progression: in the editor its local parameter, else the remote value.
namespace ProgressionTunables {

/// The coins that winning a level of each type grants; none of a type that the remote record cannot say.
CoinsPerLevelType CoinsPerLevelType(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<std::string>& CoinsPerLevel();
} // namespace Remote

} // namespace ProgressionTunables
} // namespace pitfold
