/*
 * Saves the weekly board counter and the cached pages under their field names.
 */
#include "game/save/states/PlayFabLeaderboardsState.h"

namespace pitfold {

void PlayFabLeaderboardsState::Describe(Fields& fields) {
    fields("PooledLeaderboard", PooledLeaderboard);
    fields("CachedLeaderboards", CachedLeaderboards);
}

} // namespace pitfold
