#include "game/tooltips/ITooltipService.h"

#include "game/tooltips/TooltipData.h"

namespace pitfold {

void ITooltipService::ShowTooltip(Anchor target, std::string text, TooltipAxis axis, Style style) {
    ShowTooltip(target, TooltipData::CreateTextTooltip(std::move(text), axis), style);
}

void ITooltipService::ShowTooltip(Anchor target, const RewardSettings& reward, TooltipAxis axis, Style style) {
    ShowTooltip(target, TooltipData::CreateRewardTooltip(reward, axis), style);
}

void ITooltipService::ShowTooltip(Anchor target, const Rewards& rewards, TooltipAxis axis, Style style) {
    ShowTooltip(target, TooltipData::CreateRewardsTooltip(rewards, axis), style);
}

void ITooltipService::ShowTooltip(Anchor target, std::string text, const Rewards& rewards, TooltipAxis axis,
                                  Style style) {
    ShowTooltip(target, TooltipData::CreateMixedTooltip(std::move(text), rewards, axis), style);
}

void ITooltipService::ShowTooltip(Anchor target, std::string text, Style style) {
    ShowTooltip(target, std::move(text), TooltipAxis::Vertical, style);
}

void ITooltipService::ShowTooltip(Anchor target, const RewardSettings& reward, Style style) {
    ShowTooltip(target, reward, TooltipAxis::Vertical, style);
}

void ITooltipService::ShowTooltip(Anchor target, const Rewards& rewards, Style style) {
    ShowTooltip(target, rewards, TooltipAxis::Vertical, style);
}

void ITooltipService::ShowTooltip(Anchor target, std::string text, const Rewards& rewards, Style style) {
    ShowTooltip(target, std::move(text), rewards, TooltipAxis::Vertical, style);
}

} // namespace pitfold
