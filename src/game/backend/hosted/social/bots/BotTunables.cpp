/*
 * Gives the rest of the bot code its settings. Each function in Remote ties a key to its remote
 * value, and the getters below read through them. The premium percentage and the central
 * configuration also pass through a selection that takes the local parameter into account; the
 * others return the remote value directly.
 */
#include "game/backend/hosted/social/bots/BotTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::BotTunables {

Observable<std::string>& Remote::CentralBotConfig() {
    return DVR::Document("CENTRAL_BOT_CONFIG");
}
Observable<std::string>& Remote::NewstarbotsConfig() {
    return DVR::Document("NEWSTARBOTS_CONFIG");
}
Observable<std::string>& Remote::NewstarbotsDifficultyTiersConfig() {
    return DVR::Document("NEWSTARBOTS_DIFFICULTY_TIERS_CONFIG");
}
Observable<bool>& Remote::NewstarbotsEnabled() {
    return DVR::Bool("NEWSTARBOTS_ENABLED", true);
}
// The default equals DefaultPremiumPercentage in the profile service, which applies when there is
// no ABTestManager, so change both together.
Observable<int>& Remote::PremiumBotsPercentage() {
    return DVR::Int("PREMIUM_BOTS_PERCENTAGE", 20);
}

using namespace tunables;

bool NewstarbotsEnabled(const ABTestManager&) {
    return Remote::NewstarbotsEnabled();
}

std::string NewstarbotsConfig(const ABTestManager&) {
    return Remote::NewstarbotsConfig();
}

std::string NewstarbotsDifficultyTiers(const ABTestManager&) {
    return Remote::NewstarbotsDifficultyTiersConfig();
}

int PremiumBotsPercentage(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->premium_bots_percentage, Remote::PremiumBotsPercentage());
}

// Returns the text unparsed; LoadCentralArchetypes parses it and handles errors.
std::string CentralBotSystemConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->central_bot_config, Remote::CentralBotConfig());
}

} // namespace pitfold::BotTunables
