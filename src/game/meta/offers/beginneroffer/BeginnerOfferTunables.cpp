/*
 * Answers two questions about the beginner pack: whether it is switched on, which the feature
 * switches decide, and from which level its icon shows, which is picked from the local test
 * parameter and the remote value.
 */
#include "game/meta/offers/beginneroffer/BeginnerOfferTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::BeginnerOfferTunables {

Observable<int>& Remote::IconLevelAppearance() {
    return DVR::Int("BEGINNER_PACK_ICON_LEVEL_APPEARANCE", 40);
}

using namespace tunables;

bool Enabled(const ABTestManager& tunables) {
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::BeginnerOffer);
}

int IconLevelAppearance(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->beginner_pack_icon_level_appearance, Remote::IconLevelAppearance());
}

} // namespace pitfold::BeginnerOfferTunables
