/*
 * Decides whether the no-ads offer runs and from which level, given the tunables the caller passes
 * in. The yes-or-no answers all need the feature switch on, and two of them then let Select choose
 * between a local parameter and its remote value. The level does not ask the switch. Static
 * initialisation also gives the segmentation code a hook to that level.
 */
#include "game/meta/offers/noads/NoAdsTunables.h"

#include <algorithm>

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/gameflow/SegmentationManager.h"
#include "game/meta/offers/noads/NoAdsServices.h"

namespace pitfold::NoAdsTunables {

Observable<bool>& Remote::ChoicePopupEnabled() {
    return DVR::Bool("NO_ADS_CHOICE_POPUP_ENABLED", true);
}
Observable<bool>& Remote::PackAutomaticOpening() {
    return DVR::Bool("SPECIAL_NO_ADS_PACK_AUTOMATIC_OPENING", true);
}
Observable<int>& Remote::PackLevelAppearance() {
    return DVR::Int("NO_ADS_PACK_LEVEL_APPEARANCE", 20);
}

using namespace tunables;

namespace {

bool IsOn() {
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::NoAds);
}

// Exists for its side effect at start-up. The hook looks the tunables up when it is called, not
// here.
[[maybe_unused]] const bool ToldToTheSegment = [] {
    SegmentationManager::NoAdsPackLevel = [] {
        return PackLevelAppearance(*Require(NoAdsServices::Tunables(), "the tunables"));
    };
    return true;
}();

} // namespace

bool NoAdsIAPsEnabled(const ABTestManager& tunables) {
    return tunables.InterstitialsEnabled() && IsOn();
}

bool PackPopupAutomaticOpening(const ABTestManager& tunables) {
    return IsOn() && Select(tunables.LocalParameters->noAdsPackPopupAutomaticOpening, Remote::PackAutomaticOpening());
}

bool AdChoicePopupEnabled(const ABTestManager& tunables) {
    return NoAdsIAPsEnabled(tunables) &&
           Select(tunables.LocalParameters->adChoicePopupEnabled, Remote::ChoicePopupEnabled());
}

int PackLevelAppearance(const ABTestManager& tunables) {
    const int level = Select(tunables.LocalParameters->noAdsPackLevelAppearance, Remote::PackLevelAppearance());
    // A pack level of 20 with interstitials from 15 gives 15; with interstitials from 30 it stays
    // 20.
    return std::min(level, tunables.InterstitialsLevelAppearance());
}

} // namespace pitfold::NoAdsTunables
