#pragma once

#include "game/meta/framework/FeatureId.h"

/// The testers' kill switches, as `DebugState` holds them. Nothing is overridden until the save is open.
namespace pitfold::FeatureSwitches {

bool IsDisabled(FeatureId feature);
bool IsForcedOn(FeatureId feature);
bool IsDisabled(LegacyFeatureId feature);

} // namespace pitfold::FeatureSwitches
