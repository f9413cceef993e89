#pragma once

#include "game/config/RewardsForward.h"
#include "game/tooltips/TooltipAxis.h"
#include "game/tooltips/TooltipStyle.h"

namespace pitfold {

class RectTransform;
struct TooltipData;

/// A style as an argument: the style itself, its key, or nothing for the default.
struct TooltipStyleChoice {
    TooltipStyleChoice() = default;
    TooltipStyleChoice(const TooltipStyle& style) : Key(style.Key()) {}
    TooltipStyleChoice(std::string key) : Key(std::move(key)) {}
    TooltipStyleChoice(const char* key) : Key(key) {}

    std::string Key;
};

/// Shows one tooltip at a time. Every show returns before its tooltip appears.
class ITooltipService {
public:
    using Anchor = Ref<RectTransform>;
    using Rewards = std::vector<RewardSettings>;
    using Style = const TooltipStyleChoice&;

    virtual ~ITooltipService() = default;
    virtual void ShowTooltip(Anchor target, TooltipData data, Style style = {}) = 0;
    virtual void HideTooltip() = 0;

    void ShowTooltip(Anchor target, std::string text, TooltipAxis axis, Style style = {});
    void ShowTooltip(Anchor target, const RewardSettings& reward, TooltipAxis axis, Style style = {});
    void ShowTooltip(Anchor target, const Rewards& rewards, TooltipAxis axis, Style style = {});
    void ShowTooltip(Anchor target, std::string text, const Rewards& rewards, TooltipAxis axis, Style style = {});

    void ShowTooltip(Anchor target, std::string text, Style style = {});
    void ShowTooltip(Anchor target, const RewardSettings& reward, Style style = {});
    void ShowTooltip(Anchor target, const Rewards& rewards, Style style = {});
    void ShowTooltip(Anchor target, std::string text, const Rewards& rewards, Style style = {});
};

} // namespace pitfold
