/*
 * Holds the testers' switches as plain fields that can be set directly, beside two maps of
 * per-feature switches that have setters. Every flag starts false, every number at 0 and both maps
 * empty, so a new state overrides no feature.
 */
#pragma once

#include "core/time/DateTime.h"
#include "game/config/tunables/FeatureId.h"
#include "game/save/IGameState.h"

namespace pitfold {

/// Testers' switches. They last for one run: the store neither reads nor writes them.
class DebugState : public IGameState {
public:
    // Adds the entry or overwrites it, and so also brings the feature within reach of
    // SwitchAllMetaFeatures.
    void SetMetaFeatureEnabled(FeatureId featureId, MetaFeatureMatrixState state);
    // The type of the id picks the overload, and with it the map. This one takes whether the
    // feature is on, while its map keeps whether it is off.
    void SetMetaFeatureEnabled(LegacyFeatureId featureId, bool enabled);
    /// Only the features that have an entry.
    void SwitchAllMetaFeatures(bool value);

    void Describe(Fields& fields) override;

    std::string ForcedCustomID;
    bool UseClientTimeOverride = false;
    std::optional<DateTime> ClientTimeOverrideMomentTime;
    std::optional<DateTime> ClientTimeOverride;
    DateTime ServerTimeSetDate;
    std::string BaseBackendUrl;
    bool UseBackgrounds = false;
    std::string Country;
    bool DebugDelete = false;
    int EaseMechanicStatus = 0;
    bool EaseMechanicForce = false;
    float EaseMechanicSizeCoef = 0;
    float EaseMechanicSizeCoefCap = 0;
    float EaseMechanicSizeCoefAdditional = 0;
    bool UseNewLevels = false;
    bool UseAlternativeItemSet = false;
    bool UseStarSystemByItems = false;
    bool UseNewBoosters = false;
    bool UseBonusInCoinLevels = false;
    bool IsSlowFpsActive = false;
    bool UseLocalTime = false;
    int HumanTime = 0;
    // Kept apart from the number below, so that a MaxLives of 0 does not by itself tell that
    // nothing is overridden.
    bool OverrideMaxLives = false;
    int MaxLives = 0;
    bool DisableBanners = false;
    bool DisableInterstitials = false;
    bool OverrideBattleRoyaleCooldown = false;
    int BattleRoyaleCooldown = 0;
    bool DisableAllPopups = false;
    bool ForceBattleRoyaleStartPopup = false;
    bool ForceStrikeRushStartPopup = false;
    bool ForceChainedOffersStartPopup = false;
    bool ForceCheckRateUs = false;
    bool TeamBattleClientPredictionDisabled = false;
    bool FeatureGroupingDisabled = false;
    OrderedMap<FeatureId, MetaFeatureMatrixState> MetaFeatureMatrix;
    /// True switches the feature off.
    OrderedMap<LegacyFeatureId, bool> LegacyMetaFeatureMatrix;
};

} // namespace pitfold
