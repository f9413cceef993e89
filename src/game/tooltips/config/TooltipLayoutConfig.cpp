/*
 * Sorts a tooltip's content into one of four kinds and hands out the padding and spacing kept for
 * that kind. A caller passes the result of DetermineContentType to GetLayoutSettings.
 */
#include "game/tooltips/config/TooltipLayoutConfig.h"

#include "game/tooltips/views/TooltipViewModel.h"

namespace pitfold {

void TooltipLayoutSettings::Describe(Fields& fields) {
    fields("_paddingLeft", PaddingLeft);
    fields("_paddingRight", PaddingRight);
    fields("_paddingTop", PaddingTop);
    fields("_paddingBottom", PaddingBottom);
    fields("_spacing", Spacing);
}

void TooltipLayoutConfig::Describe(Fields& fields) {
    fields("_textOnlyLayout", _textOnlyLayout);
    fields("_rewardOnlyLayout", _rewardOnlyLayout);
    fields("_mixedContentLayout", _mixedContentLayout);
    fields("_customContentLayout", _customContentLayout);
}

// The order of the tests decides: custom content wins over text and rewards. Text with a grid
// gives Mixed, and text alone TextOnly. A model with neither text nor custom content gives
// RewardOnly, even if it has no rewards.
TooltipContentType TooltipLayoutConfig::DetermineContentType(const TooltipViewModel& viewModel) {
    if (viewModel.HasCustomContent()) return TooltipContentType::Custom;
    if (!viewModel.HasText()) return TooltipContentType::RewardOnly;
    return viewModel.HasSingleReward() || viewModel.HasRewardGrid() ? TooltipContentType::Mixed
                                                                    : TooltipContentType::TextOnly;
}

// Returns a copy, so a caller's changes don't reach the asset.
TooltipLayoutSettings TooltipLayoutConfig::GetLayoutSettings(TooltipContentType contentType) const {
    switch (contentType) {
    case TooltipContentType::TextOnly: return _textOnlyLayout;
    case TooltipContentType::Mixed: return _mixedContentLayout;
    case TooltipContentType::Custom: return _customContentLayout;
    default: return _rewardOnlyLayout;
    }
}

} // namespace pitfold
