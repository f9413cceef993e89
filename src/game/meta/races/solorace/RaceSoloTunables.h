#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The solo race's getters of the tunables: the testers' switches first, then in the editor its local parameters,
/// then the remote values.
namespace RaceSoloTunables {

bool Enabled(const ABTestManager& tunables);
int LevelAppearance(const ABTestManager& tunables);
std::vector<int> WeekAppearance(const ABTestManager& tunables);
std::string StartDateAndDuration(const ABTestManager& tunables);
bool AutomaticReward(const ABTestManager& tunables);
int AutomaticRewardGamesRequired(const ABTestManager& tunables);
int NoAutomaticRewards(const ABTestManager& tunables);
std::string DifficultyVariationAndRewards(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& AutomaticReward();
Observable<int>& AutomaticRewardGamesRequired();
Observable<std::string>& DifficultyVariationAndRewards();
Observable<bool>& Enabled();
Observable<int>& LevelAppearance();
Observable<int>& NoAutomaticRewards();
Observable<std::string>& StartDateAndDuration();
Observable<std::string>& WeekAppearance();
} // namespace Remote

} // namespace RaceSoloTunables
} // namespace pitfold
