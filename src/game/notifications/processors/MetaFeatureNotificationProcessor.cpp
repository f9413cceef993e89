/*
 * Gathers the notifications of the initialized meta features in the manager's order and appends
 * them to the list it is given; null and uninitialized entries are skipped, and without a manager
 * nothing is added.
 */
#include "game/framework/MetaFeatureManager.h"
#include "game/notifications/processors/GameNotificationProcessors.h"

namespace pitfold {

bool MetaFeatureNotificationProcessor::GenerateNotifications(std::vector<Notification>& notifications) {
    if (!MetaFeatureManager::Instance) return false;
    for (const auto& feature : MetaFeatureManager::Instance->Features())
        if (feature && feature->IsInitialized()) {
            std::vector<Notification> proposed = feature->ScheduleNotifications();
            notifications.insert(notifications.end(), proposed.begin(), proposed.end());
        }
    return !notifications.empty();
}

} // namespace pitfold
