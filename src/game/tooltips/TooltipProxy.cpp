/*
 * Passes hide requests to one statically shared service; while none is set, a request ends in a
 * logged warning instead of a call through an empty reference.
 */
#include "game/tooltips/TooltipProxy.h"

namespace pitfold {

void TooltipProxy::Initialize(Ref<ITooltipService> tooltipService) {
    _tooltipService = tooltipService;
    Log::Info("TooltipProxy initialized");
}

void TooltipProxy::HideTooltip() {
    if (CheckAvailable("hide")) _tooltipService->HideTooltip();
}

bool TooltipProxy::CheckAvailable(std::string_view action) {
    if (!IsAvailable()) Log::Warning("Cannot {} tooltip: TooltipService not initialized", action);
    return IsAvailable();
}

} // namespace pitfold
