#pragma once

#include "game/notifications/Notification.h"

namespace pitfold {

/// The day's gift, at eight in the morning.
class DailyRewardsNotificationProcessor final : public INotificationProcessor {
public:
    static constexpr int ScheduleHour = 8;
    static constexpr int MinAllowedHoursDistance = 1;

    bool GenerateNotifications(std::vector<Notification>& notifications) override;
};

} // namespace pitfold
