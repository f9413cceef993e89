/*
 * Registers the cache of other players' profiles and fills it from the older preferences on
 * migration. The game works with `PlayerProfiles`, while the save reads and writes
 * `SavablePlayerProfiles`; the two serialization hooks carry the profiles from one map to the
 * other.
 */
#include "game/backend/hosted/states/PlayFabCacheModuleState.h"

#include "game/registry/FeatureRegistration.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/states/CollectionsHelper.h"

namespace pitfold {
namespace {

void MigratePlayFabCacheModule() {
    namespace Migration = MigrateFromPreferencesToGameStates;
    namespace Older = Migration::OlderKeys;
    Migration::StateToFill<PlayFabCacheModuleState>().PlayerProfiles =
        Older::FromText<PlayFabCacheModuleState::Profiles>("PF_PlayerProfiles", "{}");
}

const FeatureRegistrar registered(FeatureRegistration::GameState("PlayFabCacheModule",
                                                                 StateType::Of<PlayFabCacheModuleState>(),
                                                                 MigratePlayFabCacheModule, true));

} // namespace

void PlayFabCacheModuleState::Describe(Fields& fields) {
    // The savable map goes out under the live map's name, so it must be filled by
    // `OnBeforeSerialize` before the fields are written.
    fields("PlayerProfiles", SavablePlayerProfiles);
}

void PlayFabCacheModuleState::OnBeforeSerialize() {
    CollectionsHelper::SafelyMoveToCleanDestination(PlayerProfiles, SavablePlayerProfiles);
}

void PlayFabCacheModuleState::OnAfterDeserialize() {
    CollectionsHelper::SafelyMove(SavablePlayerProfiles, PlayerProfiles);
}

} // namespace pitfold
