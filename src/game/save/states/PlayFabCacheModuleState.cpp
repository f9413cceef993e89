/*
 * Copies the profiles between the live map and the saved one around each save and load, so
 * `Describe` deals with the saved map alone.
 */
#include "game/save/states/PlayFabCacheModuleState.h"

#include "game/save/states/CollectionsHelper.h"

namespace pitfold {

void PlayFabCacheModuleState::Describe(Fields& fields) {
    fields("PlayerProfiles", SavablePlayerProfiles);
}

void PlayFabCacheModuleState::OnBeforeSerialize() {
    CollectionsHelper::SafelyMoveToCleanDestination(PlayerProfiles, SavablePlayerProfiles);
}

void PlayFabCacheModuleState::OnAfterDeserialize() {
    CollectionsHelper::SafelyMove(SavablePlayerProfiles, PlayerProfiles);
}

} // namespace pitfold
