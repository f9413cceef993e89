#pragma once

#include "game/notifications/Notification.h"

namespace pitfold {

/// Lives back to full, and a team's help that can be asked for again. In local time.
class LivesNotificationProcessor final : public INotificationProcessor {
public:
    bool GenerateNotifications(std::vector<Notification>& notifications) override;
};

/// Six reminders to come back, from eight hours to thirty days.
class InactivityNotificationProcessor final : public INotificationProcessor {
public:
    bool GenerateNotifications(std::vector<Notification>& notifications) override;
};

/// The starts and ends of the timed events. Each event fills its slot of a fixed list through its registration.
class EventsNotificationProcessor final : public INotificationProcessor {
public:
    bool GenerateNotifications(std::vector<Notification>& notifications) override;
};

/// The level packs that open on a date.
class ContentUnlockNotificationProcessor final : public INotificationProcessor {
public:
    static constexpr const char* PlannedUnlockTime = "05:00:00 PM";

    bool GenerateNotifications(std::vector<Notification>& notifications) override;
};

/// What the features built on the template propose.
class MetaFeatureNotificationProcessor final : public INotificationProcessor {
public:
    bool GenerateNotifications(std::vector<Notification>& notifications) override;
};

} // namespace pitfold
