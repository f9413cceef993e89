#include "game/meta/offers/noads/NoAdsTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::NoAdsTunables {

Observable<bool>& Remote::ChoicePopupEnabled() {
    return DVR::Bool("NO_ADS_CHOICE_POPUP_ENABLED", true);
}
Observable<bool>& Remote::PackAutomaticOpening() {
    return DVR::Bool("SPECIAL_NO_ADS_PACK_AUTOMATIC_OPENING", true);
}

using namespace tunables;

namespace {

bool IsOn() {
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::NoAds);
}

} // namespace

bool IAPsEnabled(const ABTestManager& tunables) {
    return tunables.InterstitialsEnabled() && IsOn();
}

bool PackPopupAutomaticOpening(const ABTestManager& tunables) {
    return IsOn() && Select(tunables.LocalParameters->noAdsPackPopupAutomaticOpening, Remote::PackAutomaticOpening());
}

bool AdChoicePopupEnabled(const ABTestManager& tunables) {
    return IAPsEnabled(tunables) &&
           Select(tunables.LocalParameters->adChoicePopupEnabled, Remote::ChoicePopupEnabled());
}

} // namespace pitfold::NoAdsTunables
