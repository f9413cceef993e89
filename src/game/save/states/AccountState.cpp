/*
 * Lists the profile's saved fields and changes the three that have events. Each setter stores the
 * value before it raises its event, so a listener that reads the state back finds the new one; the
 * event is raised even when the value is the same as before.
 */
#include "game/save/states/AccountState.h"

#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

void AccountState::Describe(Fields& fields) {
    fields("DisplayName", _displayName);
    fields("Country", Country);
    fields("AvatarPictureId", _avatarPictureId);
    fields("AvatarFrameId", _avatarFrameId);
    fields("HasSeasonPass", HasSeasonPass);
    fields("FirstTryWinCount", FirstTryWinCount);

    // Asked for afresh on each call and write-only: the state keeps neither value.
    std::string deviceOs = ApplicationInfo::DeviceOs();
    std::string gameVersion = ApplicationInfo::ApplicationVersion();
    fields("DeviceOs", deviceOs, Mark::WriteOnly);
    fields("GameVersion", gameVersion, Mark::WriteOnly);
}

void AccountState::SetDisplayName(std::string displayName) {
    _displayName = displayName;
    DisplayNameChanged.Raise(displayName);
}

void AccountState::SetAvatarPictureID(std::string avatarPictureId) {
    _avatarPictureId = avatarPictureId;
    AvatarPictureIdChanged.Raise(avatarPictureId);
}

void AccountState::SetAvatarFrameID(std::string avatarFrameId) {
    _avatarFrameId = avatarFrameId;
    AvatarFrameIdChanged.Raise(avatarFrameId);
}

} // namespace pitfold
