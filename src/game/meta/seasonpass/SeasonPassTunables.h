#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;

/// The season pass's getters of the tunables: in the editor its local parameters, then the remote values. Its switch
/// stays with the tunables, since the team chat and the social events read it too.
namespace SeasonPassTunables {

/// Off with the testers' switch of the pass. The team chat and the social events' bots hear it through the backend.
bool Enabled(const ABTestManager& tunables);

int MinLevel(const ABTestManager& tunables);
int LivesBonus(const ABTestManager& tunables);
std::string ScheduleConfig(const ABTestManager& tunables);
std::string RulesConfig(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<bool>& Enabled();
Observable<int>& LivesBonus();
Observable<int>& MinLevel();
Observable<std::string>& RulesConfig();
Observable<std::string>& ScheduleConfig();
} // namespace Remote

} // namespace SeasonPassTunables
} // namespace pitfold
