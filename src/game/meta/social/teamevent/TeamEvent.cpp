#include "game/backend/hosted/PlayfabManager.h"
#include "game/config/Rewards.h"
#include "game/framework/FeatureRegistration.h"
#include "game/meta/social/teamevent/TeamEventManager.h"
#include "game/notifications/Notification.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/TeamEventState.h"

namespace pitfold {
namespace {

Task<> CheckTeamEvent() {
    if (const auto manager = TeamEventManager::Instance()) co_await manager->CheckGardeningEvent();
}

/// Play waits for the join popup, and for a claim that the home visit has started.
bool IsTeamEventAboutToShow() {
    const auto manager = TeamEventManager::Instance();
    return manager && (manager->ShowPopUpDuringRewardsLoop() || TeamEventManager::IsHomeAnimationsLockEnabled);
}

void RestoreFromPlayerData(const OrderedMap<std::string, std::string>& playerData) {
    if (const Ref<PlayfabManager> manager = PlayfabManager::Instance(); manager && manager->TeamEventModule)
        manager->TeamEventModule->PreloadData(playerData);
}

/// A reminder of an event that runs for the player's team, one a day before its end, and one at its end.
void ProposeReminders(DateTime utcNow, std::vector<Notification>& notifications) {
    const auto manager = TeamEventManager::Instance();
    if (!manager || manager->IsExcludedFromEvents() || manager->IsTeamEventOver()) return;
    std::optional<std::pair<DateTime, DateTime>> window;
    if (const auto& event = manager->CurrentTeamEventData())
        window = {DateTime(event->StartTimestamp, DateTimeKind::Utc), DateTime(event->EndTimestamp, DateTimeKind::Utc)};
    else if (const auto& known = manager->CurrentTeamEventWindowForPlayer)
        window = {DateTime(known->Start, DateTimeKind::Utc), DateTime(known->End, DateTimeKind::Utc)};
    if (!window) return;
    const bool participating = TeamEventManager::State().PlayerIsInTeamEvent;
    if (manager->TeamEventEnabled())
        NotificationProcessorUtils::TryCreateEventStartOrNext(utcNow, PfdNotificationIDs::TeamGardeningStart,
                                                              window->first, participating,
                                                              manager->PopUpShownThisSession,
                                                              manager->NextTimeEventStartTime, notifications);
    if (!participating) return;
    NotificationProcessorUtils::TryCreateEventEnding(utcNow, PfdNotificationIDs::TeamGardeningEnding, window->second,
                                                     notifications);
    notifications.emplace_back(PfdNotificationIDs::TeamGardeningEnded, window->second);
}

/// The event's progress over the team page's chat, while the team still has rewards to unlock in it.
bool TeamPageBar() {
    const auto event = TeamEventManager::Instance();
    return event && event->TeamEventEnabled() && !event->AllTeamRewardsUnlocked && !event->IsTeamEventOver() &&
           event->CurrentTeamEventData();
}

/// Back on the home page, the lock that held the home's animations for the event is let go.
void HomePageSelected(std::string_view page) {
    if (page != "home") return;
    if (const auto manager = TeamEventManager::Instance()) manager->CheckIfHomeLoopAnimationIsPending();
}

const FeatureRegistrar Registered({
    .Name = "TeamEvent",
    .Factory = [] { return std::make_shared<TeamEventManager>(); },
    .States = {{StateType::Of<TeamEventState>(), false, PlayfabTeamEventModule::TeamEventUserDataKey,
                GameRecordType::UpdateTeamEvent}},
    .LossRows = {"screens/teamevent/loss_row"},
    .HomeChecks = {{"CheckTeamEvent", CheckTeamEvent}},
    .PlayLocks = {{"TeamEvent", IsTeamEventAboutToShow}},
    .PreloadPlayerData = RestoreFromPlayerData,
    .EventNotifications = {{"TeamEvent", ProposeReminders}},
    .TeamPageBar = TeamPageBar,
    .HomePageSelected = HomePageSelected,
});

} // namespace
} // namespace pitfold
