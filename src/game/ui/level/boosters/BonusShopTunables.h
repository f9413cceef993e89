#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The getters of the boosters' prices in the shop of boosters, from the remote values.
namespace BonusShopTunables {

int BonusBiggerPrice(const ABTestManager& tunables);
int BonusMagnetPrice(const ABTestManager& tunables);
int BonusCompassPrice(const ABTestManager& tunables);
int BonusFreezePrice(const ABTestManager& tunables);
int BonusLightningPrice(const ABTestManager& tunables);
int BonusChronoPrice(const ABTestManager& tunables);
/// The price of the booster of that name; the magnet's for a name that is not a booster's.
int GetBonusPrice(const ABTestManager& tunables, std::string_view name);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<int>& BonusBiggerPrice();
Observable<int>& BonusChronoPrice();
Observable<int>& BonusCompassPrice();
Observable<int>& BonusFreezePrice();
Observable<int>& BonusLightningPrice();
Observable<int>& BonusMagnetPrice();
} // namespace Remote

} // namespace BonusShopTunables
} // namespace pitfold
