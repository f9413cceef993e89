#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The no-ads offer's getters of the tunables: the testers' switch, then in the editor its local parameters, then
/// the remote values. The player's segment reads the level that opens the pack through `SegmentationManager`'s hook.
namespace NoAdsTunables {

/// Whether the game sells the removal of its ads: only while it shows interstitials.
bool NoAdsIAPsEnabled(const ABTestManager& tunables);
bool PackPopupAutomaticOpening(const ABTestManager& tunables);
bool AdChoicePopupEnabled(const ABTestManager& tunables);
/// The level from which the pack is on sale; never later than the first interstitial.
int PackLevelAppearance(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& ChoicePopupEnabled();
Observable<bool>& PackAutomaticOpening();
Observable<int>& PackLevelAppearance();
} // namespace Remote

} // namespace NoAdsTunables
} // namespace pitfold
