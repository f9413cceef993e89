#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The daily rewards' getters of the tunables: in the editor their local parameters, then the remote values.
namespace DailyRewardsTunables {

/// Off with the testers' switch of the daily rewards or the editor's switch of the social features.
bool Enabled(const ABTestManager& tunables);
int LevelAppearance(const ABTestManager& tunables);

bool AutomaticReward(const ABTestManager& tunables);
int AutomaticRewardGamesRequired(const ABTestManager& tunables);
std::string Rewards(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& Enabled();
Observable<int>& StartAtLevel();
Observable<bool>& AutomaticReward();
Observable<int>& AutomaticRewardGamesRequired();
Observable<std::string>& Rewards();
} // namespace Remote

} // namespace DailyRewardsTunables
} // namespace pitfold
