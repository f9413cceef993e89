/*
 * Plugs the team battle into the online template. The registrar names the feature, its state and
 * its factory, and the controller's Create methods supply the battle's own config, model, handlers
 * and view models. The model comes from the config and the state, the analytics handler from the
 * model, and the logic service from both, so each must exist before the next is asked for. Where
 * the battle has nothing of its own to show, the template's version is used or null is returned.
 */
#include "game/meta/battles/teambattle/TeamBattleController.h"

#include "engine/ui/text/Strings.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/meta/battles/teambattle/TeamBattleBadge.h"
#include "game/meta/battles/teambattle/TeamBattleItems.h"
#include "game/meta/battles/teambattle/TeamBattleMainScreen.h"
#include "game/meta/battles/teambattle/TeamBattleServices.h"
#include "game/meta/template/MetaFeatureAssetProvider.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureNotificationsHandler.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {
namespace {

/// Leaving gives up the shields already brought to the team's battle.
std::string TeamLeaveWarning() {
    // The feature list, the controller and its model may each be absent, so each is checked in
    // turn. The text is empty unless the player has joined the battle.
    const auto features = TeamBattleServices::Features();
    const auto battle = features ? features->GetFeature<TeamBattleController>() : nullptr;
    return battle && battle->Model() && battle->Model()->IsOnboarded() ? Strings::Resolve("@team_leave_team_battle")
                                                                        : std::string();
}

// Constructing this object is what registers the feature, so it must stay although nothing else
// here uses its name.
const FeatureRegistrar Registered({
    .Name = "TeamBattle",
    .Factory = [] { return std::make_shared<TeamBattleController>(); },
    .States = {{StateType::Of<TeamBattleState>(), true}},
    .TeamLeaveWarning = TeamLeaveWarning,
});

} // namespace

std::vector<Notification> TeamBattleNotificationsHandler::ScheduleNotifications(DateTime nowUtc, bool isParticipating) {
    std::vector<Notification> notifications;
    std::string reason;
    // An unavailable feature gets an empty list, with no reminder of a start or of an end. The
    // reason is required by the call but not used.
    if (!Model->IsAvailable(reason)) return notifications;
    // A default time means that the player has never onboarded.
    const bool onboarded = Model->State->LastOnboardingTime != DateTime();
    NotificationProcessorUtils::TryCreateEventStartOrNext(nowUtc, PfdNotificationIDs::TeamBattleStart,
                                                          Model->StartDate, isParticipating, onboarded,
                                                          Model->NextStartDate, notifications);
    // Takes no account of participation, unlike the start reminder above.
    NotificationProcessorUtils::TryCreateEventEnding(nowUtc, PfdNotificationIDs::TeamBattleEnd, Model->EndDate,
                                                     notifications);
    return notifications;
}

StateType TeamBattleController::GetStateType() const {
    return StateType::Of<TeamBattleState>();
}

// The cast is checked, so a missing model gives a null Json rather than a crash.
Json TeamBattleController::GetBackendScore() const {
    const auto model = std::dynamic_pointer_cast<TeamBattleModel>(Model());
    return model ? model->GetBackendScore() : Json();
}

std::shared_ptr<MetaFeatureConfig> TeamBattleController::CreateConfig() {
    auto config = std::make_shared<TeamBattleConfig>();
    config->Init(GetFeatureId());
    return config;
}

// Builds a fresh config, already initialised for this feature, and hands the model the saved
// state, which it shares rather than copies.
std::shared_ptr<MetaFeatureModel> TeamBattleController::CreateModel() {
    return std::make_shared<TeamBattleModel>(std::static_pointer_cast<TeamBattleConfig>(CreateConfig()),
                                             std::static_pointer_cast<TeamBattleState>(State()));
}

// The unchecked cast relies on CreateModel, which makes a TeamBattleModel; change the two
// together.
std::shared_ptr<MetaFeatureAnalyticsHandler> TeamBattleController::CreateAnalyticsHandler() {
    return std::make_shared<TeamBattleAnalyticsHandler>(std::static_pointer_cast<TeamBattleModel>(Model()));
}

std::shared_ptr<MetaFeatureNotificationsHandler> TeamBattleController::CreateNotificationsHandler() {
    return std::make_shared<TeamBattleNotificationsHandler>(Model());
}

// Shares the model and the analytics handler with the controller, so both must have been created
// by now.
std::shared_ptr<MetaFeatureLogicService> TeamBattleController::CreateLogicService() {
    return std::make_shared<TeamBattleLogicService>(
        std::static_pointer_cast<TeamBattleModel>(Model()),
        std::static_pointer_cast<TeamBattleAnalyticsHandler>(AnalyticsHandler()));
}

std::shared_ptr<MetaFeatureScreenViewModel> TeamBattleController::CreateScreenViewModel(MetaFeatureScreenKind kind) {
    switch (kind) {
    case MetaFeatureScreenKind::Main:
        // Without a main screen asset there is nothing to open, and null says so.
        if (!AssetProvider() || !AssetProvider()->MainScreenReference) return nullptr;
        return std::make_shared<TeamBattleMainScreenViewModel>(std::static_pointer_cast<TeamBattleModel>(Model()));
    case MetaFeatureScreenKind::Cooldown:
    case MetaFeatureScreenKind::Finished: return nullptr;
    // The remaining kinds, such as any onboarding screen, are left to the template.
    default: return OnlineFeatureController::CreateScreenViewModel(kind);
    }
}

std::shared_ptr<EndOfLevelViewModelBase> TeamBattleController::CreateEndOfLevelViewModel() {
    return std::make_shared<TeamBattleEndOfLevelViewModel>(std::static_pointer_cast<TeamBattleModel>(Model()));
}

std::shared_ptr<IMetaFeatureBadgeViewModel> TeamBattleController::CreateBadgeViewModel() {
    const auto logic = std::dynamic_pointer_cast<TeamBattleLogicService>(LogicService());
    // Without the battle's logic service or a badge asset the template's view model is used.
    // UITeamBattleBadge accepts that one only while the feature is locked.
    if (!logic || !AssetProvider() || !AssetProvider()->BadgeReference) return OnlineFeatureController::CreateBadgeViewModel();
    return std::make_shared<TeamBattleBadgeViewModel>(Model(), logic);
}

Task<> TeamBattleController::CreateShowOnboardingPopupRequest() {
    // Returns a finished task, so a caller that awaits the popup goes straight on.
    if (!OnlineModel().CanOnboard()) return Task<>::Completed();
    return OnlineFeatureController::CreateShowOnboardingPopupRequest();
}

std::shared_ptr<MetaFeatureItemHandler>
TeamBattleController::CreateItemHandler(const std::shared_ptr<MetaFeatureAssetProvider>& assetProvider,
                                        const std::shared_ptr<MetaFeatureModel>& model) {
    // Uses the model passed in, not the controller's own, and the unchecked cast needs it to be a
    // TeamBattleModel.
    return std::make_shared<TeamBattleItemHandler>(assetProvider, std::static_pointer_cast<TeamBattleModel>(model));
}

} // namespace pitfold
