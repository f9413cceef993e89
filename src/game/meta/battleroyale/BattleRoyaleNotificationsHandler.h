#pragma once

#include "game/notifications/Notification.h"

namespace pitfold {

class BattleRoyaleModel;
class BattleRoyaleState;

/// Announces the next window, two hours after it opens, to a player who is neither in it nor has seen it.
class BattleRoyaleNotificationsHandler {
public:
    BattleRoyaleNotificationsHandler(const BattleRoyaleModel* model, const BattleRoyaleState* state)
        : _model(*model), _state(*state) {}

    std::vector<Notification> ScheduleNotifications(DateTime nowUtc, bool isParticipating) const;

private:
    const BattleRoyaleModel& _model;
    const BattleRoyaleState& _state;
};

} // namespace pitfold
