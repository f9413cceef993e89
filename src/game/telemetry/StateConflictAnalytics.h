#pragma once

#include "game/backend/sync/StateModels.h"

namespace pitfold {

class IAnalyticsService;
struct AccountInfo;

/// Reports the course of a conflict between devices, as events that share one trace id.
class StateConflictAnalytics {
public:
    explicit StateConflictAnalytics(std::shared_ptr<IAnalyticsService> analyticsService);

    void ConflictDetectedDuringInit();
    void ConflictDetectedDuringReload();
    void ConflictPromptShown(const AccountInfo& localAccount, const std::string& localDeviceId,
                             const AccountInfo& remoteAccount, const std::string& remoteDeviceId);
    void ConflictResolutionSelected(StateConflictResolutionPolicy policy);
    /// Closes the trace.
    void StateSyncResult(bool success);

private:
    void ConflictDetected(const char* context);
    void Track(const char* event, const Json& parameters);

    /// Outlasts the restart that a conflict at reload causes.
    static inline std::string _traceId;
    std::shared_ptr<IAnalyticsService> _analyticsService;
};

} // namespace pitfold
