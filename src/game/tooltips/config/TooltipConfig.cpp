/*
 * Picks the strategy that places tooltips and checks the numeric settings. GetPositionStrategy
 * tries the configured kind, then the simple config, then a built-in strategy, so callers get a
 * strategy even from an asset with nothing assigned. ValidateConfiguration only reports problems;
 * it corrects no value.
 */
#include "game/tooltips/config/TooltipConfig.h"

namespace pitfold {

void TooltipConfig::Describe(Fields& fields) {
    fields("_positioningStrategy", _positioningStrategy);
    fields("_simplePositionConfig", _simplePositionConfig);
    fields("_enhancedPositionConfig", _enhancedPositionConfig);
    // The read-only pair shows the same two members that the underscored names below bind.
    fields("autoHide", AutoHide, Mark::ReadOnly);
    fields("autoHideDelay", AutoHideDelay, Mark::ReadOnly);
    fields("_autoHide", AutoHide);
    fields("_autoHideDelay", AutoHideDelay);
    fields("_layoutCalculationFrames", LayoutCalculationFrames);
    fields("_preventCenterFlash", PreventCenterFlash);
}

std::shared_ptr<ITooltipPositionStrategy> TooltipConfig::GetPositionStrategy() const {
    if (_positioningStrategy == PositioningStrategy::Enhanced) {
        if (_enhancedPositionConfig.Get()) return _enhancedPositionConfig->GetPositionStrategy();
        Log::Warning("Enhanced position config is not assigned! Falling back to simple positioning.");
    }
    // Serves the Simple kind and also an Enhanced one whose config is unassigned, which has logged
    // a warning by now.
    if (_simplePositionConfig.Get()) return _simplePositionConfig->GetPositionStrategy();
    Log::Warning("Simple position config is not assigned! Using default positioning strategy.");
    return std::make_shared<SimpleTooltipPositionStrategy>();
}

std::vector<std::string> TooltipConfig::ValidateConfiguration() const {
    constexpr int MostLayoutFrames = 10;
    std::vector<std::string> issues;
    // 0 passes, since it means that the tooltip never hides by itself.
    if (AutoHideDelay < 0) issues.emplace_back("Auto-hide delay cannot be negative");
    if (LayoutCalculationFrames < 1) issues.emplace_back("Layout calculation frames must be at least 1");
    if (LayoutCalculationFrames > MostLayoutFrames)
        issues.emplace_back("Layout calculation frames should not exceed 10 (performance impact)");
    return issues;
}

} // namespace pitfold
