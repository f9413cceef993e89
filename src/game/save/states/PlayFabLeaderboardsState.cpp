#include "game/save/states/PlayFabLeaderboardsState.h"

namespace pitfold {

void CachedLeaderboardEntry::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Score", Score);
}

void PlayFabLeaderboardsState::Describe(Fields& fields) {
    fields("PooledLeaderboard", PooledLeaderboard);
    fields("CachedLeaderboards", CachedLeaderboards);
}

} // namespace pitfold
