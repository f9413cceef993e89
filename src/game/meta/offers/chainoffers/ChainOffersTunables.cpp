/*
 * Pairs a local parameter with a remote value for each chain offers setting and lets the shared
 * selection helpers pick between them. The functions in Remote hold the keys and defaults, and the
 * getters below them take the local side from the manager passed in, whose LocalParameters must be
 * set.
 */
#include "game/meta/offers/chainoffers/ChainOffersTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::ChainOffersTunables {

Observable<std::string>& Remote::ConfigJson() {
    // Named by key alone: unlike the flag, the level and the schedule, a document is given no
    // default here.
    return DVR::Document("CHAIN_OFFERS_CONFIG_JSON");
}
Observable<bool>& Remote::Enabled() {
    return DVR::Bool("CHAIN_OFFERS_ENABLED", true);
}
Observable<int>& Remote::MinLevel() {
    return DVR::Int("CHAIN_OFFERS_MINLEVEL", 60);
}
Observable<std::string>& Remote::ScheduleConfig() {
    return DVR::String("CHAIN_OFFERS_SCHEDULE_CONFIG", "1_8_168");
}
Observable<std::string>& Remote::WeeklyLayoutConfig() {
    return DVR::Document("CHAIN_OFFERS_WEEKLY_LAYOUT_CONFIG");
}

using namespace tunables;

bool Enabled(const ABTestManager& tunables) {
    // The switch can only turn the feature off. When it does, the && stops there and neither the
    // local nor the remote flag is read; otherwise those two decide.
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::ChainOffers) &&
           Select(tunables.LocalParameters->chain_offers_enabled, Remote::Enabled());
}

int MinLevel(const ABTestManager& tunables) {
    // The feature switch plays no part here, so a level comes back even while Enabled is false.
    return Select(tunables.LocalParameters->chain_offers_minLevel, Remote::MinLevel());
}

std::string ScheduleConfig(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->chain_offers_schedule_config, Remote::ScheduleConfig());
}

std::string WeeklyLayoutConfig(const ABTestManager& tunables) {
    // Documents go through SelectDocument, not Select, matching the Document accessor on their
    // remote side.
    return SelectDocument(tunables.LocalParameters->chain_offers_weekly_layout_config, Remote::WeeklyLayoutConfig());
}

std::string ConfigJson(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->chain_offers_config_json, Remote::ConfigJson());
}

} // namespace pitfold::ChainOffersTunables
