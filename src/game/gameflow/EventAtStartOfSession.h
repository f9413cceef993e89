#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

/// Announces the start of the session and counts its levels, so that features can wait until the player has played.
/// The first one outlives its scene: a session is not over when a level is.
class EventAtStartOfSession final : public Component {
public:
    static Ref<EventAtStartOfSession> Instance() { return _instance; }

    void IncrementGamesOfSession() { ++CurrentGamesOfSession; }

    Event<> OnStartOfSession;
    int CurrentGamesOfSession = 0;
    int CurrentGamesOfSessionWithDailyRewardsClaimable = 0;

private:
    void OnCreate() override;
    void Start() override { OnStartOfSession.Raise(); }

    static inline Ref<EventAtStartOfSession> _instance;
};

} // namespace pitfold
