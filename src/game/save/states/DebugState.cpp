#include "game/save/states/DebugState.h"

namespace pitfold {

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

void DebugState::SetMetaFeatureEnabled(LegacyFeatureId featureId, bool enabled) {
    LegacyMetaFeatureMatrix[featureId] = !enabled;
}

void DebugState::SwitchAllMetaFeatures(bool value) {
    for (auto& [feature, state] : MetaFeatureMatrix)
        state = value ? MetaFeatureMatrixState::Default : MetaFeatureMatrixState::ForcedOff;
    for (auto& [feature, switchedOff] : LegacyMetaFeatureMatrix)
        switchedOff = !value;
}

} // namespace pitfold
