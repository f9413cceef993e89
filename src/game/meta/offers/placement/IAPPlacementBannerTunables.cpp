/*
 * Turns the feature switches, the local parameters and the remote values into the banner's on/off
 * state and its loss screen record, worked out afresh on each call.
 */
#include "game/meta/offers/placement/IAPPlacementBannerTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::IAPPlacementBannerTunables {

Observable<bool>& Remote::Enabled() {
    return DVR::Bool("IAP_PLACEMENT_BANNER_ENABLED", true);
}
Observable<std::string>& Remote::LoseScreen() {
    return DVR::Document("IAP_PLACEMENT_BANNER_LOSE_SCREEN");
}

using namespace tunables;

bool Enabled(const ABTestManager& tunables) {
    // A disabled switch settles the answer first, so the banner stays off even when the remote
    // value is true.
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::IAPPlacementBanner) &&
           Select(tunables.LocalParameters->iapPlacementBannerEnabled, Remote::Enabled());
}

IAPPlacementBannerConfigData LoseScreenConfig(const ABTestManager& tunables) {
    if (ABTestManager::IsEditorEnvironment()) return tunables.LocalParameters->loseScreenIapPlacementBannerConfig;
    IAPPlacementBannerConfigData config;
    const std::string& text = Remote::LoseScreen();
    // An empty document skips the parsing, so it gives the default record without an error in the
    // log.
    if (!text.empty()) TryRead(text, config, "Error deserializing IAPPlacementBannerConfigData");
    return config;
}

} // namespace pitfold::IAPPlacementBannerTunables
