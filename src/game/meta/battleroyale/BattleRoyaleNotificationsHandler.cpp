/*
 * Picks the window whose start is to be announced, the current one first and otherwise the next,
 * and leaves the timing and conditions to the shared notification helper.
 */
#include "game/meta/battleroyale/BattleRoyaleNotificationsHandler.h"

#include "game/meta/battleroyale/BattleRoyaleModel.h"
#include "game/notifications/PfdNotificationIDs.h"
#include "game/notifications/processors/NotificationProcessorUtils.h"

namespace pitfold {

std::vector<Notification> BattleRoyaleNotificationsHandler::ScheduleNotifications(DateTime nowUtc,
                                                                                  bool isParticipating) const {
    std::vector<Notification> notifications;
    // Nothing is announced while the event is unavailable, not even the next window.
    if (!_model.IsAvailable()) return notifications;
    const bool wasOnboarded = _state.LastEnrollPopupOpenedTime != DateTime();
    // The second attempt runs only if the first made no notification. It passes false for both
    // flags, because taking part and having seen the popup say nothing about a window still to
    // come.
    if (!NotificationProcessorUtils::TryCreateEventStart(nowUtc, PfdNotificationIDs::BattleRoyaleStart,
                                                         _model.StartDate, isParticipating, wasOnboarded,
                                                         notifications))
        NotificationProcessorUtils::TryCreateEventStart(nowUtc, PfdNotificationIDs::BattleRoyaleStart,
                                                        _model.NextStartDate, false, false, notifications);
    return notifications;
}

} // namespace pitfold
