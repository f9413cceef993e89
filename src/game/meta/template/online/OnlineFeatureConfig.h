#pragma once

#include "game/meta/template/MetaFeatureConfig.h"

namespace pitfold {

/// The tunables of a feature whose events come from the backend.
class OnlineFeatureConfig : public MetaFeatureConfig {
public:
    void Init(pitfold::FeatureId featureId) override;

    /// After which a fetch is given up.
    int FetchTimeoutSeconds = 5;
    /// The age after which the event of a running event is fetched again.
    int RefetchIntervalMinutes = 2;
    /// The same, once the event has ended.
    int FinishedRefetchIntervalSeconds = 1;
    /// The smallest team that may take part.
    int MinTeamMembers = 10;
};

} // namespace pitfold
