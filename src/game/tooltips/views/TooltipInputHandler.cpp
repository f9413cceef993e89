/*
 * Hides the current tooltip at a press, then switches itself off.
 */
#include "game/tooltips/views/TooltipInputHandler.h"

#include "game/tooltips/ITooltipService.h"
#include "game/tooltips/TooltipManager.h"

namespace pitfold {

REGISTER_TYPE(TooltipInputHandler);

void TooltipInputHandler::OnPointerDown(const PointerEvent& event) {
    // Presses aimed at other nodes are ignored.
    if (event.Target != GetNode()) return;
    TooltipManager::Instance()->Service()->HideTooltip();
    SetActive(false);
}

} // namespace pitfold
