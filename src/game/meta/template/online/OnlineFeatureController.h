#pragma once

#include "game/meta/template/MetaFeatureController.h"

namespace pitfold {

class OnlineFeatureLogicService;
class OnlineFeatureModel;

/// The controller of a feature whose events come from the backend: every home visit fetches the event anew, and a
/// change of team, of connection or of the timer's status brings a refresh of its own.
class OnlineFeatureController : public MetaFeatureController {
public:
    using MetaFeatureController::MetaFeatureController;

    Task<> OnHomeScreenRefreshAsync(bool forced) override;
    Task<> OnPlayerSetTeamData(SetTeamDataMode mode) override;

protected:
    std::shared_ptr<MetaFeatureConfig> CreateConfig() override;
    /// The online badge when the asset provider names a badge.
    std::shared_ptr<IMetaFeatureBadgeViewModel> CreateBadgeViewModel() override;
    void OnTimerRefresh() override;
    void OnConnectivityChanged(bool isConnected, const std::string& reason) override;
    Task<> OnOnboardingStartAsync() override;

    OnlineFeatureModel& OnlineModel() const;
    OnlineFeatureLogicService& OnlineLogicService() const;

private:
    Task<> ChangeTeam(SetTeamDataMode mode);

    /// Keeps a change of team from starting itself again through the refresh it asks for.
    bool _isProcessingTeamDataChange = false;
};

} // namespace pitfold
