/*
 * Registers the saved leaderboard state, lists its fields for the save, and carries the board
 * count and the cached pages over from the older preferences.
 */
#include "game/backend/hosted/states/PlayFabLeaderboardsState.h"

#include "game/registry/FeatureRegistration.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"

namespace pitfold {
namespace {

void MigratePlayFabLeaderboard() {
    namespace Migration = MigrateFromPreferencesToGameStates;
    namespace Older = Migration::OlderKeys;
    PlayFabLeaderboardsState& leaderboards = Migration::StateToFill<PlayFabLeaderboardsState>();
    leaderboards.PooledLeaderboard = Older::Int("pooledLeaderboard");
    // The pages were stored as one JSON text for all boards. With nothing stored, the fallback
    // text gives an empty map, so no board starts with a cached page.
    leaderboards.CachedLeaderboards =
        Older::FromText<OrderedMap<std::string, std::vector<LeaderboardData>>>("LeaderBoards", "{}");
}

const FeatureRegistrar registered(FeatureRegistration::GameState("PlayFabLeaderboard",
                                                                 StateType::Of<PlayFabLeaderboardsState>(),
                                                                 MigratePlayFabLeaderboard));

} // namespace

void PlayFabLeaderboardsState::Describe(Fields& fields) {
    fields("PooledLeaderboard", PooledLeaderboard);
    fields("CachedLeaderboards", CachedLeaderboards);
}

} // namespace pitfold
