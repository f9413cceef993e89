#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The solo event's getters of the tunables: in the editor its local parameters, then the remote values. Its
/// switch, the level that opens it and its items in a level stay with the tunables, since the level's spawn reads them.
namespace SoloEventTunables {

/// Off with the testers' switch of the event.
bool Enabled(const ABTestManager& tunables);
int LevelAppearance(const ABTestManager& tunables);
int ItemsPerLevelCount(const ABTestManager& tunables);

std::vector<int> WeekAppearance(const ABTestManager& tunables);
std::string StartDateAndDuration(const ABTestManager& tunables);
int DifficultyVariationStart(const ABTestManager& tunables);
std::vector<int> DifficultyVariationRule(const ABTestManager& tunables);
std::string ProgressionRewardConfigurations(const ABTestManager& tunables);
bool AutomaticReward(const ABTestManager& tunables);
int AutomaticRewardGamesRequired(const ABTestManager& tunables);
int SoloEvent_NoAutomaticRewardButtonDisappears(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& Enabled();
Observable<int>& LevelAppearance();
Observable<int>& ItemsPerLevelCount();
Observable<bool>& AutomaticReward();
Observable<int>& AutomaticRewardGamesRequired();
Observable<std::string>& DifficultyVariationRule();
Observable<int>& DifficultyVariationStart();
Observable<int>& NoAutomaticRewardIconDisappears();
Observable<std::string>& ProgressionRewardConfigurations();
Observable<std::string>& StartDateAndDuration();
Observable<std::string>& WeekAppearance();
} // namespace Remote

} // namespace SoloEventTunables
} // namespace pitfold
