#pragma once

#include "game/backend/hosted/social/bots/BotArchetype.h"
#include "game/backend/hosted/social/bots/BotSimulation.h"

namespace pitfold {

/// Works out the bots' whole histories at once. The same inputs give the same histories on every device, so a
/// leaderboard can be rebuilt at any time; changing the order of the draws would change every running event.
class BotProgressionEngine {
public:
    /// In the order of the bots. One whose archetype is unknown is logged and left out.
    static std::vector<BotProgression> CalculateBotProgressions(const BotSimulationConfig& config,
                                                                const IBotArchetypeRepository& repository);
};

/// The archetypes that the features share.
class BotsSystemProxy {
public:
    /// With CENTRAL_BOT_CONFIG. A text that cannot be read is logged, and leaves what was loaded before.
    static void Initialize(const std::string& json);
    static bool IsAvailable() { return ArchetypeRepository != nullptr; }
    /// Throws `std::logic_error` unless it is available.
    static std::vector<BotProgression> CalculateBotProgressions(const BotSimulationConfig& config);

    static inline std::shared_ptr<IBotArchetypeRepository> ArchetypeRepository;
};

} // namespace pitfold
