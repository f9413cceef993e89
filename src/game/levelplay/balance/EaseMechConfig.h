#pragma once

#include <vector>

namespace pitfold {

class Fields;

struct EaseMechConfigData {
    /// The factor on the experience that a hole level takes, by counted defeats.
    std::vector<float> GrowthFactorFails;
    /// How much of that factor applies, by hole level.
    std::vector<float> GrowthFactorLevel;
    /// The factor on the number of bombs, by counted defeats.
    std::vector<float> BombMultiplier;

    void Describe(Fields& fields);
};

struct EaseMechAPSMapping {
    /// The `FailNumberForActivation` of the levels that it serves.
    int APS = 0;
    EaseMechConfigData ConfigData;

    void Describe(Fields& fields);
};

struct EaseMechLevelMapping {
    /// The bracket holds player levels below this one.
    int MaximumLevel = 0;
    std::vector<EaseMechAPSMapping> ApsBrackets;

    void Describe(Fields& fields);
};

struct EaseMechConfig {
    /// A loss counts only if less than these shares of the goals' experience and items were collected.
    float FailCompletionPercent = 0;
    float FailItemPercentage = 0;
    std::vector<EaseMechLevelMapping> LevelBrackets;

    void Describe(Fields& fields);
};

} // namespace pitfold
