#pragma once

#include "core/time/DateTime.h"
#include "game/backend/hosted/social/SocialEventData.h"

namespace pitfold {

/// The weekly board's opponents, which follow from the event's seed.
class PooledLeaderboardBotSystem {
public:
    PooledLeaderboardBotSystem(int seed, std::vector<int> archetypeIds);

    void InitializeBots(DateTime startDate, DateTime endDate);
    SocialEventPlayers GetCurrentBots();
};

} // namespace pitfold
