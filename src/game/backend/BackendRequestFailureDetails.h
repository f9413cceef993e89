#pragma once

#include "core/data/Enum.h"

namespace pitfold {

enum class BackendRequestFailureCause {
    NotLoggedIn,
    ConnectionError,
    Timeout,
    RequestBodyTimeout,
    PlayFabError,
    Other
};
ENUM_NAMES(BackendRequestFailureCause, NotLoggedIn, ConnectionError, Timeout, RequestBodyTimeout, PlayFabError, Other)

/// Why a cloud-function call failed.
struct BackendRequestFailureDetails {
    static const BackendRequestFailureDetails NotLoggedIn;

    BackendRequestFailureDetails(BackendRequestFailureCause cause, int status);
    BackendRequestFailureDetails(BackendRequestFailureCause cause, std::string errorMessage);
    explicit BackendRequestFailureDetails(int status);

    bool IsConnectivity() const;
    std::string FormatMessage(std::string_view module, std::string_view action) const;
    std::string ToString() const;
    /// A warning when the player is merely offline, and otherwise an error.
    void Log(std::string_view module, std::string_view action) const;

    BackendRequestFailureCause FailureCause;
    /// 0 when there was no answer.
    int HttpStatusCode = 0;
    std::string ErrorMessage;
};

} // namespace pitfold
