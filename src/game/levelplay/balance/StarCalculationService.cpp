/*
 * Chooses between two ways to count stars: percentages from the remote configuration, found by
 * pack and level type, or ratios from the game settings. Level types that always earn three stars
 * are answered first, before any configuration is read. The remote way is tried next, and whenever
 * it yields no thresholds or throws, control falls through to the legacy count. The parsed
 * configuration is cached in the service, keyed by its source text.
 */
#include "game/levelplay/balance/StarCalculationService.h"

#include "game/config/GameSettings.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/levelplay/balance/BalanceTunables.h"
#include "game/levelplay/balance/StarCalculator.h"
#include "game/progression/IProgressionService.h"

namespace pitfold {

// The provider and the settings are held by reference and must outlive the service; only the
// progression service is shared, and it must not be null.
StarCalculationService::StarCalculationService(const ABTestManager& configProvider,
                                               std::shared_ptr<IProgressionService> progressionService,
                                               const GameSettings& gameSettings)
    : _configProvider(configProvider), _progressionService(std::move(progressionService)), _gameSettings(gameSettings) {
    if (!_progressionService) throw std::invalid_argument("progressionService");
}

int StarCalculationService::CalculateStars(float duration, float completeLevelDuration) {
    // The progression lookups and the configuration are both read inside the try, so a
    // std::exception from either costs only the remote thresholds, and the player still gets stars
    // from the legacy count.
    try {
        const std::string levelType = Require(_progressionService->GetActiveLevelData(), "the active level")->Type;
        if (StarCalculator::ShouldAlwaysGetThreeStars(levelType)) return 3;
        if (const std::optional<StarThresholdsData> thresholds = FindThresholds(levelType))
            return StarCalculator::CalculateStarsBasedOnTime(
                duration, completeLevelDuration, thresholds->TwoStarThreshold, thresholds->ThreeStarThreshold);
    } catch (const std::exception& error) {
        Log::Error("Error calculating stars based on time: {}. Falling back to legacy system.", error.what());
    }
    return CalculateStarsLegacy(duration, completeLevelDuration);
}

// The switch is checked first, so while the feature is off the remote text is neither fetched nor
// parsed. An empty result means that the caller should use the legacy count.
std::optional<StarThresholdsData> StarCalculationService::FindThresholds(const std::string& levelType) {
    if (!BalanceTunables::ConfigBasedStarCalculationEnabled(_configProvider)) {
        Log::Info("Config-based star calculation disabled. Using legacy calculation.");
        return std::nullopt;
    }
    const std::optional<StarThresholdsConfig>& config = GetStarThresholdsConfig();
    if (!config) {
        Log::Warning("Star configuration not available or failed to parse. Using legacy calculation.");
        return std::nullopt;
    }
    const std::string packId = Require(_progressionService->GetActivePack(), "the active pack")->PackId;
    const std::optional<StarThresholdsData> thresholds = config->GetThresholds(packId, levelType);
    // The configuration has said why, as loudly as it deserves.
    if (!thresholds)
        Log::Info("No star thresholds found for pack '{}' and level type '{}'. Using legacy calculation.", packId,
                  levelType);
    return thresholds;
}

int StarCalculationService::CalculateStarsLegacy(float duration, float completeLevelDuration) const {
    return StarCalculator::CalculateStarsBasedOnTimeLegacy(duration, completeLevelDuration,
                                                           _gameSettings.StarThresholds);
}

// Fetches the text on each call but reuses a parsed configuration while the text stays the same,
// so a remote change takes effect at the next calculation. The returned reference is to the cache,
// whose content a later call may replace.
const std::optional<StarThresholdsConfig>& StarCalculationService::GetStarThresholdsConfig() {
    std::string json = BalanceTunables::StarCalculationConfig(_configProvider);
    if (!_cachedStarConfig || json != _cachedConfigJson) {
        _cachedStarConfig = StarThresholdsConfig::ParseFromJson(json);
        // Moved only after parsing, which still needs the text.
        _cachedConfigJson = std::move(json);
    }
    return _cachedStarConfig;
}

} // namespace pitfold
