#pragma once

#include "game/meta/template/MetaFeatureNotificationsHandler.h"
#include "game/meta/template/online/OnlineFeatureController.h"

namespace pitfold {

/// A reminder two hours into a battle that the player has not joined, or else into the next one; and one a day
/// before the end.
class TeamBattleNotificationsHandler final : public MetaFeatureNotificationsHandler {
public:
    using MetaFeatureNotificationsHandler::MetaFeatureNotificationsHandler;

    std::vector<Notification> ScheduleNotifications(DateTime nowUtc, bool isParticipating) override;
};

/// The team battle on the online template: the members of a team gather items in their won levels for the team's
/// standing against other teams, climb a ladder of their own, and share the places' rewards at the end.
class TeamBattleController final : public OnlineFeatureController {
public:
    explicit TeamBattleController(FeatureId featureId = FeatureId::TeamBattle) : OnlineFeatureController(featureId) {}

    StateType GetStateType() const override;
    /// What the backend learns of the player's items.
    Json GetBackendScore() const override;

protected:
    std::shared_ptr<MetaFeatureConfig> CreateConfig() override;
    std::shared_ptr<MetaFeatureModel> CreateModel() override;
    std::shared_ptr<MetaFeatureAnalyticsHandler> CreateAnalyticsHandler() override;
    std::shared_ptr<MetaFeatureLogicService> CreateLogicService() override;
    std::shared_ptr<MetaFeatureNotificationsHandler> CreateNotificationsHandler() override;
    /// A main screen of its own; no cooldown or finished screen, for the main screen shows the end.
    std::shared_ptr<MetaFeatureScreenViewModel> CreateScreenViewModel(MetaFeatureScreenKind kind) override;
    std::shared_ptr<EndOfLevelViewModelBase> CreateEndOfLevelViewModel() override;
    std::shared_ptr<IMetaFeatureBadgeViewModel> CreateBadgeViewModel() override;
    /// Only for a player who can join: a player in no team, or in one too small, has nothing to start.
    Task<> CreateShowOnboardingPopupRequest() override;
    std::shared_ptr<MetaFeatureItemHandler>
    CreateItemHandler(const std::shared_ptr<MetaFeatureAssetProvider>& assetProvider,
                      const std::shared_ptr<MetaFeatureModel>& model) override;
};

} // namespace pitfold
