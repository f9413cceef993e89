#pragma once

#include <string>
#include <vector>

namespace pitfold {

class Fields;

/// The super hole's remote tuning. A key that the text leaves out is zero.
struct SuperBlackHoleConfigObject {
    float Duration = 0;
    /// Seconds for which the dropped activation item has no physics.
    float ActivationDelay = 0;
    int SizeUpCount = 0;
    /// Seconds after the last gain before the gauge drains, and the points that it then loses each second.
    float DecayDelay = 0;
    float FrenzyDecaySpeed = 0;
    bool FrenzyAtStart = false;
    /// A factor on every gain of the gauge.
    float FrenzyProgressPercent = 0;
    /// A factor on the experience gained while on, and how the floating numbers look meanwhile.
    float GrowthValueMultiplier = 0;
    float GrowthValueMultiplierTextSize = 0;
    std::string GrowthValueMultiplierTextColor;
    float BonusSpawnHeight = 0;
    float BombPushForce = 0;
    float BombPushRange = 0;
    int BombPushCount = 0;
    /// In milliseconds.
    int BombPushDelay = 0;
    float InvincibleTimer = 0;
    float DurationDisplayStartScale = 0;
    /// Gauge points for each experience point, by hole level.
    std::vector<float> SBHXpMultipliers;
    /// Factors on the experience that the hole needs from the first activation on, by hole level.
    std::vector<float> XpMultipliers;
    /// Seconds taken off the level, by its fail number.
    std::vector<int> SbhTimerModifications;
    /// Seconds before each extra size is lost, last entry first.
    std::vector<float> SizeDownTimers;
    bool EnableMagnetWhileActive = false;
    float MagnetRadius = 0;
    bool EnableCompassWhileActive = false;
    bool EnableFreezeWhileActive = false;
    bool BonusFollowPlayer = false;
    float BonusFollowSpeed = 0;
    float BonusFollowSpeedIncrease = 0;
    float BonusFollowMaxSpeed = 0;

    void Describe(Fields& fields);
};

struct SBHBonusSpawnConfig {
    std::string BonusId;
    float BonusSpawnRate = 0;
    int BonusSpawnDistance = 0;

    void Describe(Fields& fields);
};

} // namespace pitfold
