#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The bots' getters of the tunables: in the editor the local parameters where there are any, else the remote values.
namespace BotTunables {

/// Whether the star tournament's opponents are the session bots, who follow the tiers below.
bool NewstarbotsEnabled(const ABTestManager& tunables);
/// The session bots' rules, as JSON.
std::string NewstarbotsConfig(const ABTestManager& tunables);
/// The session bots' tiers of difficulty for each bracket of the player's level, as JSON.
std::string NewstarbotsDifficultyTiers(const ABTestManager& tunables);
/// How many in a hundred bots of a social event hold the season pass.
int PremiumBotsPercentage(const ABTestManager& tunables);
/// The archetypes that the bots of the leaderboards and the features are drawn from, as JSON.
std::string CentralBotSystemConfig(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<std::string>& CentralBotConfig();
Observable<std::string>& NewstarbotsConfig();
Observable<std::string>& NewstarbotsDifficultyTiersConfig();
Observable<bool>& NewstarbotsEnabled();
Observable<int>& PremiumBotsPercentage();
} // namespace Remote

} // namespace BotTunables
} // namespace pitfold
