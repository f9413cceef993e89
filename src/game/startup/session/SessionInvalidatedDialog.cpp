/*
 * Keeps a single dialog alive across scene loads and opens it for callers that know only the
 * prompt.
 */
#include "game/startup/session/SessionInvalidatedDialog.h"

#include "engine/scene/Scenes.h"
#include "game/startup/session/SessionInvalidatedPrompt.h"

namespace pitfold {

REGISTER_TYPE(SessionInvalidatedDialog);

void SessionInvalidatedDialog::OnAwake() {
    // A second copy destroys itself, leaving the first registered.
    if (_instance) return GetNode()->Destroy();
    _instance = this;
    Scenes::KeepAcrossLoads(GetNode());
}

Task<> SessionInvalidatedPrompt::Open() {
    return SessionInvalidatedDialog::Instance()->Open();
}

} // namespace pitfold
