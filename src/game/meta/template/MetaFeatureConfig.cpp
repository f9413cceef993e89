/*
 * Copies a feature's tunables into its configuration in one pass, asking for each by feature id,
 * and refuses a feature that has no window to run in.
 */
#include "game/meta/template/MetaFeatureConfig.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/meta/template/MetaFeatureTunables.h"

namespace pitfold {

void MetaFeatureConfig::Init(pitfold::FeatureId featureId) {
    const ABTestManager& config = *Require(MetaFeatureServices::Tunables(), "the tunables");
    FeatureId = featureId;
    IsEnabled = MetaFeatureTunables::FeatureEnabled(config, featureId);
    MinLevel = MetaFeatureTunables::FeatureMinLevel(config, featureId);
    StartDateAndDuration = MetaFeatureTunables::FeatureStartDateAndDuration(config, featureId);
    WeekAppearance = MetaFeatureTunables::FeatureWeekAppearance(config, featureId);
    // `DefaultBadgePosition` is virtual. `Init` runs on a finished object, so the call reaches a
    // derived override, which it would not do from the base's constructor.
    BadgePosition = config.GetMetaFeatureBadgePosition(featureId, DefaultBadgePosition());
    IsPermanent = MetaFeatureTunables::FeatureIsPermanent(config, featureId);
    Cooldown = MetaFeatureTunables::FeatureCooldown(config, featureId);
    OnboardingDeadline = MetaFeatureTunables::FeatureOnboardingDeadline(config, featureId);
    AutoClaim = MetaFeatureTunables::FeatureAutoClaim(config, featureId);
    AutoClaimLevelGap = MetaFeatureTunables::FeatureAutoClaimLevelGap(config, featureId);
    AutoHideBadgeLevelGap = MetaFeatureTunables::FeatureAutoHideBadgeLevelGap(config, featureId);
    OneShotMode = MetaFeatureConfigOneShotMode(MetaFeatureTunables::FeatureOneShotMode(config, featureId));
    OnboardingMode = MetaFeatureOnboardingMode(MetaFeatureTunables::FeatureOnboardingMode(config, featureId));
    OnboardingTutorial = MetaFeatureTunables::FeatureOnboardingTutorial(config, featureId);
    ShowBadgeWhenCannotOnboard = MetaFeatureTunables::FeatureShowBadgeWhenCannotOnboard(config, featureId);
    RequiresOnlineConnection = MetaFeatureTunables::FeatureRequiresOnlineConnection(config, featureId);
    FeatureGroupId = config.FeatureGroupId(featureId);
    // The tunables log a schedule that does not parse and give no windows for it.
    if (StartDateAndDuration.empty())
        throw std::invalid_argument(fmt::format("{} has no schedule to run in", EnumName(featureId)));
}

} // namespace pitfold
