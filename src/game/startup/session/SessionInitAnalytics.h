/*
 * Gives each outcome of the session step its own method, so that callers cannot misspell a result
 * name. All of them pass through one private sender, whose defaults fill in what an outcome lacks.
 */
#pragma once

#include "game/backend/SessionModels.h"

namespace pitfold {

class IAnalyticsService;

/// Reports how the session step ended.
class SessionInitAnalytics {
public:
    using Devices = std::vector<UserMetaState::DeviceInfo>;

    explicit SessionInitAnalytics(std::shared_ptr<IAnalyticsService> analyticsService)
        : _analyticsService(std::move(analyticsService)) {}

    // The only outcome that carries devices.
    void SessionValidationResultSuccess(const Devices& userDevices) {
        TrackSessionResultEvent("success", {}, userDevices);
    }
    void SessionValidationResultSkipped() { TrackSessionResultEvent("skipped"); }
    void SessionValidationResultPlayerOffline() { TrackSessionResultEvent("player_offline"); }
    void SessionValidationResultPlayerDeleted() { TrackSessionResultEvent("player_deleted"); }
    // The only outcome that carries a status, which is passed as text.
    void SessionValidationResultFailed(const std::string& httpStatus) { TrackSessionResultEvent("failed", httpStatus); }

private:
    void TrackSessionResultEvent(const char* resultType, const std::optional<std::string>& httpStatus = {},
                                 const Devices& userDevices = {});

    std::shared_ptr<IAnalyticsService> _analyticsService;
};

} // namespace pitfold
