#pragma once

#include "game/tooltips/ITooltipService.h"

namespace pitfold {

/// How screens show tooltips. Without a service, as between two scenes, it only warns.
class TooltipProxy {
public:
    static void Initialize(Ref<ITooltipService> tooltipService);
    static bool IsAvailable() { return bool(_tooltipService); }

    /// Takes what any `ITooltipService::ShowTooltip` takes.
    template <class... Content>
    static void ShowTooltip(Ref<RectTransform> target, Content&&... content) {
        if (CheckAvailable("show")) _tooltipService->ShowTooltip(target, std::forward<Content>(content)...);
    }
    static void HideTooltip();

private:
    static bool CheckAvailable(std::string_view action);

    static inline Ref<ITooltipService> _tooltipService;
};

} // namespace pitfold
