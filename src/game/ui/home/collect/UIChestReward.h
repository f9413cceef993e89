#pragma once

#include "engine/scene/Template.h"
#include "game/config/ChestType.h"
#include "game/ui/home/collect/Chest.h"
#include "game/ui/screens/FooterLock.h"

namespace pitfold {

class CanvasGroup;
class Image;
class RectTransform;
class TextLabel;
class UIChestRewardSlot;
class UiParticles;

/// Shows rewards that have been granted already: a chest drops and opens, they pop out, and then fly to the home
/// page's counters. Each chest is a step of the animation queue, so several open one after another.
class UIChestReward : public Component {
public:
    using ChestType = pitfold::ChestType;
    using Rewards = std::vector<Chest::RewardObject>;

    /// Boosters first, then unlimited boosters, coins, and unlimited lives.
    static Rewards SortRewards(Rewards rewards);

    void Describe(Fields& fields) override;

    /// `onCloseChest` runs after the rewards' flights. With `ChestType::NONE` the rewards burst out of nothing.
    void Show(ChestType type, Rewards rewards, std::string title = {}, Action onCloseChest = {},
              bool askConfirmToClose = true, bool showCollectAnimation = true);
    Task<> ShowAsync(ChestType type, Rewards rewards, std::string title = {}, bool askConfirmToClose = true,
                     bool showCollectAnimation = true);

    /// True while more remain.
    bool AddNextReward();
    void ChangeTextFromOpenToCollect();
    void CALLBACK_OnClickClaim();
    void ClaimReward() { Hide(); }
    void Hide();

private:
    struct Request {
        ChestType Type = ChestType::NONE;
        Rewards Contents;
        std::string Title;
        Action OnCloseChest;
        bool AskConfirmToClose = true;
        bool ShowCollectAnimation = true;
    };

    void Enqueue(Request request);
    void Begin(Request request, Action end);
    Routine Reveal();
    Routine ShowChest();
    Routine ShowLoot();
    void WaitForTheClaim();
    Vec2 SlotPosition(size_t index) const;
    Ref<UIChestRewardSlot> CreateNextSlot();

    Task<> AnimateGivingReward();
    /// Both give the number of slots that the screen has to stay up for.
    int FlyRewardsToCounters();
    int SettleRewardsAtOnce();
    Task<> JumpToPlayButton(Ref<Node> slot, int slotIndex, int jumpIndex);
    void ExecuteCloseChestCallback();

    Prefab<UIChestRewardSlot> _slotTemplate;
    Ref<RectTransform> _rewardContainer;
    Ref<Node> _rewardStartPositionTransform;
    Ref<Node> _chestGlow;
    Ref<Image> _chestImage;
    Ref<UiParticles> _particlesVFX;
    Ref<Node> _tapToCollectObject;
    Ref<CanvasGroup> _fade;
    Ref<TextLabel> _titleTmp;

    Request _request;
    /// As many as have been revealed.
    std::vector<Ref<UIChestRewardSlot>> _rewardSlots;
    Action _endCallback;
    FooterLock _footerLock;
    RoutineHandle _reveal;
    bool _canCollect = false;
    /// The player tapped before the chest had opened: the claim is taken once it has.
    bool _claimedEarly = false;
    bool _isClosing = false;
};

} // namespace pitfold
