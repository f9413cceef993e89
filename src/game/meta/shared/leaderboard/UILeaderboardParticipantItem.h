#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/config/HeldRewardList.h"
#include "game/meta/shared/leaderboard/ILeaderboardViewModel.h"

namespace pitfold {

class Button;
class Image;
class RectTransform;
class TextLabel;
class UiParticles;
class UIAvatar;
class UIPlayerName;
class UITeamLogo;

/// One row of a leaderboard list. Animations move and scale its `content`, while the row keeps its slot in the layout.
class UILeaderboardParticipantItem : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(const LeaderboardParticipantInfo& info);
    void SetRank(int rank, AssetRef<Sprite> sprite);
    /// The badge turns transparent without a sprite, keeping its colour.
    void SetRankSprite(AssetRef<Sprite> sprite);
    void SetNameAndAvatar();
    /// The chest shows only with a sprite; its tap lists a copy of `rewards`, or nothing without them.
    void SetReward(AssetRef<Sprite> sprite, const std::vector<RewardSettings>* rewards);
    /// The chest's picture alone; what its tap lists stays.
    void SetRewardSprite(AssetRef<Sprite> sprite);
    void UpdatePositionText(int position);
    void SetVisualPositionAndReward(int position, AssetRef<Sprite> rankSprite, AssetRef<Sprite> rewardSprite);
    void SetBackground(AssetRef<Sprite> sprite);
    void ToggleButton(bool interactable);
    Task<> PlayBounceParticlesAsync();

    void OnClickButton();
    void OnClickRewardIconButton();

    Ref<Image> Background() const { return _background; }
    Ref<RectTransform> Content() const { return _content; }
    Ref<RectTransform> Rect() const;
    int Score() const { return _participantData ? _participantData->Points() : 0; }
    bool CanParticipate() const { return _participantData && _participantData->CanParticipate(); }
    const std::shared_ptr<ILeaderboardParticipant>& ParticipantData() const { return _participantData; }
    bool HasReward() const { return _reward.has_value(); }

    /// Any row's own button was pressed; the list brings the player's row into view.
    static inline Event<> OnClickRow;
    /// The row has taken a place, with its number (1 for the first); its participant is set by then.
    Event<int> PlaceShown;

private:
    Ref<Image> _background;
    Ref<TextLabel> _rankText;
    Ref<Image> _rankBackground;
    Ref<UIPlayerName> _playerNameText;
    Ref<TextLabel> _scoreText;
    Ref<UIAvatar> _avatar;
    Ref<UITeamLogo> _teamLogo;
    Ref<Image> _rewardIcon;
    Ref<Button> _rewardButton;
    Ref<Button> _button;
    Ref<RectTransform> _content;
    Ref<RectTransform> _barParticleAnchor;
    Ref<UiParticles> _barParticles;

    std::shared_ptr<ILeaderboardParticipant> _participantData;
    std::optional<HeldRewardList> _reward;
    mutable Ref<RectTransform> _rect;
};

} // namespace pitfold
