#pragma once

#include <map>

#include "game/backend/hosted/social/bots/BotProfileService.h"
#include "game/backend/hosted/social/bots/BotProgressionEngine.h"

namespace pitfold {

/// The opponents of one event. A subclass says who plays and how matches score; this tells where they stand at any
/// minute.
class BaseFeatureBotService {
public:
    BaseFeatureBotService(std::shared_ptr<IBotProfileService> profileService,
                          std::shared_ptr<IBotArchetypeRepository> archetypeRepository)
        : _archetypeRepository(std::move(archetypeRepository)), _profileService(std::move(profileService)) {}
    virtual ~BaseFeatureBotService() = default;

    /// With their final scores; empty until the bots are set up.
    SocialEventPlayers GeneratedBots;

protected:
    /// From a minute to the bot's points right after it.
    using PointsByMinute = std::map<int, int>;

    virtual PointsByMinute CalculatePoints(const BotProgression& progression) = 0;
    virtual BotSimulationConfig CreateBotSimulationConfig() = 0;

    void SetupBots();
    /// Copies of the profiles, the highest score first; nothing when there are no bots.
    std::optional<SocialEventPlayers> TryGetLeaderboardAtMinute(int minute) const;

    std::shared_ptr<IBotArchetypeRepository> _archetypeRepository;

private:
    std::shared_ptr<IBotProfileService> _profileService;
    std::map<std::string, PointsByMinute> _botPointsByMinute;
};

} // namespace pitfold
