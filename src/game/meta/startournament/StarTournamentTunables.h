#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The star tournament's getters of the tunables: in the editor its local parameters, then the remote values. Its
/// switch and the level that opens it stay with the tunables, since the level's start reads them too.
namespace StarTournamentTunables {

/// Off with the testers' switch of the tournament.
bool Enabled(const ABTestManager& tunables);
int LevelAppearance(const ABTestManager& tunables);

std::vector<int> WeekAppearance(const ABTestManager& tunables);
std::string StartDateAndDuration(const ABTestManager& tunables);
std::vector<int> DifficultyVariationRule(const ABTestManager& tunables);
bool AutomaticReward(const ABTestManager& tunables);
int RewardAutomaticGamesRequired(const ABTestManager& tunables);
int NoAutomaticRewardIconDisappears(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& Enabled();
Observable<int>& LevelAppearance();
Observable<bool>& AutomaticReward();
Observable<std::string>& DifficultyVariationRule();
Observable<int>& NoAutomaticRewardIconDisappears();
Observable<int>& RewardAutomaticGamesRequired();
Observable<std::string>& StartDateAndDuration();
Observable<std::string>& WeekAppearance();
} // namespace Remote

} // namespace StarTournamentTunables
} // namespace pitfold
