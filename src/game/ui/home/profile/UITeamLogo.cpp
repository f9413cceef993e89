/*
 * Shows a team's emblem by looking up its id in the ProfileArt collection, either from an id or
 * from a leaderboard participant.
 */
#include "game/ui/home/profile/UITeamLogo.h"

#include "engine/ui/Image.h"
#include "game/backend/hosted/social/ILeaderboardParticipant.h"
#include "game/ui/home/profile/ProfileArt.h"
#include "game/ui/widgets/rewards/PlayfabSpriteCollectionParameters.h"

namespace pitfold {

REGISTER_TYPE(UITeamLogo);

void UITeamLogo::Describe(Fields& fields) {
    fields("_logoImage", _logoImage);
}

void UITeamLogo::SetLogo(const std::string& logoId) {
    _logoImage->SetSprite(ProfileArt::TeamLogos().GetSpriteWithId(logoId));
}

void UITeamLogo::FromParticipantData(const ILeaderboardParticipant* data) {
    // A null participant leaves the emblem that is already showing.
    if (data) SetLogo(data->TeamLogoId());
}

} // namespace pitfold
