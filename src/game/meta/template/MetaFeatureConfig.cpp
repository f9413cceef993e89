#include "game/meta/template/MetaFeatureConfig.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/meta/template/MetaFeatureTunables.h"

namespace pitfold {

void MetaFeatureConfig::Init(pitfold::FeatureId featureId) {
    const ABTestManager& config = *Require(MetaFeatureServices::Tunables(), "the tunables");
    FeatureId = featureId;
    IsEnabled = MetaFeatureTunables::Enabled(config, featureId);
    MinLevel = MetaFeatureTunables::MinLevel(config, featureId);
    StartDateAndDuration = MetaFeatureTunables::StartDateAndDuration(config, featureId);
    WeekAppearance = MetaFeatureTunables::WeekAppearance(config, featureId);
    BadgePosition = config.GetMetaFeatureBadgePosition(featureId, DefaultBadgePosition());
    IsPermanent = MetaFeatureTunables::IsPermanent(config, featureId);
    Cooldown = MetaFeatureTunables::Cooldown(config, featureId);
    OnboardingDeadline = MetaFeatureTunables::OnboardingDeadline(config, featureId);
    AutoClaim = MetaFeatureTunables::AutoClaim(config, featureId);
    AutoClaimLevelGap = MetaFeatureTunables::AutoClaimLevelGap(config, featureId);
    AutoHideBadgeLevelGap = MetaFeatureTunables::AutoHideBadgeLevelGap(config, featureId);
    OneShotMode = MetaFeatureConfigOneShotMode(MetaFeatureTunables::OneShotMode(config, featureId));
    OnboardingMode = MetaFeatureOnboardingMode(MetaFeatureTunables::OnboardingMode(config, featureId));
    OnboardingTutorial = MetaFeatureTunables::OnboardingTutorial(config, featureId);
    ShowBadgeWhenCannotOnboard = MetaFeatureTunables::ShowBadgeWhenCannotOnboard(config, featureId);
    RequiresOnlineConnection = MetaFeatureTunables::RequiresOnlineConnection(config, featureId);
    FeatureGroupId = config.FeatureGroupId(featureId);
    // The tunables log a schedule that does not parse and give no windows for it.
    if (StartDateAndDuration.empty())
        throw std::invalid_argument(fmt::format("{} has no schedule to run in", EnumName(featureId)));
}

} // namespace pitfold
