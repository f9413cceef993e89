/*
 * Hides its node on creation outside development builds, and otherwise flips the panel at each
 * call of the TogglePanel handler.
 */
#include "game/ui/widgets/buttons/DeveloperPanelToggle.h"

#include "engine/scene/Handlers.h"
#include "game/config/GameConstants.h"

namespace pitfold {

REGISTER_TYPE(DeveloperPanelToggle);
REGISTER_HANDLER(DeveloperPanelToggle, TogglePanel);

void DeveloperPanelToggle::Describe(Fields& fields) {
    fields("panel", panel);
}

void DeveloperPanelToggle::OnCreate() {
    if (!GameConstants::IsDevelopmentBuild()) GetNode()->SetActive(false);
}

void DeveloperPanelToggle::TogglePanel() {
    // Checked again because this is public and can be called without the button.
    if (GameConstants::IsDevelopmentBuild()) panel->SetActive(!panel->IsActive());
}

} // namespace pitfold
