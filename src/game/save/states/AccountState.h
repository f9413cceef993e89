/*
 * Splits the profile by who must hear of a change: the name, picture and frame are private and
 * change through setters that raise an event, while the country, the season pass and the win count
 * are plain fields that change silently. Describe hands over the private fields themselves, so a
 * value filled in through it raises no event.
 */
#pragma once

#include "core/object/Event.h"
#include "game/save/IGameState.h"

namespace pitfold {

/// The player's public profile. Its setters raise their events, and leave marking it dirty to the caller.
class AccountState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "Account"; }
    std::string_view LegacyNamespace() const override { return "Tarvo.Pitfold.States"; }
    void Describe(Fields& fields) override;

    const std::string& DisplayName() const { return _displayName; }
    void SetDisplayName(std::string displayName);
    const std::string& AvatarPictureId() const { return _avatarPictureId; }
    void SetAvatarPictureID(std::string avatarPictureId);
    const std::string& AvatarFrameId() const { return _avatarFrameId; }
    void SetAvatarFrameID(std::string avatarFrameId);

    Event<std::string> DisplayNameChanged;
    Event<std::string> AvatarPictureIdChanged;
    Event<std::string> AvatarFrameIdChanged;

    std::string Country;
    bool HasSeasonPass = false;
    int FirstTryWinCount = 0;

private:
    std::string _displayName;
    std::string _avatarPictureId;
    std::string _avatarFrameId;
};

} // namespace pitfold
