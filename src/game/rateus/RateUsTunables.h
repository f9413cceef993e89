#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The rate-us prompt's getters of the tunables: the testers' switch, then in the editor its local parameters, then
/// the remote values.
namespace RateUsTunables {

bool Enabled(const ABTestManager& tunables);
int FirstLevelAppearance(const ABTestManager& tunables);
/// The played days after a "later" at which it asks again. Pieces that are no number are passed over; once the
/// remote configuration is in, the list stays as it was first read for the life of `tunables`.
const std::vector<int>& PostponedAppearance(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& Enabled();
Observable<int>& FirstLevelAppearance();
Observable<std::string>& PostponedAppearance();
} // namespace Remote

} // namespace RateUsTunables
} // namespace pitfold
