#pragma once

#include "game/backend/SessionModels.h"
#include "game/telemetry/StateConflictAnalytics.h"
#include "game/startup/pipeline/IInitStep.h"

namespace pitfold {

class AccountChangeService;
class ILogger;
class SessionService;
class SessionTelemetry;
class StateSyncService;

/// The sync at start-up. When another device has newer progress and this one has progress of its own that the services
/// lack, the player chooses which to keep; with none here, the newer progress comes down unasked.
class StatesSyncInitStep final : public IInitStep {
public:
    StatesSyncInitStep(std::shared_ptr<StateSyncService> stateSyncService,
                       std::shared_ptr<SessionService> sessionService,
                       std::shared_ptr<IAnalyticsService> analyticsService,
                       std::shared_ptr<SessionTelemetry> sessionTelemetry,
                       std::shared_ptr<AccountChangeService> accountChangeService, std::shared_ptr<ILogger> logger);

    Task<> ExecuteAsync() override;
    Task<StateConflictResolutionPolicy> GetResolutionPolicy();

private:
    Task<> Synchronize();
    StateConflictResolutionPolicy GetResolutionPolicyForAccountChange(bool choseRemote) const;
    /// Whether this device holds nothing that the services lack: it then catches up with another device's newer
    /// progress, as an ordinary exchange does, and nothing is asked.
    bool HasNothingToLose() const;
    /// The other device that is furthest ahead of this one, if any is.
    std::optional<UserMetaState::DeviceInfo> FindConflictingDevice(const UserMetaState& metaState) const;
    Task<StateConflictResolutionPolicy> GetResolutionForStateConflict(UserMetaState metaState,
                                                                      UserMetaState::DeviceInfo lastUsedDevice);

    std::shared_ptr<StateSyncService> _stateSyncService;
    std::shared_ptr<SessionService> _sessionService;
    /// The start found nothing here that the services lack, and takes the newer progress unasked.
    bool _nothingNewHere = false;
    StateConflictAnalytics _stateConflictAnalytics;
    std::shared_ptr<SessionTelemetry> _sessionTelemetry;
    std::shared_ptr<AccountChangeService> _accountChangeService;
    std::shared_ptr<ILogger> _logger;
};

/// The sync after a level, whose upload goes on in the background. A conflict restarts the application, so that the
/// step above can ask the player.
class StateSyncReloadStep final : public IInitStep {
public:
    StateSyncReloadStep(std::shared_ptr<SessionService> sessionService,
                        std::shared_ptr<StateSyncService> stateSyncService,
                        std::shared_ptr<IAnalyticsService> analyticsService);

    Task<> ExecuteAsync() override;

private:
    std::shared_ptr<SessionService> _sessionService;
    std::shared_ptr<StateSyncService> _stateSyncService;
    StateConflictAnalytics _stateConflictAnalytics;
};

} // namespace pitfold
