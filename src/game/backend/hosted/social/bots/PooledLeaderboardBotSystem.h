#pragma once

#include "game/backend/hosted/social/bots/BaseFeatureBotService.h"

namespace pitfold {

/// Bots that score a point for each win, and that all play at the start and at the end of the event.
class PooledLeaderboardBotService final : public BaseFeatureBotService {
public:
    PooledLeaderboardBotService(int seed, std::vector<int> archetypeIds,
                                std::shared_ptr<IBotProfileService> profileService,
                                std::shared_ptr<IBotArchetypeRepository> archetypeRepository);

    void InitializeBots(DateTime startDate, DateTime endDate);
    /// As they stand now, the highest score first.
    SocialEventPlayers GetCurrentBotsList() const;

private:
    PointsByMinute CalculatePoints(const BotProgression& progression) override;
    BotSimulationConfig CreateBotSimulationConfig() override;
    std::vector<BotInstanceConfig> GetBotInstanceConfigs() const;

    int _seed;
    std::vector<int> _archetypeIds;
    DateTime _startDate;
    DateTime _endDate;
};

/// The opponents of a pooled leaderboard, from the remote archetypes. After any failure there are none.
class PooledLeaderboardBotSystem {
public:
    /// One bot for each archetype number.
    PooledLeaderboardBotSystem(int seed, std::vector<int> archetypeIds);

    void InitializeBots(DateTime startDate, DateTime endDate) { _botService.InitializeBots(startDate, endDate); }
    SocialEventPlayers GetCurrentBots() const { return _botService.GetCurrentBotsList(); }

private:
    PooledLeaderboardBotService _botService;
};

} // namespace pitfold
