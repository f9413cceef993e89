#pragma once

#include "game/config/tunables/IAPBannerRecords.h"
#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getters of the tunables of the offers' banner on the screens at the end of a level: the testers' switch, then
/// in the editor its local parameters, then the remote values.
namespace IAPPlacementBannerTunables {

bool Enabled(const ABTestManager& tunables);
/// What the banner offers on the loss screens; the empty record when the remote one cannot be read, which is logged.
IAPPlacementBannerConfigData LoseScreenConfig(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& Enabled();
Observable<std::string>& LoseScreen();
} // namespace Remote

} // namespace IAPPlacementBannerTunables
} // namespace pitfold
