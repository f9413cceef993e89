/*
 * Finds the price of a booster by its name or through its own getter. GetBonusPrice picks the
 * getter, the getter reads the matching observable in Remote, and Remote asks DVR for it by key,
 * with a default. The ABTestManager is handed along but not read.
 */
#include "game/ui/level/boosters/BonusShopTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/DVR.h"

namespace pitfold::BonusShopTunables {

Observable<int>& Remote::BonusBiggerPrice() {
    return DVR::Int("BONUS_BIGGER_PRICE", 1800);
}
Observable<int>& Remote::BonusChronoPrice() {
    return DVR::Int("BONUS_CHRONO_PRICE", 1800);
}
Observable<int>& Remote::BonusCompassPrice() {
    return DVR::Int("BONUS_COMPASS_PRICE", 1800);
}
Observable<int>& Remote::BonusFreezePrice() {
    return DVR::Int("BONUS_FREEZE_PRICE", 1800);
}
Observable<int>& Remote::BonusLightningPrice() {
    return DVR::Int("BONUS_LIGHTNING_PRICE", 1800);
}
Observable<int>& Remote::BonusMagnetPrice() {
    return DVR::Int("BONUS_MAGNET_PRICE", 1800);
}

// The return converts the observable to a plain int, so a caller keeps the price of this moment
// and has to ask again for a later one.
int BonusBiggerPrice(const ABTestManager&) {
    return Remote::BonusBiggerPrice();
}

int BonusMagnetPrice(const ABTestManager&) {
    return Remote::BonusMagnetPrice();
}

int BonusCompassPrice(const ABTestManager&) {
    return Remote::BonusCompassPrice();
}

int BonusFreezePrice(const ABTestManager&) {
    return Remote::BonusFreezePrice();
}

int BonusLightningPrice(const ABTestManager&) {
    return Remote::BonusLightningPrice();
}

int BonusChronoPrice(const ABTestManager&) {
    return Remote::BonusChronoPrice();
}

int GetBonusPrice(const ABTestManager& tunables, std::string_view name) {
    if (name == "Compass") return BonusCompassPrice(tunables);
    // Names and getters differ here: Enlarge goes with Bigger, and TimeFreeze with Freeze.
    if (name == "Enlarge") return BonusBiggerPrice(tunables);
    if (name == "TimeFreeze") return BonusFreezePrice(tunables);
    if (name == "Chrono") return BonusChronoPrice(tunables);
    if (name == "Lightning") return BonusLightningPrice(tunables);
    // The magnet has no test of its own, so a misspelt name also gets a price and no error.
    return BonusMagnetPrice(tunables);
}

} // namespace pitfold::BonusShopTunables
