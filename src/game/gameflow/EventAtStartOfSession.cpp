/*
 * Keeps the first instance made and carries its node across scene loads; a later one is not
 * registered.
 */
#include "game/gameflow/EventAtStartOfSession.h"

#include "engine/scene/Scenes.h"

namespace pitfold {

REGISTER_TYPE(EventAtStartOfSession);

SessionStart* SessionStart::Instance() {
    return EventAtStartOfSession::Instance().Get();
}

void EventAtStartOfSession::OnCreate() {
    if (_instance) return;
    _instance = this;
    Scenes::KeepAcrossLoads(GetNode());
}

} // namespace pitfold
