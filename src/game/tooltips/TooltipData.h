#pragma once

#include "engine/scene/Template.h"
#include "game/config/Rewards.h"
#include "game/tooltips/TooltipAxis.h"

namespace pitfold {

/// What one tooltip shows.
struct TooltipData {
    using RewardList = std::vector<RewardSettings>;

    static TooltipData CreateTextTooltip(std::string text, TooltipAxis axis = {}) {
        return {.Text = std::move(text), .Axis = axis};
    }
    static TooltipData CreateRewardTooltip(RewardSettings reward, TooltipAxis axis = {}) {
        return {.Reward = std::move(reward), .Axis = axis};
    }
    static TooltipData CreateRewardsTooltip(RewardList rewards, TooltipAxis axis = {}) {
        return {.Rewards = std::move(rewards), .Axis = axis};
    }
    static TooltipData CreateCustomTooltip(Prefab<> customContent, Json data = {}, TooltipAxis axis = {}) {
        return {.CustomContent = std::move(customContent), .CustomData = std::move(data), .Axis = axis};
    }
    static TooltipData CreateMixedTooltip(std::string text, RewardList rewards, TooltipAxis axis = {}) {
        return {.Text = std::move(text), .Rewards = std::move(rewards), .Axis = axis};
    }

    std::string Text;
    std::optional<RewardSettings> Reward;
    RewardList Rewards;
    Prefab<> CustomContent;
    /// Only carried along.
    Json CustomData;
    TooltipAxis Axis = TooltipAxis::Vertical;
};

} // namespace pitfold
