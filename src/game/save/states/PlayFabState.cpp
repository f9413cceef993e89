/*
 * Ties the account's ids, display name, country and avatar choices to their saved names.
 */
#include "game/save/states/PlayFabState.h"

namespace pitfold {

void PlayFabState::Describe(Fields& fields) {
    fields("PlayFabId", PlayFabId);
    fields("PlayFabConnectionId", PlayFabConnectionId);
    fields("DisplayName", DisplayName);
    fields("Country", Country);
    fields("AvatarPictureId", AvatarPictureId);
    fields("AvatarFrameId", AvatarFrameId);
}

} // namespace pitfold
