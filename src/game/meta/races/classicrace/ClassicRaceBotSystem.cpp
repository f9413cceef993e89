/*
 * Simulates the race's opponents from the enrolment time and a list of archetype ids, and reads
 * their scores at the current minute. InitializeBots() has to come first, as it stores the dates
 * that the seed, the simulation and the later minute count start from. The ids and the opponent
 * count come from the manager or, for a saved race, from the constructor; both ways meet in
 * GetBotInstanceConfigs() and are the same from there on.
 */
#include "game/meta/races/classicrace/ClassicRaceBotSystem.h"

#include <algorithm>
#include <climits>

#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/util/ITime.h"

namespace pitfold {

ClassicRaceBotService::ClassicRaceBotService(Ref<ClassicRaceManager> manager,
                                             std::shared_ptr<IBotProfileService> profileService,
                                             std::shared_ptr<IBotArchetypeRepository> archetypeRepository)
    : BaseFeatureBotService(std::move(profileService), std::move(archetypeRepository)), _manager(manager) {}

// Leaves _manager null, which is what makes GetBotInstanceConfigs() read the saved ids and count.
ClassicRaceBotService::ClassicRaceBotService(std::vector<int> archetypeIds, int opponentsCount,
                                             std::shared_ptr<IBotProfileService> profileService,
                                             std::shared_ptr<IBotArchetypeRepository> archetypeRepository)
    : BaseFeatureBotService(std::move(profileService), std::move(archetypeRepository)),
      _restorationArchetypeIds(std::move(archetypeIds)), _restorationOpponentsCount(opponentsCount) {}

void ClassicRaceBotService::InitializeBots(DateTime startDate, DateTime endDate) {
    _startDate = startDate;
    _endDate = endDate;
    if (!_archetypeRepository || (!_manager && _restorationArchetypeIds.empty())) {
        Log::Error("ClassicRaceBotService: Bot Service is not properly initialized");
        // Opponents of an earlier set-up must not be shown as those of a race that could not be
        // set up.
        GeneratedBots.clear();
        return;
    }
    SetupBots();
}

int ClassicRaceBotService::GetBotSystemSeed(DateTime startDate) {
    const uint64_t ticks = uint64_t(startDate.Ticks());
    // Folds the 64-bit ticks by XOR of the two halves: a high half of 2 and a low half of 5 give
    // 7. The work is done unsigned, so no sign bit spreads. Another formula would give a saved
    // race other opponents when it is rebuilt.
    return int32_t(uint32_t(ticks) ^ uint32_t(ticks >> 32));
}

BotSimulationConfig ClassicRaceBotService::CreateBotSimulationConfig() {
    return {.StartDateUtc = _startDate,
            .EndDateUtc = _endDate,
            .Bots = GetBotInstanceConfigs(),
            .Seed = GetBotSystemSeed(_startDate),
            .PlayerJoinTime = 0};
}

std::vector<int> ClassicRaceBotService::FitToCount(std::vector<int> archetypeIds, int opponentsCount) {
    // There is no last id to repeat here, and back() on an empty vector is undefined. Otherwise
    // {3, 7} for four opponents gives {3, 7, 7, 7}, {3, 7, 9} for two gives {3, 7}, and a negative
    // count gives an empty list.
    if (archetypeIds.empty()) return archetypeIds;
    while (int(archetypeIds.size()) < opponentsCount) archetypeIds.push_back(archetypeIds.back());
    archetypeIds.resize(size_t(std::max(0, std::min(int(archetypeIds.size()), opponentsCount))));
    return archetypeIds;
}

std::vector<BotInstanceConfig> ClassicRaceBotService::GetBotInstanceConfigs() const {
    const std::vector<int> ids = _manager ? _manager->GetCurrentBotsConfig() : _restorationArchetypeIds;
    const int count = _manager ? _manager->GetCurrentOpponentsCount() : _restorationOpponentsCount;
    if (ids.empty()) {
        Log::Error("ClassicRaceBotService: Bots Config is empty");
        return {};
    }
    if (!_archetypeRepository || _archetypeRepository->GetAll().empty()) {
        Log::Error("ClassicRaceBotService: Archetype repository is empty");
        return {};
    }
    std::vector<BotInstanceConfig> bots;
    for (const int archetypeId : FitToCount(ids, count)) {
        // Ids count from 1 in list order, since the size is read before the push. The same list
        // therefore always gives the same ids.
        bots.push_back({.BotId = std::to_string(bots.size() + 1),
                        .ArchetypeId = _archetypeRepository->GetById(std::to_string(archetypeId))->Id,
                        .StartMinute = 0,
                        .SessionPolicy = {.GuaranteedAtStart = true, .GuaranteedAtEnd = true}});
    }
    return bots;
}

BaseFeatureBotService::PointsByMinute ClassicRaceBotService::CalculatePoints(const BotProgression& progression) {
    PointsByMinute points;
    int wins = 0;
    for (const BotMatchResult& match : progression.Matches) {
        if (match.IsWin) ++wins;
        // Holds the running total, not the points of one match. A win at minute 5, then a loss and
        // a win at minute 9, give 1 at 5 and 2 at 9; the later match of a minute overwrites the
        // earlier. This relies on the matches being in time order.
        points[match.Minute] = wins;
    }
    return points;
}

SocialEventPlayers ClassicRaceBotService::GetCurrentBotsList() const {
    // A start date and an offset from a damaged or tampered state may each be near the end of their type.
    const int64_t minute =
        int64_t(Math::TruncateToInt((ClassicRaceServices::Clock()->UtcNow() - _startDate).TotalMinutes())) +
        _debugOffsetMinutes;
    // The sum stays in 64 bits until it is clamped, so a large offset cannot wrap round. Part
    // minutes are cut off: 90 seconds after the start is minute 1. Where there is no leaderboard
    // the list is empty.
    return TryGetLeaderboardAtMinute(int(std::clamp<int64_t>(minute, INT_MIN, INT_MAX))).value_or(SocialEventPlayers());
}

std::vector<int> ClassicRaceBotService::GetCurrentBotsScoresList() const {
    std::vector<int> scores;
    // Keeps the order of GetCurrentBotsList(), so scores and bots match by index when both are
    // read in the same minute.
    for (const auto& bot : GetCurrentBotsList()) scores.push_back(bot->Score);
    return scores;
}

// Both constructors use the same kind of profile service and the same central archetypes; a
// difference here would make rebuilt opponents unlike the original ones.
ClassicRaceBotSystem::ClassicRaceBotSystem(Ref<ClassicRaceManager> manager)
    : _botService(manager, std::make_shared<DefaultBotProfileService>(), LoadCentralArchetypes("ClassicRaceBotSystem")) {}

ClassicRaceBotSystem::ClassicRaceBotSystem(std::vector<int> archetypeIds, int opponentsCount)
    : _botService(std::move(archetypeIds), opponentsCount, std::make_shared<DefaultBotProfileService>(),
                  LoadCentralArchetypes("ClassicRaceBotSystem")) {}

} // namespace pitfold
