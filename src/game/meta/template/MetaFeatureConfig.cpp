#include "game/meta/template/MetaFeatureConfig.h"

#include "game/config/tunables/ABTestManager.h"

namespace pitfold {

void MetaFeatureConfig::Init(pitfold::FeatureId featureId) {
    const ABTestManager& config = *Require(ABTestManager::Instance, "the tunables");
    FeatureId = featureId;
    IsEnabled = config.FeatureEnabled(featureId);
    MinLevel = config.FeatureMinLevel(featureId);
    StartDateAndDuration = config.FeatureStartDateAndDuration(featureId);
    WeekAppearance = config.FeatureWeekAppearance(featureId);
    BadgePosition = config.GetMetaFeatureBadgePosition(featureId);
    IsPermanent = config.FeatureIsPermanent(featureId);
    Cooldown = config.FeatureCooldown(featureId);
    OnboardingDeadline = config.FeatureOnboardingDeadline(featureId);
    AutoClaim = config.FeatureAutoClaim(featureId);
    AutoClaimLevelGap = config.FeatureAutoClaimLevelGap(featureId);
    AutoHideBadgeLevelGap = config.FeatureAutoHideBadgeLevelGap(featureId);
    OneShotMode = MetaFeatureConfigOneShotMode(config.FeatureOneShotMode(featureId));
    OnboardingMode = MetaFeatureOnboardingMode(config.FeatureOnboardingMode(featureId));
    OnboardingTutorial = config.FeatureOnboardingTutorial(featureId);
    ShowBadgeWhenCannotOnboard = config.FeatureShowBadgeWhenCannotOnboard(featureId);
    RequiresOnlineConnection = config.FeatureRequiresOnlineConnection(featureId);
    FeatureGroupId = config.FeatureGroupId(featureId);
    // The tunables log a schedule that does not parse and give no windows for it.
    if (StartDateAndDuration.empty())
        throw std::invalid_argument(fmt::format("{} has no schedule to run in", EnumName(featureId)));
}

} // namespace pitfold
