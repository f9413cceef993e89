#pragma once

// What the source files of ABTestManager share. Nobody else includes this.

#include <typeindex>

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/BoostersConfig.h"
#include "game/config/tunables/TunableReading.h"
#include "game/util/JsonConverters.h"
#include "game/util/StringExtensions.h"

namespace pitfold {

struct ABTestManager::Cache {
    using BadgeMap = std::map<std::string, MetaFeatureBadgePosition>;

    /// These follow their remote variables.
    BoostersConfig Boosters;
    BadgeMap BadgePositions;

    /// These are read once, on first use.
    std::optional<BadgeMap> LocalBadgePositions;
    std::optional<OrderedMap<int, std::vector<std::string>>> FeatureGroups;

    std::map<std::type_index, std::shared_ptr<void>> Kept;
};

namespace tunables {

inline std::vector<int> Ints(std::string_view text) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(text);
}

} // namespace tunables
} // namespace pitfold
