#include "game/startup/session/SessionInvalidatedDialog.h"

#include "engine/scene/Scenes.h"

namespace pitfold {

REGISTER_TYPE(SessionInvalidatedDialog);

void SessionInvalidatedDialog::OnAwake() {
    if (_instance) return GetNode()->Destroy();
    _instance = this;
    Scenes::KeepAcrossLoads(GetNode());
}

} // namespace pitfold
