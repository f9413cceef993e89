/*
 * Fills the rows of a tournament's ranking and closes its panel. A row keeps no data of its own:
 * Populate writes the given values straight into its widgets, so a row can be filled again for
 * another player. The panel's code here binds its fields and handles the close button.
 */
#include "game/ui/home/tournament/UITournament.h"

#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/text/TextLabel.h"
#include "game/backend/hosted/records/PlayerProfileData.h"
#include "game/ui/home/leaderboard/UILeaderboardSlot.h"

namespace pitfold {

REGISTER_TYPE(UITournamentSlot);
REGISTER_TYPE(UITournament);
REGISTER_TYPE(UIEvent);
// The handler is registered under the method's own name, so renaming the method means changing
// this line too.
REGISTER_HANDLER(UITournament, ONCLICK_CLOSE);

void UITournamentSlot::Describe(Fields& fields) {
    fields("_rank", _rank);
    fields("_nickname", _nickname);
    fields("_score", _score);
    fields("_flag", _flag);
    fields("_background", _background);
    fields("_backgeroundPlayer", _backgeroundPlayer);
    fields("_rewardImage", _rewardImage);
    fields("_rewardText", _rewardText);
}

// The caller supplies the rank and the sprites ready to show. Nothing is looked up or sorted here,
// and the rank is printed as given, with no offset added.
void UITournamentSlot::Populate(int rank, const std::string& nickname, int score, AssetRef<Sprite> flag,
                                AssetRef<Sprite> reward, const std::string& rewardText, bool isMe) {
    _rank->SetText(fmt::to_string(rank));
    _nickname->SetText(nickname);
    _score->SetText(fmt::to_string(score));
    _flag->SetSprite(std::move(flag));
    // The two backgrounds are opposites, so exactly one is active and a reused row does not keep
    // the player's highlight.
    _background->SetActive(!isMe);
    _backgeroundPlayer->SetActive(isMe);
    _rewardImage->SetSprite(std::move(reward));
    _rewardText->SetText(rewardText);
}

void TournamentReward::Describe(Fields& fields) {
    fields("Reward", Reward);
    fields("RequiredScore", RequiredScore);
}

void UITournament::Describe(Fields& fields) {
    fields("_rowTemplate", _rowTemplate, Mark::Optional);
    fields("_scrollViewContainer", _scrollViewContainer, Mark::Optional);
    fields("_loader", _loader, Mark::Optional);
    fields("_playerSlot", _playerSlot, Mark::Optional);
    fields("_countdown", _countdown, Mark::Optional);
    fields("_score", _score);
    fields("_rewards", _rewards);
}

void UITournament::ONCLICK_CLOSE() {
    // The panel is deactivated, not destroyed, so its fields keep their values.
    SetActive(false);
}

} // namespace pitfold
