/*
 * Pairs each booster number with its key in the remote document; the keys must stay as the
 * document spells them, whatever the members are called.
 */
#include "game/config/tunables/BoostersConfig.h"

namespace pitfold {

void BoostersConfig::Describe(Fields& fields) {
    fields("ChronoTimeHome", ChronoTimeHome);
    fields("ChronoTimeWinStreak", ChronoTimeWinStreak);
    fields("LightningXpHome", LightningXpHome);
    fields("LightningXpWinStreak", LightningXpWinStreak);
    fields("CompassDuration", CompassDuration);
    fields("EnlargeDuration", EnlargeDuration);
    fields("MagnetDuration", MagnetDuration);
    fields("TimeFreezeDuration", TimeFreezeDuration);
}

} // namespace pitfold
