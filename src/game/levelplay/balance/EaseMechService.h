#pragma once

#include <string>

#include "game/levelplay/balance/EaseMechConfig.h"

namespace pitfold {

/// Helps a player who keeps losing: the hole grows sooner, and there are fewer bombs. `aps` is the level's
/// `FailNumberForActivation`. A configuration with nothing in it gives no help.
class EaseMechService {
public:
    /// Reads the remote configuration once, when first used.
    static EaseMechService& Instance();

    explicit EaseMechService(const std::string& config) { OnConfigChanged(config); }

    bool IsNewEaseMechanicActive() const;
    /// The experience that the hole really needs, where it would have needed `xp`.
    int ApplyEaseMechanic(int xp, int holeLevel, int aps);
    float GetBombModifier(int aps);
    bool ShouldTrackEaseMechanicDefeatCount(float timeSpentInLevel) const;

    const EaseMechConfigData& GetCurrentConfig(int aps);
    const EaseMechConfigData& GetCurrentConfig(int playerLevel, int aps);
    const EaseMechLevelMapping& GetCurrentLevelRangeConfig(int playerLevel) const;
    const EaseMechAPSMapping& GetCurrentAPSConfig(int aps, const EaseMechLevelMapping& levelConfig) const;
    float FailCompletionPercent() const { return _config.FailCompletionPercent; }
    float FailItemPercentage() const { return _config.FailItemPercentage; }
    void OnConfigChanged(const std::string& newConfig);

    /// The last computation, for inspection.
    int OriginalXP = 0;
    int ModifiedXP = 0;
    float GrowthValue = 0;
    float GrowthValueLevel = 0;
    float FinalGrowthValueLevel = 0;
    int APSBracket = 0;
    int MaximumLevelBracket = 0;

private:
    EaseMechConfig _config;
};

} // namespace pitfold
