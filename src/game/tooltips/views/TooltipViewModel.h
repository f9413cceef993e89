/*
 * Holds what a tooltip shows as plain values, built once by the static `From...` methods and then
 * queried through the `Has...` checks before each kind of content is read.
 */
#pragma once

#include "engine/scene/Template.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

struct TooltipData;

class Sprite;

struct TooltipRewardViewModel {
    static TooltipRewardViewModel FromSettings(const RewardSettings& reward);

    AssetRef<Sprite> Icon;
    std::string QuantityText;
    RewardType Type{};
};

/// A tooltip's content, ready to show.
struct TooltipViewModel {
    static TooltipViewModel FromData(const TooltipData& data);

    // These checks are independent of each other: `FromData` can fill the text, a single reward, a
    // grid and custom content at once.
    bool HasText() const { return !DisplayText.empty(); }
    bool HasSingleReward() const { return SingleTooltipReward.has_value(); }
    bool HasRewardGrid() const { return !RewardGrid.empty(); }
    bool HasCustomContent() const { return bool(CustomContent); }

    std::string DisplayText;
    std::optional<TooltipRewardViewModel> SingleTooltipReward;
    std::vector<TooltipRewardViewModel> RewardGrid;
    Prefab<> CustomContent;
    Json CustomData;
};

} // namespace pitfold
