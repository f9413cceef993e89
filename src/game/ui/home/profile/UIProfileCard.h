/*
 * Declares the card as a component that holds references to its child widgets and gets its data
 * through Populate.
 */
#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

// The card keeps just Refs to these widgets and takes the profile by reference, so declarations
// are enough here and the full headers stay in the source file.
class TextLabel;
class UIAvatar;
class UIPlayerName;
class UITeamLogo;
struct PlayerProfileData;

/// What the player's own profile and another player's both show.
class UIProfileCard : public Component {
public:
    void Describe(Fields& fields) override;

    void Populate(const PlayerProfileData& profile, bool isLocalPlayer);
    void SetReceivedHelpCount(int count);
    Ref<UIAvatar> Avatar() const { return _avatar; }

private:
    Ref<UIAvatar> _avatar;
    Ref<UIPlayerName> _name;
    Ref<TextLabel> _team;
    Ref<UITeamLogo> _teamImage;
    Ref<TextLabel> _start;
    Ref<TextLabel> _level;
    Ref<TextLabel> _firstTryWins;
    Ref<TextLabel> _helpMade;
    Ref<TextLabel> _helpReceived;
};

} // namespace pitfold
