#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"
#include "sdk/http/HttpRequestExecutionException.h"

namespace pitfold {

struct CompletedRequestInfo {
    std::string RequestPath;
    std::string UserId;
    TimeSpan Duration;
    /// Nothing on success.
    std::optional<std::string> Error;
};

class LiveOpsRequestException : public std::runtime_error {
public:
    explicit LiveOpsRequestException(const std::string& message,
                                     std::optional<HttpRequestExecutionException> inner = {})
        : std::runtime_error(message), Inner(std::move(inner)) {}

    bool HttpRequestTimeout() const { return Inner && Inner->Cause == HttpRequestFailureCause::Timeout; }

    std::optional<HttpRequestExecutionException> Inner;
};

/// Posts configuration requests to the A/B service.
class LiveOpsClient : public Object {
public:
    static constexpr const char* ConfigRequestPath = "/api/v2/config";

    /// The service's whole answer. Fails with `LiveOpsRequestException`.
    Task<Json> GetConfig(Json payload);

    /// Once for each `GetConfig`, after its last attempt.
    Event<CompletedRequestInfo> RequestCompleted;
};

} // namespace pitfold
