#pragma once

#include "game/config/tunables/FeatureId.h"

/// The testers' kill switches and debug switches. The save keeps them, in its debug state, and fills `Kept` with
/// how to read them; until then, or while the save is not open, nothing is overridden.
namespace pitfold::FeatureSwitches {

/// A tester's switch that some tunable heeds.
enum class DebugFlag { UseNewBoosters, UseBonusInCoinLevels, DisableInterstitials };

/// How the save reads what the testers switched, with no save open giving the defaults.
struct Reader {
    MetaFeatureMatrixState (*Override)(FeatureId feature) = nullptr;
    bool (*IsLegacyFeatureOff)(LegacyFeatureId feature) = nullptr;
    bool (*IsOn)(DebugFlag flag) = nullptr;
};
inline Reader Kept;

bool IsMetaFeatureDisabled(FeatureId feature);
bool IsMetaFeatureForcedOn(FeatureId feature);
bool IsMetaFeatureDisabled(LegacyFeatureId feature);
bool IsOn(DebugFlag flag);

} // namespace pitfold::FeatureSwitches
