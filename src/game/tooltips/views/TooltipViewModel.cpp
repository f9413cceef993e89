/*
 * Turns reward settings and raw tooltip data into view models, looking up each reward's icon and
 * writing its quantity text on the way, so that a view needs no access to the settings.
 */
#include "game/tooltips/views/TooltipViewModel.h"

#include "game/config/IApp.h"
#include "game/config/RewardQuantityTextHelper.h"
#include "game/tooltips/TooltipData.h"

namespace pitfold {

TooltipRewardViewModel TooltipRewardViewModel::FromSettings(const RewardSettings& reward) {
    return {IApp::Settings().GetRewardSprite(reward.Type),
            RewardQuantityTextHelper::GetTooltipRewardQuantityText(reward), reward.Type};
}

TooltipViewModel TooltipViewModel::FromData(const TooltipData& data) {
    TooltipViewModel viewModel{
        .DisplayText = data.Text, .CustomContent = data.CustomContent, .CustomData = data.CustomData};
    if (data.Reward) viewModel.SingleTooltipReward = TooltipRewardViewModel::FromSettings(*data.Reward);
    // The grid keeps the order of the data. An empty list leaves it empty, and `HasRewardGrid`
    // then answers false.
    for (const RewardSettings& reward : data.Rewards)
        viewModel.RewardGrid.push_back(TooltipRewardViewModel::FromSettings(reward));
    return viewModel;
}

} // namespace pitfold
