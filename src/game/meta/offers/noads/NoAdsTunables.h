#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The no-ads offer's getters of the tunables: the testers' switch, then in the editor its local parameters, then
/// the remote values. The level that opens the pack stays with the tunables, since the player's segment reads it too.
namespace NoAdsTunables {

/// Whether the game sells the removal of its ads: only while it shows interstitials.
bool IAPsEnabled(const ABTestManager& tunables);
bool PackPopupAutomaticOpening(const ABTestManager& tunables);
bool AdChoicePopupEnabled(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& ChoicePopupEnabled();
Observable<bool>& PackAutomaticOpening();
} // namespace Remote

} // namespace NoAdsTunables
} // namespace pitfold
