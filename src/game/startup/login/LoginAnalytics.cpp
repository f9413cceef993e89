#include "game/startup/login/LoginAnalytics.h"

#include "game/startup/login/LoginSystemLogger.h"
#include "game/telemetry/IAnalyticsService.h"

namespace pitfold {
namespace {

constexpr const char* KeyIsFirstLoginCompleted = "is_first_login_completed";
constexpr const char* KeyAttempts = "attempts";
constexpr const char* KeyIsSuccess = "success";
constexpr const char* KeyAuthProvider = "auth_provider_name";
constexpr const char* KeyIsAvailable = "is_available";
constexpr const char* KeyIsAuthenticated = "is_authenticated";

std::string GetTraceId() { return LoginSystemLogger::TraceId.empty() ? "NoTraceId" : LoginSystemLogger::TraceId; }

JsonMember ErrorCode(const std::string& code) { return {"error_code", code.empty() ? Json() : Json(code)}; }

} // namespace

void LoginAnalytics::LoginFlowStarted(bool isFirstLoginCompleted, int attempts) {
    Track("login_flow_started", {{KeyIsFirstLoginCompleted, isFirstLoginCompleted}, {KeyAttempts, attempts}});
}

void LoginAnalytics::LoginFlowCompleted(bool isSuccess, bool isFirstLoginCompleted, const std::string& errorCode,
                                        bool resultNewlyCreated, int attempts) {
    Track("login_flow_completed", {{KeyIsSuccess, isSuccess},
                                   {KeyIsFirstLoginCompleted, isFirstLoginCompleted},
                                   ErrorCode(errorCode),
                                   {"new_account_created", resultNewlyCreated},
                                   {KeyAttempts, attempts}});
}

void LoginAnalytics::AuthProviderLoginAttempt(const std::string& authProviderName, bool isAvailable,
                                              bool isAuthenticated, bool isFirstSession) {
    Track("auth_provider_login_attempt", {{KeyAuthProvider, authProviderName},
                                          {KeyIsAvailable, isAvailable},
                                          {KeyIsAuthenticated, isAuthenticated},
                                          {"is_first_session", isFirstSession}});
}

void LoginAnalytics::AuthProviderLoginResult(const std::string& authProviderName, bool isSuccess,
                                             const std::string& errorCode) {
    Track("auth_provider_login_result",
          {{KeyAuthProvider, authProviderName}, {KeyIsSuccess, isSuccess}, ErrorCode(errorCode)});
}

void LoginAnalytics::AuthProviderSoftLinkAttempt(const std::string& authProviderName, bool isAvailable,
                                                 bool isAuthenticated, bool isAlreadyLinked) {
    Track("auth_provider_soft_link_attempt", {{KeyAuthProvider, authProviderName},
                                              {KeyIsAvailable, isAvailable},
                                              {KeyIsAuthenticated, isAuthenticated},
                                              {"is_already_linked", isAlreadyLinked}});
}

void LoginAnalytics::AuthProviderSoftLinkResult(const std::string& authProviderName, bool success,
                                                const std::string& errorCode) {
    Track("auth_provider_soft_link_result",
          {{KeyAuthProvider, authProviderName}, {KeyIsSuccess, success}, ErrorCode(errorCode)});
}

void LoginAnalytics::Track(const char* eventName, std::initializer_list<JsonMember> parameters) {
    Json all = Json::Object({{"trace_id", GetTraceId()}});
    all.Merge(Json::Object(parameters));
    _analytics->TrackCustomEvent(eventName, std::move(all));
}

} // namespace pitfold
