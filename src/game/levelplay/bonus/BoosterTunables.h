#pragma once

#include "engine/assets/AssetRef.h"
#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;
class BonusListParameters;

/// The getters of the boosters' tunables that the level's play alone reads: the testers' switch, then in the editor
/// their local parameters, then the remote value. The boosters' durations and amounts stay with the tunables, since the
/// explanations of the boosters read them too.
namespace BoosterTunables {

bool ImprovedMagnetEnabled(const ABTestManager& tunables);
bool UseNewBoosters(const ABTestManager& tunables);
/// The boosters that the newer ones stand for, in the editor.
const AssetRef<BonusListParameters>& BoostersAlternative(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& ImprovedMagnetEnabled();
} // namespace Remote

} // namespace BoosterTunables
} // namespace pitfold
