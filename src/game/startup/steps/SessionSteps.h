#pragma once

#include "game/startup/pipeline/IInitStep.h"
#include "game/startup/pipeline/InitAnalytics.h"
#include "game/startup/session/SessionInitAnalytics.h"

namespace pitfold {

class ILogger;
class ILoginService;
class SessionService;
class StateSyncService;

/// Opens the backend session. A first launch insists on one; any other goes on without.
class BackendSessionInitStep final : public IInitStep {
public:
    BackendSessionInitStep(std::shared_ptr<SessionService> sessionService, std::shared_ptr<ILoginService> loginService,
                           std::shared_ptr<IAnalyticsService> analyticsService)
        : _sessionService(std::move(sessionService)),
          _loginService(std::move(loginService)),
          _sessionInitAnalytics(std::move(analyticsService)) {}

    Task<> ExecuteAsync() override;

private:
    Task<bool> TryOpenSession(LoginRequest request);

    std::shared_ptr<SessionService> _sessionService;
    std::shared_ptr<ILoginService> _loginService;
    SessionInitAnalytics _sessionInitAnalytics;
};

/// Offers the update when another device of the player runs a newer version of the game.
class OutdatedSecondDeviceInitStep final : public IInitStep {
public:
    OutdatedSecondDeviceInitStep(std::shared_ptr<ILogger> logger, std::shared_ptr<SessionService> sessionService,
                                 std::shared_ptr<IAnalyticsService> analyticsService)
        : _logger(std::move(logger)),
          _sessionService(std::move(sessionService)),
          _initAnalytics(std::move(analyticsService)) {}

    Task<> ExecuteAsync() override;

private:
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<SessionService> _sessionService;
    InitAnalytics _initAnalytics;
};

/// Tells the hosted modules how a reload's login and sync ended.
class TriggerLoginEventsInitStep final : public IInitStep {
public:
    TriggerLoginEventsInitStep(std::shared_ptr<ILoginService> loginService, Ref<StateSyncService> stateSyncService)
        : _loginService(std::move(loginService)), _stateSyncService(stateSyncService) {}

    std::string Name() const override { return "Trigger Login Events"; }
    Task<> ExecuteAsync() override;

private:
    std::shared_ptr<ILoginService> _loginService;
    Ref<StateSyncService> _stateSyncService;
};

} // namespace pitfold
