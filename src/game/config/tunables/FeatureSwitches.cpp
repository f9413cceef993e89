/*
 * Answers every question through the function pointers in `Kept`, and tests each pointer before
 * the call. One that is unset therefore reads as no override, so these can be asked before the
 * save has filled it.
 */
#include "game/config/tunables/FeatureSwitches.h"

namespace pitfold::FeatureSwitches {
namespace {

MetaFeatureMatrixState OverrideOf(FeatureId feature) {
    return Kept.Override ? Kept.Override(feature) : MetaFeatureMatrixState::Default;
}

} // namespace

bool IsMetaFeatureDisabled(FeatureId feature) {
    return OverrideOf(feature) == MetaFeatureMatrixState::ForcedOff;
}

bool IsMetaFeatureForcedOn(FeatureId feature) {
    return OverrideOf(feature) == MetaFeatureMatrixState::ForcedOn;
}

bool IsMetaFeatureDisabled(LegacyFeatureId feature) {
    return Kept.IsLegacyFeatureOff && Kept.IsLegacyFeatureOff(feature);
}

bool IsOn(DebugFlag flag) {
    return Kept.IsOn && Kept.IsOn(flag);
}

} // namespace pitfold::FeatureSwitches
