/*
 * Declares the view of one reward, which can be filled from a ready view model or from raw
 * settings.
 */
#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class Image;
class TextLabel;
struct RewardSettings;
struct TooltipRewardViewModel;

/// One reward in a tooltip.
class TooltipRewardItemView final : public Component {
public:
    void Describe(Fields& fields) override;
    void SetReward(const TooltipRewardViewModel& reward);
    void SetReward(const RewardSettings& reward);

private:
    // Both are assigned through Describe, and either may be null.
    Ref<Image> _iconImage;
    Ref<TextLabel> _quantityText;
};

} // namespace pitfold
