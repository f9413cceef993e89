/*
 * Registers the older identity and profile state and migrates the preferences behind it. The
 * migration fills two states: the display name, avatar and country go to `AccountState`, and the
 * connection id goes to `PlayFabState`.
 */
#include "game/backend/hosted/states/PlayFabState.h"

#include "game/registry/FeatureRegistration.h"
#include "game/save/migration/MigrateFromPreferencesToGameStates.h"
#include "game/save/states/AccountState.h"

namespace pitfold {
namespace {

/// The profile that the older version kept here now lives in the account.
void MigratePlayFab() {
    namespace Migration = MigrateFromPreferencesToGameStates;
    namespace Older = Migration::OlderKeys;
    AccountState& account = Migration::StateToFill<AccountState>();
    // A player who never chose a name gets "New Player", the same default that `PlayFabState`
    // gives its own field.
    account.SetDisplayName(Older::Text("DisplayName", "New Player"));
    account.SetAvatarFrameID(Older::Text("AvatarFrameId"));
    account.SetAvatarPictureID(Older::Text("AvatarPictureId"));
    account.Country = Older::Text("Country");
    Migration::StateToFill<PlayFabState>().PlayFabConnectionId = Older::Text("playfabConnectionId");
}

const FeatureRegistrar registered(FeatureRegistration::GameState("PlayFab", StateType::Of<PlayFabState>(),
                                                                 MigratePlayFab));

} // namespace

void PlayFabState::Describe(Fields& fields) {
    fields("PlayFabId", PlayFabId);
    fields("PlayFabConnectionId", PlayFabConnectionId);
    // The migration does not fill the profile fields from here on, but they stay listed so that
    // saves which hold them can still be read.
    fields("DisplayName", DisplayName);
    fields("Country", Country);
    fields("AvatarPictureId", AvatarPictureId);
    fields("AvatarFrameId", AvatarFrameId);
}

} // namespace pitfold
