/*
 * Adds the online tunables to those of the base config, reading them once when the feature's
 * config is initialised, so that a value changed later is not seen until Init runs again. The
 * values written in the header hold until then.
 */
#include "game/meta/template/online/OnlineFeatureConfig.h"

#include "game/meta/template/MetaFeatureServices.h"
#include "game/meta/template/MetaFeatureTunables.h"

namespace pitfold {

void OnlineFeatureConfig::Init(pitfold::FeatureId featureId) {
    MetaFeatureConfig::Init(featureId);
    const ABTestManager& config = *MetaFeatureServices::Tunables();
    FetchTimeoutSeconds = MetaFeatureTunables::OnlineFeatureFetchTimeoutSeconds(config, featureId);
    RefetchIntervalMinutes = MetaFeatureTunables::OnlineFeatureRefetchIntervalMinutes(config, featureId);
    FinishedRefetchIntervalSeconds =
        MetaFeatureTunables::OnlineFeatureFinishedRefetchIntervalSeconds(config, featureId);
    MinTeamMembers = MetaFeatureTunables::OnlineFeatureMinTeamMembers(config, featureId);
}

} // namespace pitfold
