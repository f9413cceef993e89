#pragma once

#include "engine/assets/AssetRef.h"
#include "game/tooltips/TooltipPositionStrategy.h"

namespace pitfold {

/// The settings of one position strategy.
template <class Strategy>
class PositionConfigOf final : public Asset {
public:
    void Describe(Fields& fields) override { fields("_positionStrategy", _positionStrategy); }
    std::shared_ptr<ITooltipPositionStrategy> GetPositionStrategy() const {
        return std::make_shared<Strategy>(_positionStrategy);
    }

private:
    Strategy _positionStrategy;
};
using TooltipPositionConfig = PositionConfigOf<SimpleTooltipPositionStrategy>;
using EnhancedTooltipPositionConfig = PositionConfigOf<EnhancedTooltipPositionStrategy>;

enum class PositioningStrategy { Simple, Enhanced };
ENUM_NAMES(PositioningStrategy, Simple, Enhanced)

/// How tooltips behave.
class TooltipConfig final : public Asset {
public:
    void Describe(Fields& fields) override;

    std::shared_ptr<ITooltipPositionStrategy> GetPositionStrategy() const;
    std::vector<std::string> ValidateConfiguration() const;

    bool AutoHide = false;
    /// 0 is never.
    float AutoHideDelay = 5;
    /// The most frames to wait for the content's size to settle.
    int LayoutCalculationFrames = 2;
    /// Keeps a tooltip off the screen until it is placed.
    bool PreventCenterFlash = true;

private:
    PositioningStrategy _positioningStrategy = PositioningStrategy::Simple;
    AssetRef<TooltipPositionConfig> _simplePositionConfig;
    AssetRef<EnhancedTooltipPositionConfig> _enhancedPositionConfig;
};

} // namespace pitfold
