/*
 * Asks the current battle royale controller what to schedule as of the present UTC time and
 * appends its answer; without a controller the list stays untouched and the result is false.
 */
#include "game/backend/ITime.h"
#include "game/meta/battleroyale/BattleRoyaleController.h"
#include "game/notifications/processors/GameNotificationProcessors.h"

namespace pitfold {

bool BattleRoyaleNotificationProcessor::GenerateNotifications(std::vector<Notification>& notifications) {
    const auto controller = BattleRoyaleController::Current();
    if (!controller) return false;
    const std::vector<Notification> proposed = controller->ScheduleNotifications(ITime::Default->UtcNow());
    notifications.insert(notifications.end(), proposed.begin(), proposed.end());
    return !proposed.empty();
}

} // namespace pitfold
