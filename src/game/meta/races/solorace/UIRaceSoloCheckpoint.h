#pragma once

#include "core/object/Event.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

class Animator;
class Button;
class RectTransform;
class Image;
class Sprite;
class RewardsListView;
class VisualRewardInLeaderboard;

/// One chamber of the climb: its chest, the button that opens it, the bubble that tells what is inside, and the holes
/// in its floor and ceiling that show how far the driller has come. The last chamber is the surface.
class UIRaceSoloCheckpoint final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetSettings(int index, int min, int max, const std::vector<RewardSettings>& rewards, bool isLast);
    int Points() const { return _points; }
    void SetPoints(int value);
    void UpdateClaimAndRewardButtonsVisibility();
    void UpdateClaimAndRewardButtonsVisibilityWithAnimation() { UpdateClaimAndRewardButtonsVisibility(); }
    void ShowRewardsBubble(bool up);
    void HideRewardsBubble();
    void OnRewardButtonClicked() { RewardButtonClicked.Raise(this); }
    void OnClaimButtonClicked() { ClaimButtonClicked.Raise(this); }
    /// Opens the chest of a claim whose rewards are granted already; up to three of them fly out of it.
    Task<> OpenChestAsync();
    /// Opens the floor (or closes it) while the driller is close to it.
    void OpenBottomEntrance(Vec3 worldPosition, bool state);

    Ref<RectTransform> Rect() const;
    Ref<Node> ClaimButtonNode() const { return claimButton; }

    int Index = 0;
    int MinValue = 0;
    int PointsRequired = 0;
    Ref<Button> ClaimButton;
    /// The checkpoint's marker on the screen's bar, and its marks for each point below it.
    Ref<Node> LevelObject;
    std::vector<Ref<Node>> LevelSeparatorObjects;
    bool IsRewardClaimed = false;

    Event<UIRaceSoloCheckpoint*> RewardButtonClicked;
    Event<UIRaceSoloCheckpoint*> ClaimButtonClicked;

private:
    void OnCreate() override;
    void PlayChest(std::string_view state);
    void AnimateRewardVisuals();
    void ChooseChestLook(bool isLast);

    Ref<Node> claimButton;
    Ref<RewardsListView> rewardsBubbleUp;
    Ref<RewardsListView> rewardsBubbleDown;
    std::vector<Ref<Node>> rockPatterns;
    Ref<Node> caveContainer;
    Ref<Node> outsideContainer;
    std::vector<Ref<Animator>> chestAnimators;
    Ref<VisualRewardInLeaderboard> rewardTemplate;
    Ref<Node> caveEntranceBotOpen;
    Ref<Node> caveEntranceBotClosed;
    Ref<Node> caveEntranceTop;
    Ref<Node> outsideEntranceOpen;
    /// The chests grow finer as the climb goes on; the surface has the finest.
    Ref<Image> chestShut;
    Ref<Image> chestOpen;
    std::vector<AssetRef<Sprite>> chestLooks;
    std::vector<AssetRef<Sprite>> openChestLooks;

    std::vector<RewardSettings> _rewards;
    int _rockPattern = -1;
    int _points = 0;
};

} // namespace pitfold
