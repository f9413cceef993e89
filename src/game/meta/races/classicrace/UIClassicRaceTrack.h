#pragma once

#include "engine/anim/Tween.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/meta/races/classicrace/ClassicRaceRecords.h"

namespace pitfold {

class Button;
class GiftSpritesContainer;
class Image;
class RectTransform;
class RewardsListView;
class Sprite;
class TextLabel;
class UIAvatar;
class UIPlayerName;

/// What one row of the race shows.
struct ClassicRaceTrackUIData {
    MetaEventParticipant PlayerData;
    /// The levels to beat.
    int MaxScore = 0;
    /// From 0.
    int Position = 0;
    bool IsLocalPlayer = false;
    /// Always true for the opponents.
    bool IsRewardClaimed = false;
    /// Among the opponents, for the picture of their marker; -1 for the player.
    int BotIndex = -1;
};

/// A participant's card: avatar, name, medal or place, and score out of the target.
class UIClassicRacePlayerInfo final : public Component {
public:
    void Describe(Fields& fields) override;
    void Display(const MetaEventParticipant& participant, int maxScore);
    /// From 0: a medal for the first places, a number for the others.
    void SetPosition(int value);

private:
    Ref<Image> background;
    Ref<Image> scoreBackground;
    Ref<UIPlayerName> nameLabel;
    Ref<UIAvatar> avatar;
    std::vector<Ref<Node>> medalIcons;
    Ref<TextLabel> positionLabel;
    Ref<TextLabel> scoreLabel;
    AssetRef<Sprite> localPlayerBackgroundSprite;
    AssetRef<Sprite> otherPlayersBackgroundSprite;
    AssetRef<Sprite> localPlayerScoreBackgroundSprite;
    AssetRef<Sprite> otherPlayersScoreBackgroundSprite;
};

/// The lane: a marker that runs from the start to the finish line, and the medal and prize waiting there.
class UIClassicRaceTrackRaceStyler final : public Component {
public:
    void Describe(Fields& fields) override;
    void Display(int score, int maxScore, int position, bool isLocalPlayer, bool isRewardClaimed, int botIndex);
    void Display(const ClassicRaceTrackUIData& data) {
        Display(data.PlayerData.Score, data.MaxScore, data.Position, data.IsLocalPlayer, data.IsRewardClaimed,
                data.BotIndex);
    }
    /// The marker runs for a second from the previous score to the new one.
    void DisplayWithAnimation(const ClassicRaceTrackUIData& data, int previousScore, Action onComplete);
    void StopAnimation();
    void SetRacingItemPosition(float value, float maxValue);
    std::pair<AssetRef<Sprite>, AssetRef<Sprite>> GetMedalAndPrizeIcons(int position) const;
    void SetRopeVisible(bool visible);
    bool IsAnimating() const { return currentAnimation.IsActive(); }

private:
    Ref<RectTransform> racingItem;
    Ref<Image> playerRepresentation;
    Ref<TextLabel> scoreLabel;
    Ref<Node> finishLineMedalIconsContainer;
    Ref<Node> prizeContainer;
    Ref<Node> prizeInfoButton;
    Ref<Node> claimButton;
    std::vector<Ref<Node>> medalIcons;
    std::vector<Ref<Image>> prizeIcons;
    AssetRef<Sprite> localPlayerSprite;
    std::vector<AssetRef<Sprite>> otherPlayersSprites;
    AssetRef<GiftSpritesContainer> prizeSpritesContainer;
    AssetRef<Sprite> goldMedalIcon;
    AssetRef<Sprite> silverMedalIcon;
    AssetRef<Sprite> bronzeMedalIcon;
    Ref<Node> ropeObject;
    Tween currentAnimation;
};

/// One row of the progression screen: a participant's card and lane, the claim button of a won race, and the bubble
/// that tells what a place pays.
class UIClassicRaceTrack final : public Component {
public:
    void Describe(Fields& fields) override;
    void Display(const ClassicRaceTrackUIData& data);
    /// `onComplete` is `owner`'s, such as the screen that counts the tracks that have finished.
    void DisplayWithAnimation(Owner owner, const ClassicRaceTrackUIData& data, int previousScore, Action onComplete);
    Task<> OnClaimButtonClicked();
    void OnShowRewardsButtonClicked();

    Ref<RectTransform> ParticlesPosition() const { return particlesPosition; }
    Ref<RewardsListView> Rewards() const { return rewardListView; }
    Ref<UIClassicRaceTrackRaceStyler> Styler() const { return trackStyler; }
    const ClassicRaceTrackUIData& Data() const { return _data; }

    /// The screen's claim flow, awaited.
    std::function<Task<>()> ClaimButtonClicked;
    Event<Ref<UIClassicRaceTrack>> ShowRewardsButtonClicked;

private:
    void DisplayBubbles(int position);

    Ref<UIClassicRacePlayerInfo> playerView;
    Ref<UIClassicRaceTrackRaceStyler> trackStyler;
    std::vector<Ref<RewardsListView>> bubbles;
    Ref<RectTransform> particlesPosition;
    Ref<RewardsListView> rewardListView;
    Ref<Button> claimButton;
    ClassicRaceTrackUIData _data;
};

} // namespace pitfold
