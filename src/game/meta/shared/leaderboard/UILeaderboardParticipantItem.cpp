/*
 * Fills a leaderboard row from a participant's data and redraws its place number, badge and chest
 * as the list asks. Initialize stores the participant, then draws; later calls can change the
 * place or the chest without touching the participant or the score text. Places come in counted
 * from 0 and go out counted from 1, both in the text and in PlaceShown. A tap on the row goes out
 * through an event shared by the rows, while a tap on the chest opens a tooltip from the row's own
 * list of rewards.
 */
#include "game/meta/shared/leaderboard/UILeaderboardParticipantItem.h"

#include "core/async/Wait.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Template.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiParticles.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/text/TextLabel.h"
#include "game/tooltips/TooltipProxy.h"
#include "game/ui/home/profile/UIAvatar.h"
#include "game/ui/home/profile/UIPlayerName.h"
#include "game/ui/home/profile/UITeamLogo.h"

namespace pitfold {

REGISTER_TYPE(UILeaderboardParticipantItem);
REGISTER_HANDLER(UILeaderboardParticipantItem, OnClickButton);
REGISTER_HANDLER(UILeaderboardParticipantItem, OnClickRewardIconButton);

void UILeaderboardParticipantItem::Describe(Fields& fields) {
    fields("background", _background);
    fields("rankText", _rankText);
    fields("rankBackground", _rankBackground);
    fields("playerNameText", _playerNameText, Mark::Optional);
    fields("scoreText", _scoreText);
    fields("avatar", _avatar, Mark::Optional);
    fields("teamLogo", _teamLogo, Mark::Optional);
    fields("rewardIcon", _rewardIcon);
    fields("rewardButton", _rewardButton);
    fields("button", _button);
    fields("content", _content);
    fields("barParticleAnchor", _barParticleAnchor, Mark::Optional);
    fields("barParticles", _barParticles, Mark::Optional);
}

// Looked up on first use and kept in a mutable field, so that this const getter needs no further
// lookup once it has the transform.
Ref<RectTransform> UILeaderboardParticipantItem::Rect() const {
    if (!_rect) _rect = Get<RectTransform>();
    return _rect;
}

// The participant has to be stored before SetRank, which raises PlaceShown: a listener that reads
// ParticipantData in its handler would otherwise get the previous one, or none.
void UILeaderboardParticipantItem::Initialize(const LeaderboardParticipantInfo& info) {
    _participantData = info.ParticipantData;
    SetBackground(info.BackgroundSprite);
    SetRank(info.Rank, info.RankSprite);
    SetNameAndAvatar();
    _scoreText->SetText(fmt::to_string(Score()));
}

void UILeaderboardParticipantItem::SetRank(int rank, AssetRef<Sprite> sprite) {
    UpdatePositionText(rank);
    SetRankSprite(std::move(sprite));
}

void UILeaderboardParticipantItem::SetRankSprite(AssetRef<Sprite> sprite) {
    // Tested before the move below, after which `sprite` can no longer tell whether there was a
    // picture.
    _rankBackground->Tint.a = sprite ? 1.0f : 0.0f;
    _rankBackground->SetSprite(std::move(sprite));
}

void UILeaderboardParticipantItem::SetNameAndAvatar() {
    const ILeaderboardParticipant* data = _participantData.get();
    if (_playerNameText) _playerNameText->FromParticipantData(data);
    if (_avatar) _avatar->FromParticipantData(data);
    if (_teamLogo) _teamLogo->FromParticipantData(data);
}

void UILeaderboardParticipantItem::SetReward(AssetRef<Sprite> sprite, const std::vector<RewardSettings>* rewards) {
    SetRewardSprite(std::move(sprite));
    _reward = rewards ? std::optional<HeldRewardList>(*rewards) : std::nullopt;
}

void UILeaderboardParticipantItem::SetRewardSprite(AssetRef<Sprite> sprite) {
    const bool shown = bool(sprite);
    _rewardIcon->SetSprite(std::move(sprite));
    _rewardIcon->SetEnabled(shown);
    _rewardButton->Interactable = shown;
}

void UILeaderboardParticipantItem::UpdatePositionText(int position) {
    _rankText->SetText(fmt::to_string(position + 1));
    PlaceShown.Raise(position + 1);
}

// Leaves the participant, the score and the rewards behind the chest as they are, yet still raises
// PlaceShown: position 4 is shown and raised as 5.
void UILeaderboardParticipantItem::SetVisualPositionAndReward(int position, AssetRef<Sprite> rankSprite,
                                                              AssetRef<Sprite> rewardSprite) {
    UpdatePositionText(position);
    SetRankSprite(std::move(rankSprite));
    SetRewardSprite(std::move(rewardSprite));
}

void UILeaderboardParticipantItem::SetBackground(AssetRef<Sprite> sprite) {
    _background->SetSprite(std::move(sprite));
}

void UILeaderboardParticipantItem::ToggleButton(bool interactable) {
    _button->Interactable = interactable;
}

// The event carries no argument, so a listener cannot tell from it which row was pressed.
void UILeaderboardParticipantItem::OnClickButton() {
    OnClickRow.Raise();
}

void UILeaderboardParticipantItem::OnClickRewardIconButton() {
    if (_reward) TooltipProxy::ShowTooltip(_rewardButton->Get<RectTransform>(), **_reward);
}

Task<> UILeaderboardParticipantItem::PlayBounceParticlesAsync() {
    if (!_barParticles || !_barParticleAnchor) co_return;
    // Each call plays its own copy under the anchor, so a second burst does not cut off the first.
    const Ref<UiParticles> burst = Instantiate(_barParticles, Placement(_barParticleAnchor->GetNode()));
    burst->GetNode()->SetActive(true);
    burst->Play();
    // A pure burst has no duration of its own: its particles' longest life is what it lasts.
    co_await Delay(int64_t((burst->Duration + burst->Lifetime.y) * 1000));
    // The copy may have been destroyed along with the row during the wait.
    if (burst) burst->GetNode()->Destroy();
}

} // namespace pitfold
