#pragma once

#include "engine/scene/Component.h"
#include "game/gameflow/SessionStart.h"

namespace pitfold {

/// Announces the start of the session and counts its levels. The first one outlives its scene: a session is not over
/// when a level is.
class EventAtStartOfSession final : public Component, public SessionStart {
public:
    static Ref<EventAtStartOfSession> Instance() { return _instance; }

private:
    void OnCreate() override;
    void Start() override { OnStartOfSession.Raise(); }

    static inline Ref<EventAtStartOfSession> _instance;
};

} // namespace pitfold
