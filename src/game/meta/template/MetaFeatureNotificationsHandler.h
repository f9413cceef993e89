#pragma once

#include "core/time/DateTime.h"

namespace pitfold {

class MetaFeatureModel;
struct Notification;

/// Proposes a feature's local notifications when the player leaves the game. A feature derives from it and uses the
/// shared start and ending rules (`NotificationProcessorUtils`).
class MetaFeatureNotificationsHandler {
public:
    explicit MetaFeatureNotificationsHandler(std::shared_ptr<MetaFeatureModel> model) : Model(std::move(model)) {}
    virtual ~MetaFeatureNotificationsHandler() = default;

    /// `isParticipating`: whether the player has joined the current cycle.
    virtual std::vector<Notification> ScheduleNotifications(DateTime nowUtc, bool isParticipating) = 0;

protected:
    std::shared_ptr<MetaFeatureModel> Model;
};

} // namespace pitfold
