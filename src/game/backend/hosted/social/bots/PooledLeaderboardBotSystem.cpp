/*
 * Runs bots whose score is their number of wins. InitializeBots stores the dates and calls
 * SetupBots, which calls back into CreateBotSimulationConfig and CalculatePoints. After that,
 * GetCurrentBotsList turns the clock into a minute of the event and asks the base class for the
 * standings; before that, it returns an empty list.
 */
#include "game/backend/hosted/social/bots/PooledLeaderboardBotSystem.h"

#include "game/util/ITime.h"

namespace pitfold {

PooledLeaderboardBotService::PooledLeaderboardBotService(int seed, std::vector<int> archetypeIds,
                                                         std::shared_ptr<IBotProfileService> profileService,
                                                         std::shared_ptr<IBotArchetypeRepository> archetypeRepository)
    : BaseFeatureBotService(std::move(profileService), std::move(archetypeRepository)),
      _seed(seed),
      _archetypeIds(std::move(archetypeIds)) {}

void PooledLeaderboardBotService::InitializeBots(DateTime startDate, DateTime endDate) {
    // Both dates must be stored before SetupBots, which reads them through
    // CreateBotSimulationConfig.
    _startDate = startDate;
    _endDate = endDate;
    if (!_archetypeRepository)
        return Log::Error("PooledLeaderboardBotService: Bot Service is not properly initialized");
    SetupBots();
}

SocialEventPlayers PooledLeaderboardBotService::GetCurrentBotsList() const {
    // Before the start this is zero or negative, so every score is 0; after the end the final
    // scores stand.
    const int minute = Math::TruncateToInt((ITime::Default->UtcNow() - _startDate).TotalMinutes());
    return TryGetLeaderboardAtMinute(minute).value_or(SocialEventPlayers());
}

BaseFeatureBotService::PointsByMinute PooledLeaderboardBotService::CalculatePoints(const BotProgression& progression) {
    PointsByMinute points;
    int wins = 0;
    for (const BotMatchResult& match : progression.Matches) {
        if (match.IsWin) ++wins;
        // Matches come sorted, so the last one in a minute leaves the full count. A win at 10,
        // then a loss and a win at 12, give {10: 1, 12: 2}.
        points[match.Minute] = wins;
    }
    return points;
}

BotSimulationConfig PooledLeaderboardBotService::CreateBotSimulationConfig() {
    return {.StartDateUtc = _startDate, .EndDateUtc = _endDate, .Bots = GetBotInstanceConfigs(), .Seed = _seed};
}

std::vector<BotInstanceConfig> PooledLeaderboardBotService::GetBotInstanceConfigs() const {
    if (_archetypeIds.empty()) {
        Log::Error("PooledLeaderboardBotService: Archetype IDs list is empty");
        return {};
    }
    // GetById returns null for an empty repository, and the loop below dereferences its result.
    if (_archetypeRepository->GetAll().empty()) {
        Log::Error("PooledLeaderboardBotService: Archetype repository is empty");
        return {};
    }
    std::vector<BotInstanceConfig> bots;
    for (int archetypeId : _archetypeIds) {
        // Takes the id of the archetype found, not the one asked for, so a bot with an unknown
        // number plays as the first archetype instead of being skipped by the engine. BotId is
        // hashed into the bot's seed, so reordering the list changes the histories.
        bots.push_back({.BotId = std::to_string(bots.size() + 1),
                        .ArchetypeId = _archetypeRepository->GetById(std::to_string(archetypeId))->Id,
                        .SessionPolicy = {.GuaranteedAtStart = true, .GuaranteedAtEnd = true}});
    }
    return bots;
}

// The archetypes are read once, here, so later remote changes do not reach this object. If loading
// fails, the null repository is caught in InitializeBots.
PooledLeaderboardBotSystem::PooledLeaderboardBotSystem(int seed, std::vector<int> archetypeIds)
    : _botService(seed, std::move(archetypeIds), std::make_shared<DefaultBotProfileService>(), LoadCentralArchetypes("PooledLeaderboardBotSystem")) {}

} // namespace pitfold
