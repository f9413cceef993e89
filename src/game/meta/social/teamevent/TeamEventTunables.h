#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The team event's getters of the tunables: in the editor its local parameters, then the remote values. Its switch
/// stays with the tunables, since the level's spawn of its items reads it too.
namespace TeamEventTunables {

/// Off with the testers' switch of the event.
bool Enabled(const ABTestManager& tunables);

int LevelAppearance(const ABTestManager& tunables);
std::string Infos(const ABTestManager& tunables);
bool AutomaticRewards(const ABTestManager& tunables);
int AutomaticRewardGamesRequired(const ABTestManager& tunables);
int TeamEventNoAutomaticRewardIconDisappears(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& Enabled();
Observable<bool>& AutomaticRewards();
Observable<int>& AutomaticRewardsGamesRequired();
Observable<int>& AutomaticRewardIconDisappears();
Observable<std::string>& Infos();
Observable<int>& LevelAppearance();
} // namespace Remote

} // namespace TeamEventTunables
} // namespace pitfold
