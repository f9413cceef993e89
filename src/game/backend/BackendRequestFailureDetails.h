#pragma once

#include "core/data/Enum.h"

#include <string_view>

namespace pitfold {

enum class BackendRequestFailureCause {
    NotLoggedIn,
    /// The game began to close before the call went.
    Closing,
    ConnectionError,
    Timeout,
    RequestBodyTimeout,
    PlayFabError,
    Other
};
ENUM_NAMES(BackendRequestFailureCause, NotLoggedIn, Closing, ConnectionError, Timeout, RequestBodyTimeout, PlayFabError,
           Other)

/// Whether an answer of `status` whose body is `content` says that the services did not do what was asked, so that
/// whatever the device marked as going up with the request goes back to unsent: a 4xx, or a 5xx in the services' own
/// form of a failure, which they give only once the request is undone. A 2xx was taken whatever its body. A 5xx of
/// any other form may come from something on the way after the services took the request, and like no answer at all
/// it leaves the marks as they are: what it carried is lost on another device's progress rather than paid twice.
bool IsRefusal(int status, std::string_view content);

/// Why a cloud-function call failed.
struct BackendRequestFailureDetails {
    static const BackendRequestFailureDetails NotLoggedIn;
    static const BackendRequestFailureDetails Closing;

    BackendRequestFailureDetails(BackendRequestFailureCause cause, int status);
    BackendRequestFailureDetails(BackendRequestFailureCause cause, std::string errorMessage);
    explicit BackendRequestFailureDetails(int status);

    bool IsConnectivity() const;
    /// Whether the request never left the device, so that the services cannot have taken any of it.
    bool NeverSent() const;
    std::string FormatMessage(std::string_view module, std::string_view action) const;
    std::string ToString() const;
    /// A warning when the player is merely offline, and otherwise an error.
    void Log(std::string_view module, std::string_view action) const;

    BackendRequestFailureCause FailureCause;
    /// 0 when there was no answer.
    int HttpStatusCode = 0;
    std::string ErrorMessage;
    /// The services answered that they did not do it (`IsRefusal`).
    bool Refused = false;
};

} // namespace pitfold
