#pragma once

#include <optional>
#include <string>

#include "core/data/OrderedMap.h"

namespace pitfold {

class Fields;

/// Percentages of the level's time that must be left.
struct StarThresholdsData {
    float TwoStarThreshold = 0;
    float ThreeStarThreshold = 0;

    void Describe(Fields& fields);
};

struct PackStarThresholds {
    /// The entry also serves packs whose id contains its key, in any case.
    bool PerformContainCheck = false;
    std::optional<StarThresholdsData> Normal;
    std::optional<StarThresholdsData> Hard;
    std::optional<StarThresholdsData> ExtraHard;

    void Describe(Fields& fields);
};

/// Star thresholds by pack and level type.
class StarThresholdsConfig {
public:
    /// Nothing for a text that is empty, names no pack or is malformed (which is logged).
    static std::optional<StarThresholdsConfig> ParseFromJson(std::string_view json);

    std::optional<StarThresholdsData> GetThresholds(const std::string& packId, const std::string& levelType) const;
    const PackStarThresholds* FindMatchingPackConfig(const std::string& packId) const;
    static std::optional<StarThresholdsData> GetThresholdsFromPackConfig(const PackStarThresholds& pack,
                                                                         const std::string& levelType);

private:
    OrderedMap<std::string, PackStarThresholds> _packConfigs;
};

} // namespace pitfold
