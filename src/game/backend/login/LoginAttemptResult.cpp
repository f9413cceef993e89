/*
 * Describes how a login or an attempt to link an account ended, sorts failures by cause and logs
 * them at a fitting level. The constructor chosen decides the outcome: a login result means
 * success, while an error or a pair of code and message means failure. The logging methods use the
 * cause checks to tell connection trouble and a missing account from other errors.
 */
#include "game/backend/login/LoginAttemptResult.h"

#include "core/Log.h"
#include "game/backend/login/IAuthProvider.h"
#include "game/backend/login/LoginSystemLogger.h"

namespace pitfold {
namespace {

constexpr const char* AccountNotFoundMessage =
    "Login failed because the account wasn't found, the user might be playing for the first time.";

} // namespace

LoginAttemptResult::LoginAttemptResult(HostedLoginResult result) : IsSuccess(true), Result(std::move(result)) {}

// `ErrorCode` is taken from the member `Error`, because the parameter has been moved from by then.
// This relies on `Error` being declared before `ErrorCode` in the struct.
LoginAttemptResult::LoginAttemptResult(HostedError error) : Error(std::move(error)), ErrorCode(EnumName(Error.Error)) {}

// Only the message enters `Error`; its hosted code keeps the default. The checks below look at
// that hosted code, so a failure made here is told apart by `ErrorCode`.
LoginAttemptResult::LoginAttemptResult(std::string errorCode, std::string errorMessage)
    : Error{.ErrorMessage = std::move(errorMessage)}, ErrorCode(std::move(errorCode)) {}

bool LoginAttemptResult::FailedBecauseAccountIsNotFound() const {
    return Error.Error == HostedErrorCode::AccountNotFound;
}

bool LoginAttemptResult::FailedBecauseConnectionIssues() const {
    return Error.Error == HostedErrorCode::ConnectionError || Error.Error == HostedErrorCode::ServiceUnavailable;
}

// Needs a successful login whose answer includes the read-only data. A stored value that does not
// parse as a date counts as not marked, and each call that finds a mark logs a warning.
bool LoginAttemptResult::IsAccountMarkedForDeletion() const {
    if (!IsSuccess || !Result.InfoResultPayload) return false;
    const auto& data = Result.InfoResultPayload->UserReadOnlyData;
    if (!data || !data->contains(DeletionRequestedAtKey)) return false;

    const std::optional<DateTime> requestedAt = DateTime::TryParse(data->at(DeletionRequestedAtKey));
    if (requestedAt)
        LoginSystemLogger::LogWarning("Account is marked for deletion. Requested at: " + requestedAt->ToString("o"));
    return requestedAt.has_value();
}

HostedAccountInfo LoginAttemptResult::Credentials() const {
    return Result.InfoResultPayload ? Result.InfoResultPayload->AccountInfo.value_or(HostedAccountInfo{})
                                    : HostedAccountInfo{};
}

void LoginAttemptResult::LogErrorDetails(bool isCreatingUser) const {
    if (IsSuccess) return;
    if (FailedBecauseConnectionIssues())
        Log::Warning("Login failed, probably the devices doesn't have internet access: {}",
                     Error.GenerateErrorReport());
    else if (FailedBecauseAccountIsNotFound() && !isCreatingUser)
        // A first start looks for an account before it makes one. For a player who has a save here, the step that
        // makes the account again warns of it.
        Log::Info(AccountNotFoundMessage);
    else
        Log::Error("Login failed: {} :: {}", ErrorCode, Error.GenerateErrorReport());
}

void LoginAttemptResult::LogErrorDetails(bool isCreatingUser, int attempt, const IAuthProvider* authProvider) const {
    // Being offline, as the login system itself reports it, is not logged at all. `ErrorCode` is a
    // `std::string`, so this compares the text and not the pointers.
    if (IsSuccess || ErrorCode == ErrorTypes::NoConnectivityError) return;
    // A null provider on the second attempt gives, for example, "AuthProvider: UnknownProvider,
    // Attempt: 2 Error: AccountNotFound".
    const std::string summary =
        fmt::format("AuthProvider: {}, Attempt: {} Error: {}", authProvider ? authProvider->Name() : "UnknownProvider",
                    attempt, ErrorCode);
    const std::string details = summary + " Details: " + Error.GenerateErrorReport();
    if (FailedBecauseConnectionIssues())
        LoginSystemLogger::LogWarning("Login failed, probably the device doesn't have internet access. " + details);
    else if (FailedBecauseAccountIsNotFound() && !isCreatingUser)
        LoginSystemLogger::LogInfo(fmt::format("{} {}", AccountNotFoundMessage, summary));
    else
        LoginSystemLogger::LogError("Login failed. " + details);
}

// Delegates to the constructor below, which marks the failure; a default-constructed result counts
// as a success.
LinkAttemptResult::LinkAttemptResult(const HostedError& error)
    : LinkAttemptResult(EnumName(error.Error), error.ErrorMessage) {}

LinkAttemptResult::LinkAttemptResult(std::string errorCode, std::string errorMessage)
    : IsSuccess(false), ErrorCode(std::move(errorCode)), ErrorMessage(std::move(errorMessage)) {}

void LinkAttemptResult::LogErrorDetails(const IAuthProvider& provider) const {
    if (IsSuccess) return;
    const std::string line = fmt::format(" Linking with provider {} failed. Error Code: {}, Error Message: {}",
                                         provider.Name(), ErrorCode, ErrorMessage);
    // A failed request for the server signature is only a warning; other link failures are errors.
    if (ErrorCode == ErrorTypes::ErrorRequestingServerSignature)
        LoginSystemLogger::LogWarning(line);
    else
        LoginSystemLogger::LogError(line);
}

} // namespace pitfold
