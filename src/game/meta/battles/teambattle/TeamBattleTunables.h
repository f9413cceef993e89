#pragma once

#include "sdk/remote/Observable.h"

namespace pitfold {

class ABTestManager;
struct LeaderboardConfig;

/// The team battle's getters of the tunables of its own, beside those that every feature of the template has. In the
/// editor its entry of the local parameters comes first. A document that cannot be read gives no rewards, and logs.
namespace TeamBattleTunables {

LeaderboardConfig TeamBattlePlayerLeaderboardConfig(const ABTestManager& tunables);
LeaderboardConfig TeamBattleTeamLeaderboardConfig(const ABTestManager& tunables);

/// The remote values, with their keys and defaults.
namespace Remote {
Observable<std::string>& LeaderboardConfig();
Observable<std::string>& TeamLeaderboardConfig();
} // namespace Remote

} // namespace TeamBattleTunables
} // namespace pitfold
