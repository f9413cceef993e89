#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The super black hole's getters of the tunables: in the editor its local parameters, else the remote values.
namespace SuperBlackHoleTunables {

bool Enabled(const ABTestManager& tunables);
/// The level from which the hole may turn super.
int LevelAppearance(const ABTestManager& tunables);
/// The wins in a row that turn it super.
int SupperBlackHoleWinStreak(const ABTestManager& tunables);
/// Its configuration, as JSON.
std::string Config(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<std::string>& Config();
Observable<bool>& FeatureEnabled();
Observable<int>& LevelWin();
Observable<int>& WinNeeded();
} // namespace Remote

} // namespace SuperBlackHoleTunables
} // namespace pitfold
