/*
 * Fills one leaderboard row from a Row value, and one reward line from a reward. Whether
 * TeamMemberCount is set decides between a player's and a team's look, which share the same nodes:
 * Populate switches the optional parts on or off on every call, so a slot can be filled again for
 * another row. The reward click reads the rank back from its label and passes it to the enclosing
 * leaderboard screen.
 */
#include "game/ui/home/leaderboard/UILeaderboardSlot.h"

#include "core/text/Text.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/HeldReward.h"
#include "game/config/IApp.h"
#include "game/ui/home/HomeFeedback.h"
#include "game/ui/home/UIHomeScreenLeaderboard.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIPlayerName.h"

namespace pitfold {
namespace {

// The image is hidden as well as emptied, so that neither a blank picture nor one left from an
// earlier row shows.
void ShowIfAny(Ref<Image> image, const AssetRef<Sprite>& sprite) {
    image->SetSprite(sprite);
    image->SetActive(bool(sprite));
}

} // namespace

REGISTER_TYPE(UILeaderboardSlot);
REGISTER_HANDLER(UILeaderboardSlot, ON_REWARD_CLICK);
REGISTER_TYPE(UILeaderboardRewardSlot);

void UILeaderboardSlot::Describe(Fields& fields) {
    fields("_card", _card);
    fields("_myCard", _myCard);
    fields("_otherCard", _otherCard);
    fields("_rank", _rank);
    fields("_medal", _medal);
    fields("_avatar", _avatar);
    fields("_teamEmblem", _teamEmblem);
    fields("_nickname", _nickname);
    fields("_details", _details);
    fields("_teamLogo", _teamLogo);
    fields("_detailsText", _detailsText);
    fields("_rewardImage", _rewardImage);
    fields("_score", _score);
}

void UILeaderboardSlot::Populate(const Row& row) {
    const bool isTeam = row.TeamMemberCount.has_value();
    _card->SetActive(true);
    _card->SetSprite(row.IsMe ? _myCard : _otherCard);
    _rank->SetText(row.Rank);
    _score->SetText(fmt::to_string(row.Score));
    // The name of the player's own team must not follow the player's account.
    _nickname->SetPlayerData(row.Name, row.IsMe && !isTeam, row.HasSeasonPass);
    ShowIfAny(_medal, row.Medal);
    ShowIfAny(_rewardImage, row.RewardImage);

    _avatar->SetActive(!isTeam);
    ShowIfAny(_teamEmblem, isTeam ? row.TeamLogo : nullptr);
    ShowIfAny(_teamLogo, isTeam ? nullptr : row.TeamLogo);
    _details->SetActive(isTeam || !row.TeamName.empty());
    // The count is dereferenced only on the team branch, where it is known to be set. With 7
    // members and a maximum of 30 the text is "07/30".
    _detailsText->SetPlainText(isTeam ? fmt::format("{:02}/{:02}", *row.TeamMemberCount, IApp::Settings().MaxTeamSize)
                                      : row.TeamName);
}

void UILeaderboardSlot::SetNoData() {
    _card->SetActive(false);
}

void UILeaderboardSlot::ON_REWARD_CLICK() {
    HomeFeedback::PlaySound(&SoundParameters::SFX_Menu_Bubble);
    // A rank label that isn't a number, such as an empty one, makes the click play its sound and
    // open nothing.
    if (const std::optional<int> rank = Text::ParseInt(_rank->GetText()))
        GetInParents<UIHomeScreenLeaderboard>()->ShowReward(*rank, _rewardImage->GetNode());
}

void UILeaderboardRewardSlot::Describe(Fields& fields) {
    fields("_icon", _icon);
    fields("_quantity", _quantity);
}

void UILeaderboardRewardSlot::Populate(const RewardSettings& reward) {
    _icon->SetSprite(IApp::Settings().GetRewardSprite(RewardTypeOf(reward)));
    _quantity->SetText(fmt::to_string(RewardQuantityOf(reward)));
}

} // namespace pitfold
