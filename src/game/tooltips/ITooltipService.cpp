#include "game/tooltips/ITooltipService.h"

#include "game/tooltips/TooltipData.h"

namespace pitfold {

void ITooltipService::ShowTooltip(Anchor target, std::string text, TooltipAxis axis, Style style) {
    ShowTooltip(target, TooltipData::CreateTextTooltip(std::move(text), axis), style);
}

void ITooltipService::ShowTooltip(Anchor target, RewardSettings reward, TooltipAxis axis, Style style) {
    ShowTooltip(target, TooltipData::CreateRewardTooltip(std::move(reward), axis), style);
}

void ITooltipService::ShowTooltip(Anchor target, Rewards rewards, TooltipAxis axis, Style style) {
    ShowTooltip(target, TooltipData::CreateRewardsTooltip(std::move(rewards), axis), style);
}

void ITooltipService::ShowTooltip(Anchor target, std::string text, Rewards rewards, TooltipAxis axis, Style style) {
    ShowTooltip(target, TooltipData::CreateMixedTooltip(std::move(text), std::move(rewards), axis), style);
}

void ITooltipService::ShowTooltip(Anchor target, std::string text, Style style) {
    ShowTooltip(target, std::move(text), TooltipAxis::Vertical, style);
}

void ITooltipService::ShowTooltip(Anchor target, RewardSettings reward, Style style) {
    ShowTooltip(target, std::move(reward), TooltipAxis::Vertical, style);
}

void ITooltipService::ShowTooltip(Anchor target, Rewards rewards, Style style) {
    ShowTooltip(target, std::move(rewards), TooltipAxis::Vertical, style);
}

void ITooltipService::ShowTooltip(Anchor target, std::string text, Rewards rewards, Style style) {
    ShowTooltip(target, std::move(text), std::move(rewards), TooltipAxis::Vertical, style);
}

} // namespace pitfold
