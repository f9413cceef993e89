#pragma once

#include "core/async/Task.h"
#include "game/backend/BackendSession.h"
#include "game/backend/SessionModels.h"

namespace pitfold {

class BackendService;
class ILogger;
class PlayerDeletionService;
class SessionTelemetry;
struct HttpResponseMessage;

/// How opening a backend session ended.
struct SessionInitResult {
    static SessionInitResult PlayerDeleted() { return {.IsPlayerDeleted = true}; }
    /// No session was tried, because the login had failed.
    static SessionInitResult NoLogin() { return {}; }

    bool IsSuccess = false;
    bool IsPlayerDeleted = false;
    int64_t SessionEpoch = 0;
    UserMetaState MetaState;
    /// The name of the HTTP status of a failure; empty when no answer came.
    std::string ErrorCode;
};

/// Opens the session with the game's backend. A newer session, such as another device's, ends it.
class SessionService final : public Service, public IBackendSession {
public:
    /// The one that was made last.
    static inline Ref<SessionService> Instance;

    SessionService(std::shared_ptr<BackendService> backendService,
                   std::shared_ptr<PlayerDeletionService> playerDeletionService,
                   std::shared_ptr<SessionTelemetry> sessionTelemetry);

    static LoginRequest CreateRequest(std::string userId);
    /// Failures come back as results.
    Task<pitfold::SessionInitResult> InitiateSession(LoginRequest request);
    void SetSessionInitResult(pitfold::SessionInitResult result) { SessionInitResult = std::move(result); }
    bool HasSession() const { return SessionInitResult && SessionInitResult->IsSuccess; }

    int64_t Epoch() const override;
    Task<> ValidateSession(std::shared_ptr<const HttpResponseMessage> response) override;
    static Task<> ThrowAfterDialogPrompt();

    /// Nothing until the session step has run.
    std::optional<pitfold::SessionInitResult> SessionInitResult;

private:
    bool SaysSessionIsInvalidated(const HttpResponseMessage& response) const;

    std::shared_ptr<BackendService> _backendService;
    std::shared_ptr<PlayerDeletionService> _playerDeletionService;
    std::shared_ptr<SessionTelemetry> _sessionTelemetry;
    std::shared_ptr<ILogger> _logger;
};

} // namespace pitfold
