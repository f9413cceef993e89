/*
 * Declares a thin sender of start-up events that shares ownership of the analytics service.
 */
#pragma once

#include <memory>
#include <string>

namespace pitfold {

class IAnalyticsService;

/// The events of start-up that belong to no service.
class InitAnalytics {
public:
    explicit InitAnalytics(std::shared_ptr<IAnalyticsService> analyticsService)
        : _analyticsService(std::move(analyticsService)) {}

    // Versions are passed as text and sent unchanged; no comparison is made here, so the caller
    // decides what counts as outdated.
    void OutdatedSecondDeviceDetected(const std::string& currentAppVersion,
                                      const std::string& highestOtherDeviceVersion, const std::string& remoteDeviceId);
    void PlayerDeleted(const std::string& deletedPlayerId);

private:
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

} // namespace pitfold
