/*
 * Ties the keys of the banner's configuration to its members, level by level: the banner holds a
 * list of situations, and each situation up to four optional products, one for each kind.
 */
#include "game/config/tunables/IAPBannerRecords.h"

namespace pitfold {

void IAPEntry::Describe(Fields& fields) {
    fields("sku", sku);
    fields("timeLimit", timeLimit);
    fields("cooldown", cooldown);
    fields("version", version);
    fields("enabled", enabled);
}

void IAPConditionEntry::Describe(Fields& fields) {
    fields("one_loss", one_loss);
    fields("double_loss", double_loss);
    fields("no_lives", no_lives);
    fields("special_offer", special_offer);
}

void IAPPlacementBannerConfigData::Describe(Fields& fields) {
    fields("minLevel", minLevel);
    fields("IAPs_Banner", IAPs_Banner);
}

} // namespace pitfold
