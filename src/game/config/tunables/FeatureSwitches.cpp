#include "game/config/tunables/FeatureSwitches.h"

#include "game/save/PfdSaveGame.h"
#include "game/save/states/DebugState.h"

namespace pitfold::FeatureSwitches {
namespace {

MetaFeatureMatrixState OverrideOf(FeatureId feature) {
    const auto state = PfdSaveGame::TryGet<DebugState>();
    if (!state || !state->MetaFeatureMatrix.contains(feature)) return MetaFeatureMatrixState::Default;
    return state->MetaFeatureMatrix.at(feature);
}

} // namespace

bool IsMetaFeatureDisabled(FeatureId feature) {
    return OverrideOf(feature) == MetaFeatureMatrixState::ForcedOff;
}

bool IsMetaFeatureForcedOn(FeatureId feature) {
    return OverrideOf(feature) == MetaFeatureMatrixState::ForcedOn;
}

bool IsMetaFeatureDisabled(LegacyFeatureId feature) {
    const auto state = PfdSaveGame::TryGet<DebugState>();
    return state && state->LegacyMetaFeatureMatrix.contains(feature) && state->LegacyMetaFeatureMatrix.at(feature);
}

} // namespace pitfold::FeatureSwitches
