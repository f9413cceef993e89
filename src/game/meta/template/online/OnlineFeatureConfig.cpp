#include "game/meta/template/online/OnlineFeatureConfig.h"

#include "game/config/tunables/ABTestManager.h"

namespace pitfold {

void OnlineFeatureConfig::Init(pitfold::FeatureId featureId) {
    MetaFeatureConfig::Init(featureId);
    const ABTestManager& config = *ABTestManager::Instance;
    FetchTimeoutSeconds = config.OnlineFeatureFetchTimeoutSeconds(featureId);
    RefetchIntervalMinutes = config.OnlineFeatureRefetchIntervalMinutes(featureId);
    FinishedRefetchIntervalSeconds = config.OnlineFeatureFinishedRefetchIntervalSeconds(featureId);
    MinTeamMembers = config.OnlineFeatureMinTeamMembers(featureId);
}

} // namespace pitfold
