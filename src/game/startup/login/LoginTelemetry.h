/*
 * Declares the recorder of the login flow's metrics, with one gauge for each recording method.
 */
#pragma once

#include "game/startup/EventGauge.h"

namespace pitfold {

// These types are only taken by reference, so the header does not need their definitions.
class IAuthProvider;
struct LoginAttemptResult;

/// The login flow's metrics.
class LoginTelemetry {
public:
    void RecordUserLoggedIn(const LoginAttemptResult& loginAttemptResult, bool isCreatingUser);
    void RecordLoginFlowCompleted(const LoginAttemptResult& loginAttemptResult);
    void RecordAuthProviderLoginCompleted(const LoginAttemptResult& loginAttemptResult,
                                          const IAuthProvider& authProvider);
    void RecordProviderNotAuthenticated(const IAuthProvider& authProvider, bool isFirstSession);
    void RecordUserOfflineBeforeLogin(bool isFirstSession);

private:
    // The gauges are held by value and reused for each record, whereas LoginService makes a
    // temporary one for each event.
    EventGauge _loginUserRecorder{"pfd.login.flow"};
    EventGauge _loginFlowCompletedRecorder{"pfd.login.flow.completed"};
    EventGauge _authProviderLoginCompletedRecorder{"pfd.login.provider.completed"};
    EventGauge _providerNotAuthenticatedRecorder{"pfd.login.provider.not_authenticated"};
    EventGauge _userOfflineBeforeLoginRecorder{"pfd.login.flow.user_offline_before_login"};
};

} // namespace pitfold
