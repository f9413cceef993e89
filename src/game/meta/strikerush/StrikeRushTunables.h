#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The strike rush's getters of the tunables: the testers' switch first, then in the editor its local parameters,
/// then the remote values. Outside the editor the testers' switch also withholds its schedule and rules.
namespace StrikeRushTunables {

bool Enabled(const ABTestManager& tunables);
int StrikeRushMinLevel(const ABTestManager& tunables);
int OpponentsCount(const ABTestManager& tunables);
std::string StartDateAndDuration(const ABTestManager& tunables);
std::string WeekAppearance(const ABTestManager& tunables);
int TimeRemainingThreshold(const ABTestManager& tunables);
std::string StrikeRushMultipliers(const ABTestManager& tunables);
std::string SoloConfig(const ABTestManager& tunables);
std::string LeaderboardRewards(const ABTestManager& tunables);
std::string Bots(const ABTestManager& tunables);
std::string DifficultyTiers(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<std::string>& BotsConfigNewEconomy();
Observable<std::string>& DifficultyTiersConfig();
Observable<bool>& Enabled();
Observable<std::string>& LeaderboardRewards();
Observable<int>& LevelAppearance();
Observable<std::string>& MultiplierValues();
Observable<int>& OpponentsCount();
Observable<std::string>& SoloProgressionRewardsNewEconomy();
Observable<std::string>& StartDateAndDuration();
Observable<int>& TimeRemainingThreshold();
Observable<std::string>& WeekAppearance();
} // namespace Remote

} // namespace StrikeRushTunables
} // namespace pitfold
