#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The beginner pack's getters of the tunables: the testers' switch, and the level from which its icon shows.
namespace BeginnerOfferTunables {

bool Enabled(const ABTestManager& tunables);
int IconLevelAppearance(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<int>& IconLevelAppearance();
} // namespace Remote

} // namespace BeginnerOfferTunables
} // namespace pitfold
