/*
 * Connects the testers' switches to the feature checks, and changes the per-feature ones. At
 * start-up it hands FeatureSwitches three functions, which look up the state of the open save each
 * time they are asked, so a switch takes effect at the next question. Without a state each of them
 * answers as if no switch were set. Two maps hold the features' switches with opposite senses: one
 * keeps an override, the other keeps true for off.
 */
#include "game/save/states/DebugState.h"

#include "game/config/tunables/FeatureSwitches.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {
namespace {

// The tunables heed the testers' switches of the open save.
[[maybe_unused]] const bool SwitchesKept = [] {
    using FeatureSwitches::DebugFlag;
    FeatureSwitches::Kept = {
        .Override = [](FeatureId feature) {
            const auto state = PfdSaveGame::TryGet<DebugState>();
            // A feature with no entry gets the same answer as a missing state. The check must come
            // before `at`, which needs the key to be there.
            if (!state || !state->MetaFeatureMatrix.contains(feature)) return MetaFeatureMatrixState::Default;
            return state->MetaFeatureMatrix.at(feature);
        },
        .IsLegacyFeatureOff = [](LegacyFeatureId feature) {
            const auto state = PfdSaveGame::TryGet<DebugState>();
            // An entry alone does not switch the feature off: it must also hold true.
            return state && state->LegacyMetaFeatureMatrix.contains(feature) &&
                   state->LegacyMetaFeatureMatrix.at(feature);
        },
        .IsOn = [](DebugFlag flag) {
            const auto state = PfdSaveGame::TryGet<DebugState>();
            if (!state) return false;
            // Each flag needs a case of its own here; one added to DebugFlag without a case reads
            // as off.
            switch (flag) {
            case DebugFlag::UseNewBoosters: return state->UseNewBoosters;
            case DebugFlag::UseBonusInCoinLevels: return state->UseBonusInCoinLevels;
            case DebugFlag::DisableInterstitials: return state->DisableInterstitials;
            }
            return false;
        },
    };
    // The value matters to nobody: setting up this constant is what makes the assignment above
    // run.
    return true;
}();

} // namespace

void DebugState::Describe(Fields& fields) {
    fields("ForcedCustomID", ForcedCustomID);
    fields("UseClientTimeOverride", UseClientTimeOverride);
    fields("ClientTimeOverrideMomentTime", ClientTimeOverrideMomentTime);
    fields("ClientTimeOverride", ClientTimeOverride);
    fields("ServerTimeSetDate", ServerTimeSetDate);
    fields("BaseBackendUrl", BaseBackendUrl);
    fields("UseBackgrounds", UseBackgrounds);
    fields("Country", Country);
    fields("DebugDelete", DebugDelete);
    fields("EaseMechanicStatus", EaseMechanicStatus);
    fields("EaseMechanicForce", EaseMechanicForce);
    fields("EaseMechanicSizeCoef", EaseMechanicSizeCoef);
    fields("EaseMechanicSizeCoefCap", EaseMechanicSizeCoefCap);
    fields("EaseMechanicSizeCoefAdditional", EaseMechanicSizeCoefAdditional);
    fields("UseNewLevels", UseNewLevels);
    fields("UseAlternativeItemSet", UseAlternativeItemSet);
    fields("UseStarSystemByItems", UseStarSystemByItems);
    fields("UseNewBoosters", UseNewBoosters);
    fields("UseBonusInCoinLevels", UseBonusInCoinLevels);
    fields("IsSlowFpsActive", IsSlowFpsActive);
    fields("UseLocalTime", UseLocalTime);
    fields("HumanTime", HumanTime);
    fields("OverrideMaxLives", OverrideMaxLives);
    fields("MaxLives", MaxLives);
    fields("DisableBanners", DisableBanners);
    fields("DisableInterstitials", DisableInterstitials);
    fields("OverrideBattleRoyaleCooldown", OverrideBattleRoyaleCooldown);
    fields("BattleRoyaleCooldown", BattleRoyaleCooldown);
    fields("DisableAllPopups", DisableAllPopups);
    fields("ForceBattleRoyaleStartPopup", ForceBattleRoyaleStartPopup);
    fields("ForceStrikeRushStartPopup", ForceStrikeRushStartPopup);
    fields("ForceChainedOffersStartPopup", ForceChainedOffersStartPopup);
    fields("ForceCheckRateUs", ForceCheckRateUs);
    fields("TeamBattleClientPredictionDisabled", TeamBattleClientPredictionDisabled);
    fields("FeatureGroupingDisabled", FeatureGroupingDisabled);
    fields("MetaFeatureMatrix", MetaFeatureMatrix);
    fields("LegacyMetaFeatureMatrix", LegacyMetaFeatureMatrix);
}

void DebugState::SetMetaFeatureEnabled(FeatureId featureId, MetaFeatureMatrixState state) {
    MetaFeatureMatrix[featureId] = state;
}

// Stores the opposite of what it is given, since the map tells what is off: `enabled` false stores
// true, and IsLegacyFeatureOff then answers true for that feature.
void DebugState::SetMetaFeatureEnabled(LegacyFeatureId featureId, bool enabled) {
    LegacyMetaFeatureMatrix[featureId] = !enabled;
}

void DebugState::SwitchAllMetaFeatures(bool value) {
    // Switching on writes Default and not a forced state, so it also clears whatever other
    // override an entry had. Entries stay in the map, and a later call still reaches them.
    for (auto& [feature, state] : MetaFeatureMatrix)
        state = value ? MetaFeatureMatrixState::Default : MetaFeatureMatrixState::ForcedOff;
    // Inverted as in the setter above: true for `value` leaves each entry false.
    for (auto& [feature, switchedOff] : LegacyMetaFeatureMatrix)
        switchedOff = !value;
}

} // namespace pitfold
