#include "game/gameflow/EventAtStartOfSession.h"

#include "engine/scene/Scenes.h"

namespace pitfold {

REGISTER_TYPE(EventAtStartOfSession);

void EventAtStartOfSession::OnCreate() {
    if (_instance) return;
    _instance = this;
    Scenes::KeepAcrossLoads(GetNode());
}

} // namespace pitfold
