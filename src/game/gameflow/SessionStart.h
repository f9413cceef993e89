#pragma once

#include "core/object/Event.h"

namespace pitfold {

/// The start of the play session and the count of its levels, so that features can wait until the player has played.
/// `EventAtStartOfSession` holds them; code that only reads or counts them needs no more than this.
class SessionStart {
public:
    /// The session's, or null until the first game scene has loaded.
    static SessionStart* Instance();

    void IncrementGamesOfSession() { ++CurrentGamesOfSession; }

    Event<> OnStartOfSession;
    int CurrentGamesOfSession = 0;
    int CurrentGamesOfSessionWithDailyRewardsClaimable = 0;

protected:
    ~SessionStart() = default;
};

} // namespace pitfold
