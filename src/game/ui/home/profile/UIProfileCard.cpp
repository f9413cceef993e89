/*
 * Fills a profile card's name, avatar, team, start date, level and help counters from one
 * PlayerProfileData record. Populate writes the whole card in a single pass and hands its last
 * value to SetReceivedHelpCount, which can also be called alone when just that number changes. The
 * widgets come from the fields bound in Describe and are used without a null check, so each has to
 * be set before Populate runs.
 */
#include "game/ui/home/profile/UIProfileCard.h"

#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/records/PlayerProfileData.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIPlayerName.h"
#include "game/ui/home/profile/UITeamLogo.h"

namespace pitfold {

REGISTER_TYPE(UIProfileCard);

void UIProfileCard::Describe(Fields& fields) {
    fields("_avatar", _avatar);
    fields("_name", _name);
    fields("_team", _team);
    fields("_teamImage", _teamImage);
    fields("_start", _start);
    fields("_level", _level);
    fields("_firstTryWins", _firstTryWins);
    fields("_helpMade", _helpMade);
    fields("_helpReceived", _helpReceived);
}

void UIProfileCard::Populate(const PlayerProfileData& profile, bool isLocalPlayer) {
    // An empty TeamName is what counts as having no team: the emblem is hidden and the localized
    // text takes the name's place.
    const bool hasTeam = !profile.TeamName.empty();
    _name->SetPlayerData(profile.DisplayName, isLocalPlayer, false);
    _avatar->SetAvatar(profile.AvatarPictureId, profile.AvatarFrameId);
    _teamImage->SetActive(hasTeam);
    _teamImage->SetLogo(profile.TeamEmblemId);
    _team->SetPlainText(hasTeam ? profile.TeamName : LocalizedStringsDatabase::ProfileNoTeam.Get());
    // Month first, padded to two digits, so March 2024 reads "03 / 2024".
    _start->SetText(fmt::format("{:02} / {:04}", profile.Created.Month(), profile.Created.Year()));
    // The level shown is one above the score, so a Score of 41 gives "42". The cast comes before
    // the addition, so the largest 32-bit score does not overflow.
    _level->SetText(fmt::to_string(int64_t(profile.Score) + 1));
    _firstTryWins->SetText(fmt::to_string(profile.FirstTryWinCount));
    _helpMade->SetText(fmt::to_string(profile.SendHelpCountTotal));
    SetReceivedHelpCount(profile.ReceivedHelpCount);
}

void UIProfileCard::SetReceivedHelpCount(int count) {
    _helpReceived->SetText(fmt::to_string(count));
}

} // namespace pitfold
