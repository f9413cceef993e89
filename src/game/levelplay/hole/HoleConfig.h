#pragma once

#include "engine/assets/Assets.h"

namespace pitfold {

/// How the hole grows. Each "per level" increase takes two hole levels.
class HoleConfig final : public Asset {
public:
    /// A requirement that can never be met.
    static constexpr int CannotLevelUp = -1;

    void Describe(Fields& fields) override;

    /// Levels beyond the table take its last entry.
    int GetRequiredXp(int level, bool isCoinLevel) const;
    int ClampLevel(int level) const { return Math::Clamp(level, 0, int(RequiredXpPerLevel.size()) - 1); }
    float SpeedAt(int level) const { return SpeedIncreasePerLevel * 0.5f * float(level) + BaseSpeed; }
    float SizeAt(int level) const { return SizeIncreasePerLevel * 0.5f * float(level) + BaseSize; }
    float CameraDistanceAt(int level) const {
        return CameraDistanceIncreasePerLevel * 0.5f * float(level) + BaseCameraDistance;
    }

    /// What it takes to leave each level.
    std::vector<int> RequiredXpPerLevel;
    std::vector<int> RequiredXpPerLevelCoins;
    float BaseSpeed = 0;
    float SpeedIncreasePerLevel = 0;
    /// The diameter.
    float BaseSize = 0;
    float SizeIncreasePerLevel = 0;
    /// The steps of an enlargement that names none.
    int EnlargeAdditionalLevel = 1;
    float BaseCameraDistance = 0;
    float CameraDistanceIncreasePerLevel = 0;
};

} // namespace pitfold
