#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The daily rewards' getters of the tunables: in the editor their local parameters, then the remote values. Their
/// switch and the level that opens them stay with the tunables, since the notifications read them too.
namespace DailyRewardsTunables {

bool AutomaticReward(const ABTestManager& tunables);
int AutomaticRewardGamesRequired(const ABTestManager& tunables);
std::string Rewards(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& AutomaticReward();
Observable<int>& AutomaticRewardGamesRequired();
Observable<std::string>& Rewards();
} // namespace Remote

} // namespace DailyRewardsTunables
} // namespace pitfold
