#pragma once

#include "game/notifications/Notification.h"

/// The reminders that every timed event shares.
namespace pitfold::NotificationProcessorUtils {

/// Two hours after a window opens, for a player who has neither joined nor seen it. A local start compares with
/// `now` in local time. True when it added one.
bool TryCreateEventStart(DateTime now, const std::string& notificationID, DateTime eventStart, bool isParticipating,
                         bool wasOnboarded, std::vector<Notification>& notifications);
/// As `TryCreateEventStart`, and when that adds nothing, the same for the next window, as neither joined nor seen.
bool TryCreateEventStartOrNext(DateTime now, const std::string& notificationID, DateTime eventStart,
                               bool isParticipating, bool wasOnboarded, std::optional<DateTime> nextStart,
                               std::vector<Notification>& notifications);
/// A day before the end, while that is still ahead. The zero time is no end.
bool TryCreateEventEnding(DateTime now, const std::string& notificationID, DateTime eventEndTime,
                          std::vector<Notification>& notifications);

} // namespace pitfold::NotificationProcessorUtils
