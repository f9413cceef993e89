#pragma once

#include "game/config/tunables/FeatureId.h"

/// The testers' kill switches, as `DebugState` holds them. Nothing is overridden until the save is open.
namespace pitfold::FeatureSwitches {

bool IsMetaFeatureDisabled(FeatureId feature);
bool IsMetaFeatureForcedOn(FeatureId feature);
bool IsMetaFeatureDisabled(LegacyFeatureId feature);

} // namespace pitfold::FeatureSwitches
