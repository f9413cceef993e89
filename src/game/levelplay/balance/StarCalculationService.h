#pragma once

#include <memory>

#include "game/levelplay/balance/StarThresholdsConfig.h"

namespace pitfold {

class ABTestManager;
class GameSettings;
class IProgressionService;

/// Gives a won level its stars: by the remote thresholds of its pack, or else by those of the game settings.
class StarCalculationService {
public:
    StarCalculationService(const ABTestManager& configProvider, std::shared_ptr<IProgressionService> progressionService,
                           const GameSettings& gameSettings);

    /// `duration` is the seconds left. Never fails.
    int CalculateStars(float duration, float completeLevelDuration);
    int CalculateStarsLegacy(float duration, float completeLevelDuration) const;
    const std::optional<StarThresholdsConfig>& GetStarThresholdsConfig();

private:
    std::optional<StarThresholdsData> FindThresholds(const std::string& levelType);

    const ABTestManager& _configProvider;
    std::shared_ptr<IProgressionService> _progressionService;
    const GameSettings& _gameSettings;
    std::optional<StarThresholdsConfig> _cachedStarConfig;
    std::string _cachedConfigJson;
};

} // namespace pitfold
