#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getters of the tunables that the ads alone read: in the editor their local parameters, else the remote values.
/// Whether interstitials show, and from which level, stay with the tunables, since the offers read them too.
namespace AdTunables {

/// The won levels, and the lost or quit ones, between two interstitials.
int InterstitialsFrequencyLevelCompleted(const ABTestManager& tunables);
int InterstitialsFrequencyLevelAttempt(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<int>& IsFrequencyLevelAttempt();
Observable<int>& IsFrequencyLevelCompleted();
} // namespace Remote

} // namespace AdTunables
} // namespace pitfold
