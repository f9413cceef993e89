/*
 * Holds the padding and spacing of tooltips, with one set of values for each kind of content. The
 * presets are the starting values of the asset's four layouts, which Describe exposes as fields.
 */
#pragma once

#include "engine/assets/Assets.h"

namespace pitfold {

struct TooltipViewModel;

/// The room round a tooltip's items and between them.
struct TooltipLayoutSettings {
    // Values follow the order of the fields: left, right, top, bottom, spacing. Here the bottom
    // gets 60 and the gap between items is 20.
    static constexpr TooltipLayoutSettings DefaultReward() { return {40, 40, 40, 60, 20}; }
    static constexpr TooltipLayoutSettings TextContent() { return {20, 20, 20, 40, 20}; }
    static constexpr TooltipLayoutSettings MixedContent() { return {20, 20, 20, 40, 15}; }

    void Describe(Fields& fields);

    // The presets fill these by position, so reordering them would silently change the presets.
    int PaddingLeft = 0;
    int PaddingRight = 0;
    int PaddingTop = 0;
    int PaddingBottom = 0;
    int Spacing = 0;
};

enum class TooltipContentType { TextOnly, RewardOnly, Mixed, Custom };

/// The layout for each kind of content.
class TooltipLayoutConfig final : public Asset {
public:
    void Describe(Fields& fields) override;

    static TooltipContentType DetermineContentType(const TooltipViewModel& viewModel);
    TooltipLayoutSettings GetLayoutSettings(TooltipContentType contentType) const;

private:
    TooltipLayoutSettings _textOnlyLayout = TooltipLayoutSettings::TextContent();
    TooltipLayoutSettings _rewardOnlyLayout = TooltipLayoutSettings::DefaultReward();
    TooltipLayoutSettings _mixedContentLayout = TooltipLayoutSettings::MixedContent();
    TooltipLayoutSettings _customContentLayout = TooltipLayoutSettings::TextContent();
};

} // namespace pitfold
