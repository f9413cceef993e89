#pragma once

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/backend/hosted/social/SocialEventData.h"

namespace pitfold {

class AnimationClip;
class BattleRoyaleAvatarView;
class RectTransform;

/// One platform of the run: where the player and the bots stand on it, and the avatars that fall from it. Its
/// timeline plays when the field leaves it.
class BattleRoyaleStageView final : public Component {
public:
    void Describe(Fields& fields) override;

    int StageIndex() const { return _stageIndex; }
    Ref<RectTransform> PlayerPosRect() const { return _playerPosRect; }
    const AssetRef<AnimationClip>& PlayableAsset() const { return _playableAssetAsset; }
    bool IsDestroyed = false;

    void SetActive(bool active);
    /// Its own rectangle past the last position.
    Ref<RectTransform> GetBotRect(int index) const;
    int GetAvailableBotPositionsCount() const { return int(_botPositions.size()); }
    void DestroyStage();
    void RestoreStage();
    /// Out of sight until they fall.
    void InitializeFailingAvatars(const SocialEventPlayers& failingBots, const SocialEventPlayersData& player,
                                  int maximum);
    void ShowFailingPlayer();
    void HideNonFallingAvatars(int fallingCount);
    void PlayFallAnimations();
    /// When the player fell from here.
    void PlayFailingPlayerFall();
    /// Keeps the rectangle where it is on screen.
    void AddToFallingAvatarContainer(Ref<RectTransform> rectangle);

private:
    int _stageIndex = 0;
    AssetRef<AnimationClip> _playableAssetAsset;
    Ref<RectTransform> _rectTransform;
    Ref<RectTransform> _playerPosRect;
    std::vector<Ref<RectTransform>> _botPositions;
    std::vector<Ref<BattleRoyaleAvatarView>> _failingBots;
    Ref<BattleRoyaleAvatarView> _failingPlayer;
    Ref<RectTransform> _failingBotsContainer;
    int _fallingShown = 0;
};

} // namespace pitfold
