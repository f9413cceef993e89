/*
 * Fills a slot's reward rows and plays their claim animations, for plain rewards and for chests. A
 * container hands rewards to its rows by index through BindRows, and each row sets its own icon,
 * amount and alignment. On a claim a plain container animates its rows together, while a chest
 * plays just its own animator. The chest also keeps its rewards and the view model after binding,
 * because its tooltip needs both at the time of the click.
 */
#include "game/meta/offers/chainoffers/UIChainOfferScreenRewards.h"

#include "core/async/Wait.h"
#include "core/Log.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Handlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/text/TextLabel.h"
#include "game/config/IApp.h"
#include "game/config/ChestType.h"
#include "game/config/GameSettings.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/config/Rewards.h"
#include "game/meta/offers/chainoffers/ChainOfferSlot.h"
#include "game/meta/offers/chainoffers/ChainOffersLogger.h"
#include "game/meta/offers/chainoffers/ChainOffersViewModel.h"
#include "game/tooltips/TooltipProxy.h"
#include "game/util/async/AsyncHelpers.h"

namespace pitfold {
namespace {

using ChainOffersLogger::LogScreen;

constexpr const char* ClaimTrigger = "ClaimReward";
constexpr Vec2 Centred{0.5f, 0.5f};
constexpr Vec2 RightAligned{1, 0.5f};

/// Plays the claim of `animator`'s layer from the start, even if the last one left the trigger set.
Task<> PlayClaim(Ref<Animator> animator, int layer) {
    animator->ResetTrigger(ClaimTrigger);
    co_await NextFrame();
    // The object may have been destroyed during the frame just waited.
    if (!animator) co_return;
    animator->SetTrigger(ClaimTrigger);
    co_await AnimatorUtils::WaitForAnimationEnd(animator, layer);
}

/// Binds rows 0 to the reward count to the rewards, and hides the rest.
void BindRows(const std::vector<Ref<UIChainOfferScreenSlotRewardTemplate>>& rows,
              const std::vector<ChainOfferReward>& rewards) {
    for (size_t i = 0; i < rows.size(); ++i) {
        // A missing row uses up its index: if row 1 is null, reward 1 is not shown and reward 2
        // still goes to row 2.
        if (!rows[i]) continue;
        const bool shown = i < rewards.size();
        rows[i]->SetActive(shown);
        if (shown) rows[i]->Initialize(rewards[i]);
    }
}

} // namespace

REGISTER_TYPE(UIChainOfferScreenSlotRewardTemplate);
REGISTER_TYPE(UIChainOfferScreenRewardsContainer);
REGISTER_TYPE(UIChainOfferScreenChestRewardsContainer);
REGISTER_HANDLER(UIChainOfferScreenChestRewardsContainer, OnClickRewardIconButton);

void UIChainOfferScreenSlotRewardTemplate::Describe(Fields& fields) {
    fields("animator", animator, Mark::Optional);
    fields("iconsList", iconsList);
    fields("amountText", amountText);
}

void UIChainOfferScreenSlotRewardTemplate::Initialize(const ChainOfferReward& reward) {
    _reward = reward.Reward;
    SetItem(reward.Reward);
}

void UIChainOfferScreenSlotRewardTemplate::SetItem(const RewardSettings& reward) {
    // A failed lookup is logged and ends here, so the remaining rows are still bound. This row
    // keeps whatever was set before the failure, and the steps after it are skipped.
    try {
        const AssetRef<Sprite> icon = IApp::Settings().GetRewardSprite(reward.Type);
        for (const Ref<Image>& image : iconsList)
            if (image) image->SetSprite(icon);
        SetAmount(RewardQuantityTextHelper::GetRewardQuantityText(reward));
        SetTextAlign(reward.Type);
    } catch (const std::exception& error) {
        Log::Exception(error, "UIChainOfferScreenSlotRewardTemplate.SetItem");
    }
}

void UIChainOfferScreenSlotRewardTemplate::SetAmount(const std::string& amount) {
    for (const Ref<TextLabel>& text : amountText) {
        if (!text) continue;
        text->SetActive(true);
        text->SetText(amount);
    }
}

void UIChainOfferScreenSlotRewardTemplate::SetTextAlign(RewardType rewardType) {
    using enum RewardType;
    // Stays empty for types that should keep the label's present alignment, as Star and Life do.
    std::optional<Vec2> alignment;
    switch (rewardType) {
    case UnlimitedLives:
    case UnlimitedBonus:
    case Coin:
    case UnlimitedBonusChrono:
    case UnlimitedBonusLightning: alignment = Centred; break;
    case Star:
    case Life: break;
    // Types not named above are told apart by their number: those below Star are right-aligned,
    // those above it keep their alignment. The order of the enumerators therefore matters, and a
    // new type's place in it decides how its amount is aligned.
    default: alignment = int(rewardType) < int(Star) ? std::optional(RightAligned) : std::nullopt; break;
    }
    if (!alignment) return;
    for (const Ref<TextLabel>& text : amountText)
        if (text) text->SetAlignment(*alignment);
}

Task<> UIChainOfferScreenSlotRewardTemplate::ClaimReward() {
    const std::string type = _reward ? EnumName((*_reward)->Type) : std::string();
    LogScreen("[Reward] Start ClaimReward for " + type);
    // The animator is optional. A row without one finishes its claim at once and does not hold up
    // the container.
    if (!animator) {
        LogScreen("[Reward] Animator is null, aborting animation.");
        co_return;
    }
    co_await PlayClaim(animator, ClaimLayerIndex);
    LogScreen("[Reward] Finish ClaimReward for " + type);
}

void UIChainOfferScreenRewardsContainer::Describe(Fields& fields) {
    fields("rewardTemplates", rewardTemplates);
}

void UIChainOfferScreenRewardsContainer::Initialize(const std::vector<ChainOfferReward>& rewards) {
    if (rewardTemplates.empty()) return LogScreen("[Reward] No reward templates configured.");
    if (rewards.empty()) {
        for (const auto& row : rewardTemplates)
            if (row) row->SetActive(false);
        return;
    }
    if (rewards.size() > rewardTemplates.size())
        LogScreen(fmt::format("[Reward] More rewards ({}) than templates ({}). Extra rewards will be ignored.",
                              rewards.size(), rewardTemplates.size()));
    BindRows(rewardTemplates, rewards);
}

Task<> UIChainOfferScreenRewardsContainer::ClaimAllAsync() {
    // The claims are all started before the first is awaited, so the rows play together and the
    // wait lasts as long as the longest of them. Awaiting inside the first loop would play them
    // one after another.
    std::vector<Task<>> claims;
    for (const auto& row : rewardTemplates)
        if (row) claims.push_back(row->ClaimReward());
    for (Task<>& claim : claims) co_await claim;
}

void UIChainOfferScreenChestRewardsContainer::Describe(Fields& fields) {
    UIChainOfferScreenRewardsContainer::Describe(fields);
    fields("chestIcon", chestIcon);
    fields("chestAnimator", chestAnimator, Mark::Optional);
}

void UIChainOfferScreenChestRewardsContainer::InitializeAsChest(std::shared_ptr<ChainOffersViewModel> viewModel,
                                                                 ChestType chestType,
                                                                 std::vector<ChainOfferReward> rewards) {
    _viewModel = std::move(viewModel);
    _chestType = chestType;
    // The parameter is empty after the move, so the checks and the binding below have to read
    // _rewards.
    _rewards = std::move(rewards);
    chestIcon->SetSprite(IApp::Settings().GetChestSprite(chestType).second);
    if (rewardTemplates.empty()) return LogScreen("[Reward] No reward templates configured for chest.");
    if (_rewards.size() > rewardTemplates.size())
        LogScreen(fmt::format("[Reward] More rewards ({}) than templates ({}) in chest. Extra rewards will be ignored.",
                              _rewards.size(), rewardTemplates.size()));
    BindRows(rewardTemplates, _rewards);
}

// Plays one animation for the chest as a whole; the rows' own claims are not started.
Task<> UIChainOfferScreenChestRewardsContainer::ClaimAllAsync() {
    LogScreen("[Reward] Start ClaimReward for Chest " + EnumName(_chestType));
    if (!chestAnimator) {
        LogScreen("[Reward] Animator is null, aborting animation.");
        co_return;
    }
    co_await PlayClaim(chestAnimator, ClaimLayerIndex);
}

void UIChainOfferScreenChestRewardsContainer::OnClickRewardIconButton() {
    // The screen turns the flag off while slots slide in or shift, so no tooltip opens over a slot
    // in motion.
    if (!_viewModel || !_viewModel->CanUserInteract) return LogScreen("User Can't Interact with Rewards. Return");
    if (_rewards.empty()) return;
    std::vector<RewardSettings> rewards;
    // The tooltip lists the whole stored set, including rewards left out of the rows because there
    // were too few templates.
    for (const ChainOfferReward& reward : _rewards) rewards.push_back(reward.Reward);
    TooltipProxy::ShowTooltip(RectTransform::Of(GetNode()), std::move(rewards));
}

void UIChainOfferScreenChestRewardsContainer::HideTooltip() {
    TooltipProxy::HideTooltip();
}

} // namespace pitfold
