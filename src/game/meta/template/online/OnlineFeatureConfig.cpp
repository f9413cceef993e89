#include "game/meta/template/online/OnlineFeatureConfig.h"

#include "game/meta/template/MetaFeatureServices.h"
#include "game/meta/template/MetaFeatureTunables.h"

namespace pitfold {

void OnlineFeatureConfig::Init(pitfold::FeatureId featureId) {
    MetaFeatureConfig::Init(featureId);
    const ABTestManager& config = *MetaFeatureServices::Tunables();
    FetchTimeoutSeconds = MetaFeatureTunables::FetchTimeoutSeconds(config, featureId);
    RefetchIntervalMinutes = MetaFeatureTunables::RefetchIntervalMinutes(config, featureId);
    FinishedRefetchIntervalSeconds = MetaFeatureTunables::FinishedRefetchIntervalSeconds(config, featureId);
    MinTeamMembers = MetaFeatureTunables::MinTeamMembers(config, featureId);
}

} // namespace pitfold
