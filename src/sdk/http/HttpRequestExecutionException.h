#pragma once

#include "platform/http/HttpMessage.h"

namespace pitfold {

enum class HttpRequestFailureCause {
    Other,
    NonSuccessStatusCode,
    Timeout,
    UnsupportedResponsePayload,
    ConnectionError
};
ENUM_NAMES(HttpRequestFailureCause, Other, NonSuccessStatusCode, Timeout, UnsupportedResponsePayload, ConnectionError)

/// The one way in which a built request fails.
class HttpRequestExecutionException : public std::runtime_error {
public:
    HttpRequestExecutionException(const std::string& detail, HttpRequestFailureCause cause, int attemptsMade = 0,
                                  std::optional<pitfold::HttpResponseMessage> response = {},
                                  std::exception_ptr inner = nullptr)
        : std::runtime_error("Network request failed: " + detail),
          StatusCode(response ? response->StatusCode : 0),
          AttemptsMade(attemptsMade),
          Cause(cause),
          HttpResponseMessage(std::move(response)),
          Inner(std::move(inner)) {}

    /// The same request may well succeed later.
    bool IsNetworkFailure() const {
        return Cause == HttpRequestFailureCause::Timeout || Cause == HttpRequestFailureCause::ConnectionError;
    }

    /// 0 when no response came.
    int StatusCode;
    int AttemptsMade;
    HttpRequestFailureCause Cause;
    /// Set when the status was the trouble.
    std::optional<pitfold::HttpResponseMessage> HttpResponseMessage;
    std::exception_ptr Inner;
};

} // namespace pitfold
