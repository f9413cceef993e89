/*
 * Builds the login flow's analytics events and sends them through the shared analytics service.
 * Each public method pairs an event name with its own parameters and passes them to Track, which
 * adds the trace id and forwards the event. The trace id is read from LoginSystemLogger when an
 * event is sent, not when this object is made.
 */
#include "game/startup/login/LoginAnalytics.h"

#include "game/backend/login/LoginSystemLogger.h"
#include "game/telemetry/IAnalyticsService.h"

namespace pitfold {
namespace {

// The provider events come in pairs, an attempt and a result. An attempt can stand without a
// result, because an unavailable or signed-out provider is skipped after the attempt was reported.
constexpr const char* EventLoginFlowStarted = "login_flow_started";
constexpr const char* EventLoginFlowCompleted = "login_flow_completed";
constexpr const char* EventAuthProviderLoginAttempt = "auth_provider_login_attempt";
constexpr const char* EventAuthProviderLoginResult = "auth_provider_login_result";
constexpr const char* EventAuthProviderSoftLinkAttempt = "auth_provider_soft_link_attempt";
constexpr const char* EventAuthProviderSoftLinkResult = "auth_provider_soft_link_result";
// Parameter names are shared between events, so changing one here changes it in each event that
// uses it.
constexpr const char* KeyTraceId = "trace_id";
constexpr const char* KeyErrorCode = "error_code";
constexpr const char* KeyResultNewlyCreated = "new_account_created";
constexpr const char* KeyIsFirstSession = "is_first_session";
constexpr const char* KeyIsAlreadyLinked = "is_already_linked";
constexpr const char* KeyIsFirstLoginCompleted = "is_first_login_completed";
constexpr const char* KeyAttempts = "attempts";
constexpr const char* KeyIsSuccess = "success";
constexpr const char* KeyAuthProvider = "auth_provider_name";
constexpr const char* KeyIsAvailable = "is_available";
constexpr const char* KeyIsAuthenticated = "is_authenticated";

// An event sent before a trace id was set still carries the key, with the placeholder as its
// value.
std::string GetTraceId() {
    return LoginSystemLogger::TraceId.empty() ? "NoTraceId" : LoginSystemLogger::TraceId;
}

// The key is present even when there is no error, which keeps an event's set of keys the same for
// success and failure. Only the emptiness of the code counts: a code passed along with a success
// would be sent too.
JsonMember ErrorCode(const std::string& code) {
    return {KeyErrorCode, code.empty() ? Json() : Json(code)};
}

} // namespace

void LoginAnalytics::LoginFlowStarted(bool isFirstLoginCompleted, int attempts) {
    Track(EventLoginFlowStarted, {{KeyIsFirstLoginCompleted, isFirstLoginCompleted}, {KeyAttempts, attempts}});
}

void LoginAnalytics::LoginFlowCompleted(bool isSuccess, bool isFirstLoginCompleted, const std::string& errorCode,
                                        bool resultNewlyCreated, int attempts) {
    Track(EventLoginFlowCompleted, {{KeyIsSuccess, isSuccess},
                                    {KeyIsFirstLoginCompleted, isFirstLoginCompleted},
                                    ErrorCode(errorCode),
                                    {KeyResultNewlyCreated, resultNewlyCreated},
                                    {KeyAttempts, attempts}});
}

// The flags describe the provider before any sign-in prompt, since AuthProviderLoginService
// reports the attempt first and prompts afterwards.
void LoginAnalytics::AuthProviderLoginAttempt(const std::string& authProviderName, bool isAvailable,
                                              bool isAuthenticated, bool isFirstSession) {
    Track(EventAuthProviderLoginAttempt, {{KeyAuthProvider, authProviderName},
                                          {KeyIsAvailable, isAvailable},
                                          {KeyIsAuthenticated, isAuthenticated},
                                          {KeyIsFirstSession, isFirstSession}});
}

void LoginAnalytics::AuthProviderLoginResult(const std::string& authProviderName, bool isSuccess,
                                             const std::string& errorCode) {
    Track(EventAuthProviderLoginResult,
          {{KeyAuthProvider, authProviderName}, {KeyIsSuccess, isSuccess}, ErrorCode(errorCode)});
}

// Has the same shape as the login attempt, but tells whether the account already knows the
// provider instead of whether this is the first session.
void LoginAnalytics::AuthProviderSoftLinkAttempt(const std::string& authProviderName, bool isAvailable,
                                                 bool isAuthenticated, bool isAlreadyLinked) {
    Track(EventAuthProviderSoftLinkAttempt, {{KeyAuthProvider, authProviderName},
                                             {KeyIsAvailable, isAvailable},
                                             {KeyIsAuthenticated, isAuthenticated},
                                             {KeyIsAlreadyLinked, isAlreadyLinked}});
}

void LoginAnalytics::AuthProviderSoftLinkResult(const std::string& authProviderName, bool success,
                                                const std::string& errorCode) {
    Track(EventAuthProviderSoftLinkResult,
          {{KeyAuthProvider, authProviderName}, {KeyIsSuccess, success}, ErrorCode(errorCode)});
}

// The list's elements live only until the calling statement ends, so they are copied into the Json
// object here and the list itself must not be kept.
void LoginAnalytics::Track(const char* eventName, std::initializer_list<JsonMember> parameters) {
    Json all = Json::Object({{KeyTraceId, GetTraceId()}});
    // None of the parameter lists above uses the trace id's key, so the merge has no duplicate to
    // settle. A new parameter should keep clear of that name.
    all.Merge(Json::Object(parameters));
    _analytics->TrackCustomEvent(eventName, std::move(all));
}

} // namespace pitfold
