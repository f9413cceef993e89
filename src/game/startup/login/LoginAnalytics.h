/*
 * Declares the sender of the login flow's analytics events, whose public methods all end in the
 * private Track. It shares ownership of the analytics service and keeps no state of its own
 * between events.
 */
#pragma once

#include "core/data/Json.h"

namespace pitfold {

// A forward declaration is enough, as the header only holds a shared pointer to the service.
class IAnalyticsService;

/// The login flow's events. An empty error code is sent as null.
class LoginAnalytics {
public:
    explicit LoginAnalytics(std::shared_ptr<IAnalyticsService> analyticsService)
        : _analytics(std::move(analyticsService)) {}

    void LoginFlowStarted(bool isFirstLoginCompleted, int attempts);
    void LoginFlowCompleted(bool isSuccess, bool isFirstLoginCompleted, const std::string& errorCode,
                            bool resultNewlyCreated, int attempts);
    void AuthProviderLoginAttempt(const std::string& authProviderName, bool isAvailable, bool isAuthenticated,
                                  bool isFirstSession);
    void AuthProviderLoginResult(const std::string& authProviderName, bool isSuccess, const std::string& errorCode);
    void AuthProviderSoftLinkAttempt(const std::string& authProviderName, bool isAvailable, bool isAuthenticated,
                                     bool isAlreadyLinked);
    void AuthProviderSoftLinkResult(const std::string& authProviderName, bool success, const std::string& errorCode);

private:
    void Track(const char* eventName, std::initializer_list<JsonMember> parameters);

    // Must not be null: Track uses it without a check.
    std::shared_ptr<IAnalyticsService> _analytics;
};

} // namespace pitfold
