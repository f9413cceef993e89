#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The classic race's getters of the tunables: the testers' switches first, then in the editor its local
/// parameters, then the remote values. The race's rewards and its bots' rules are the social events' own.
namespace ClassicRaceTunables {

bool Enabled(const ABTestManager& tunables);
int LevelAppearance(const ABTestManager& tunables);
std::vector<int> WeekAppearance(const ABTestManager& tunables);
std::string StartDateAndDuration(const ABTestManager& tunables);
int DifficultyVariationStart(const ABTestManager& tunables);
std::vector<int> DifficultyVariationRule(const ABTestManager& tunables);
bool AutomaticReward(const ABTestManager& tunables);
int AutomaticRewardGamesRequired(const ABTestManager& tunables);
std::string StagesConfig(const ABTestManager& tunables);
std::string StageBotsConfig(const ABTestManager& tunables);
int GrantUnlimitedLivesForFirstStage(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& AutomaticReward();
Observable<int>& AutomaticRewardGamesRequired();
Observable<std::string>& DifficultyVariationRule();
Observable<int>& DifficultyVariationStart();
Observable<bool>& Enabled();
Observable<int>& GrantUnlimitedLivesForFirstStage();
Observable<int>& LevelAppearance();
Observable<std::string>& Stages();
Observable<std::string>& StageBotsConfig();
Observable<std::string>& StartDateAndDuration();
Observable<std::string>& WeekAppearance();
} // namespace Remote

} // namespace ClassicRaceTunables
} // namespace pitfold
