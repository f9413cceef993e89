/*
 * Turns login outcomes into labelled records on the gauges that the class holds. The helpers at
 * the top build the labels, so that success, failure reason and first session are written alike
 * wherever they occur.
 */
#include "game/startup/login/LoginTelemetry.h"

#include "core/text/Text.h"
#include "game/backend/login/IAuthProvider.h"

namespace pitfold {
namespace {

using Label = std::shared_ptr<IMetricLabel>;

Label ResultLabel(const LoginAttemptResult& result) {
    return MakeLabel("result", result.IsSuccess ? "success" : "failed");
}

// Gives null instead of a label after a success, so a failure reason is never attached to a
// successful login.
Label FailureLabel(const char* name, const LoginAttemptResult& result) {
    return result.IsSuccess ? nullptr : MakeLabel(name, result.ErrorCode);
}

Label FirstSessionLabel(bool isFirstSession) {
    return MakeLabel("is_first_session", Text::ToString(isFirstSession));
}

} // namespace

// Has no result label: a success shows by its lack of a failure reason. One flow can record this
// twice, first with creating_user false for the login and then with true for the creation.
void LoginTelemetry::RecordUserLoggedIn(const LoginAttemptResult& loginAttemptResult, bool isCreatingUser) {
    _loginUserRecorder.Record(
        {MakeLabel("creating_user", Text::ToString(isCreatingUser)), FailureLabel("fail.reason", loginAttemptResult)});
}

void LoginTelemetry::RecordLoginFlowCompleted(const LoginAttemptResult& loginAttemptResult) {
    _loginFlowCompletedRecorder.Record({ResultLabel(loginAttemptResult)});
}

// Recorded once for each provider tried, after its retries have ended, not once for each call.
void LoginTelemetry::RecordAuthProviderLoginCompleted(const LoginAttemptResult& loginAttemptResult,
                                                      const IAuthProvider& authProvider) {
    _authProviderLoginCompletedRecorder.Record({MakeLabel("provider", authProvider.Name()),
                                                ResultLabel(loginAttemptResult),
                                                FailureLabel("reason", loginAttemptResult)});
}

void LoginTelemetry::RecordProviderNotAuthenticated(const IAuthProvider& authProvider, bool isFirstSession) {
    _providerNotAuthenticatedRecorder.Record(
        {MakeLabel("provider", authProvider.Name()), FirstSessionLabel(isFirstSession)});
}

void LoginTelemetry::RecordUserOfflineBeforeLogin(bool isFirstSession) {
    _userOfflineBeforeLoginRecorder.Record({FirstSessionLabel(isFirstSession)});
}

} // namespace pitfold
