#pragma once

#include "engine/scene/Component.h"
#include "game/config/HeldReward.h"

namespace pitfold {

class Animator;
class ChainOffersViewModel;
class Image;
class TextLabel;
struct ChainOfferReward;

/// One reward of a slot: its icon and its amount, each possibly shown in several places.
class UIChainOfferScreenSlotRewardTemplate final : public Component {
public:
    static constexpr int ClaimLayerIndex = 1;

    void Describe(Fields& fields) override;

    void Initialize(const ChainOfferReward& reward);
    void SetItem(const RewardSettings& reward);
    void SetAmount(const std::string& amount);
    /// Counts read right-aligned after their "x"; coins and times centred.
    void SetTextAlign(RewardType rewardType);
    Task<> ClaimReward();

private:
    Ref<Animator> animator;
    std::vector<Ref<Image>> iconsList;
    std::vector<Ref<TextLabel>> amountText;
    std::optional<HeldReward> _reward;
};

/// A row of rewards, one template each.
class UIChainOfferScreenRewardsContainer : public Component {
public:
    void Describe(Fields& fields) override;

    void Initialize(const std::vector<ChainOfferReward>& rewards);
    /// The rows' claim animations, together.
    virtual Task<> ClaimAllAsync();

protected:
    std::vector<Ref<UIChainOfferScreenSlotRewardTemplate>> rewardTemplates;
};

/// A closed chest in place of the rewards; tapped, it lists them in a tooltip.
class UIChainOfferScreenChestRewardsContainer final : public UIChainOfferScreenRewardsContainer {
public:
    static constexpr int ClaimLayerIndex = 0;

    void Describe(Fields& fields) override;

    void InitializeAsChest(std::shared_ptr<ChainOffersViewModel> viewModel, ChestType chestType,
                           std::vector<ChainOfferReward> rewards);
    Task<> ClaimAllAsync() override;
    void OnClickRewardIconButton();
    static void HideTooltip();

private:
    Ref<Image> chestIcon;
    Ref<Animator> chestAnimator;
    std::shared_ptr<ChainOffersViewModel> _viewModel;
    ChestType _chestType{};
    std::vector<ChainOfferReward> _rewards;
};

} // namespace pitfold
