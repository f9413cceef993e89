#pragma once

#include "platform/hosted/HostedModels.h"

namespace pitfold {

class IAuthProvider;

/// The error codes that the login system makes itself. All others are names of `HostedErrorCode`.
namespace ErrorTypes {
inline constexpr const char* ErrorRequestingAuthenticationCode = "ErrorRequestingAuthenticationCode";
inline constexpr const char* ErrorRequestingServerSignature = "ErrorRequestingServerSignature";
inline constexpr const char* NoAvailableAuthProviders = "NoAvailableAuthProviders";
inline constexpr const char* MixedLoginErrors = "MixedLoginErrors";
inline constexpr const char* NoConnectivityError = "NoConnectivityError";
inline constexpr const char* UnexpectedException = "UnexpectedException";
inline constexpr const char* InitRestartRequested = "InitRestartRequested";
} // namespace ErrorTypes

/// How a login ended.
struct LoginAttemptResult {
    /// The read-only player data that marks an account whose deletion was requested.
    static constexpr const char* DeletionRequestedAtKey = "DeletionRequestedAt";

    explicit LoginAttemptResult(HostedLoginResult result);
    explicit LoginAttemptResult(HostedError error);
    LoginAttemptResult(std::string errorCode, std::string errorMessage);

    bool FailedBecauseAccountIsNotFound() const;
    bool FailedBecauseConnectionIssues() const;
    bool IsAccountMarkedForDeletion() const;
    /// The credentials that the answer lists; all empty when it lists none.
    HostedAccountInfo Credentials() const;

    /// Both are silent after a success. The second is the login flow's, and its provider may be null.
    void LogErrorDetails(bool isCreatingUser) const;
    void LogErrorDetails(bool isCreatingUser, int attempt, const IAuthProvider* authProvider) const;

    bool IsSuccess = false;
    HostedError Error;
    /// Empty after a failure, as `ErrorCode` is after a success.
    HostedLoginResult Result;
    std::string ErrorCode;
};

/// How linking a platform account ended.
struct LinkAttemptResult {
    LinkAttemptResult() = default;
    explicit LinkAttemptResult(const HostedError& error);
    LinkAttemptResult(std::string errorCode, std::string errorMessage);

    void LogErrorDetails(const IAuthProvider& provider) const;

    bool IsSuccess = true;
    std::string ErrorCode;
    std::string ErrorMessage;
};

} // namespace pitfold
