#include "game/config/tunables/TunableRecords.h"

namespace pitfold {

void TimedSpecialOfferConfig::Describe(Fields& fields) {
    fields("Enabled", Enabled);
    fields("LevelAppearance", LevelAppearance);
    fields("StartDateAndDuration", StartDateAndDuration);
    fields("WeekAppearance", WeekAppearance);
    fields("WeekTheme", WeekTheme);
    fields("SpecialOfferPayerBaseLevel", SpecialOfferPayerBaseLevel);
    fields("SpecialOfferNonPayerBaseLevel", SpecialOfferNonPayerBaseLevel);
    fields("SpecialOfferAutoDisplayPopupHours", SpecialOfferAutoDisplayPopupHours);
    fields("UserwiseEnabled", UserwiseEnabled);
}

void MetaFeatureBadgePosition::Describe(Fields& fields) {
    fields("column", Column);
    fields("priority", Priority);
}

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
