#pragma once

#include "game/backend/hosted/social/bots/BaseFeatureBotService.h"

namespace pitfold {

class ClassicRaceManager;

/// The race's opponents: the archetypes of the entry's stage, one point for each simulated win since the player
/// joined. The same enrolment time gives the same bots and scores on every device.
class ClassicRaceBotService final : public BaseFeatureBotService {
public:
    /// The stage and its opponents are read from the manager.
    ClassicRaceBotService(Ref<ClassicRaceManager> manager, std::shared_ptr<IBotProfileService> profileService,
                          std::shared_ptr<IBotArchetypeRepository> archetypeRepository);
    /// With no manager: the opponents of a saved race, rebuilt from what was saved with it.
    ClassicRaceBotService(std::vector<int> archetypeIds, int opponentsCount,
                          std::shared_ptr<IBotProfileService> profileService,
                          std::shared_ptr<IBotArchetypeRepository> archetypeRepository);

    void InitializeBots(DateTime startDate, DateTime endDate);
    /// As they stand at the game clock's minute, the highest score first.
    SocialEventPlayers GetCurrentBotsList() const;
    std::vector<int> GetCurrentBotsScoresList() const;
    /// For testers: the opponents play as if that many more minutes had passed. The seed stays.
    void SetDebugOffsetMinutes(int minutes) { _debugOffsetMinutes = minutes; }
    /// The start date's hash.
    static int GetBotSystemSeed(DateTime startDate);

    /// Pads with the last id, or cuts from the end, to the count.
    static std::vector<int> FitToCount(std::vector<int> archetypeIds, int opponentsCount);

private:
    PointsByMinute CalculatePoints(const BotProgression& progression) override;
    BotSimulationConfig CreateBotSimulationConfig() override;
    std::vector<BotInstanceConfig> GetBotInstanceConfigs() const;

    Ref<ClassicRaceManager> _manager;
    std::vector<int> _restorationArchetypeIds;
    int _restorationOpponentsCount = 0;
    DateTime _startDate;
    DateTime _endDate;
    int _debugOffsetMinutes = 0;
};

class ClassicRaceBotSystem {
public:
    explicit ClassicRaceBotSystem(Ref<ClassicRaceManager> manager);
    /// Rebuilds the opponents of a race that was saved, so that they equal the ones its manager made.
    ClassicRaceBotSystem(std::vector<int> archetypeIds, int opponentsCount);

    void InitializeBots(DateTime startDate, DateTime endDate) { _botService.InitializeBots(startDate, endDate); }
    SocialEventPlayers GetCurrentBots() const { return _botService.GetCurrentBotsList(); }
    std::vector<int> GetCurrentBotsScores() const { return _botService.GetCurrentBotsScoresList(); }
    void SetDebugOffsetMinutes(int minutes) { _botService.SetDebugOffsetMinutes(minutes); }

private:
    ClassicRaceBotService _botService;
};

} // namespace pitfold
