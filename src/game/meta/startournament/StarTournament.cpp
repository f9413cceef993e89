#include "game/config/tunables/ABTestManager.h"
#include "game/framework/FeatureRegistration.h"
#include "game/meta/startournament/StarTournamentManager.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/StarTournamentState.h"

namespace pitfold {
namespace {

Task<> CheckStarTournament() {
    if (const auto manager = StarTournamentManager::Instance()) co_await manager->CheckStarTournament();
}

bool IsTournamentAboutToOpen() {
    const auto manager = StarTournamentManager::Instance();
    return manager && ABTestManager::Instance->StarTournamentEnabled() &&
           (manager->WillOpenLeaderboard() || manager->ShowPopUpDuringRewardsLoop);
}

/// Two hours into a board that the player has neither joined nor opened, or else into the next one; and its end.
void ProposeTournamentReminders(DateTime utcNow, std::vector<Notification>& notifications) {
    using namespace NotificationProcessorUtils;
    const auto manager = StarTournamentManager::Instance();
    if (!manager || !manager->StarTournamentInitialized || !StarTournamentManager::TournamentEnabled()) return;
    const bool isRunning = manager->IsInTimeInterval(utcNow);
    bool proposedStart = false;
    if (isRunning) {
        const std::optional<DateTime> start = manager->GetEventStartTime(utcNow);
        if (!start) return;
        proposedStart = TryCreateEventStart(utcNow, PfdNotificationIDs::StarTournamentStart, *start, manager->InTournament(),
                                            PfdSaveGame::Get<StarTournamentState>().FirstTimeOpened, notifications);
    }
    if (!proposedStart)
        TryCreateEventStart(utcNow, PfdNotificationIDs::StarTournamentStart, manager->GetNextEventStartTime(utcNow), false,
                            false, notifications);
    if (!isRunning || manager->IsTournamentOver()) return;
    if (const std::optional<DateTime> end = manager->GetEventEndTime(utcNow))
        notifications.emplace_back(PfdNotificationIDs::StarTournamentEnded, *end);
}

const FeatureRegistrar Registered({
    .Name = "StarTournament",
    .Factory = [] { return std::make_shared<StarTournamentManager>(); },
    .HomeChecks = {{"CheckStarTournament", CheckStarTournament}},
    .PlayLocks = {{"StarTournament", IsTournamentAboutToOpen}},
    .EventNotifications = {{"StarTournament", ProposeTournamentReminders}},
});

} // namespace
} // namespace pitfold
