#pragma once

#include "core/object/Event.h"
#include "core/text/Guid.h"
#include "core/time/DateTime.h"

namespace pitfold {

/// One request, as a development tool lists it.
struct BackendRequestEntry {
    Guid Id;
    DateTime Timestamp;
    std::string FunctionName;
    std::string Url;
    std::string HttpMethod;
    std::optional<std::string> RequestBody;
    std::optional<std::string> ResponseBody;
    std::optional<int> StatusCode;
    int64_t DurationMs = 0;
    bool IsSuccess = false;
    std::string ErrorMessage;
    /// The tool's own.
    bool IsExpanded = false;
    bool IsCompleted = false;
};

/// Carries an entry from a request's start to its end.
struct DebugRequestHolder {
    std::shared_ptr<BackendRequestEntry> Entry;
};

/// Announces backend requests to development tools. It does nothing outside the editor.
class BackendDebuggerBridge {
public:
    static inline Event<std::shared_ptr<BackendRequestEntry>> OnRequestStarted;
    static inline Event<std::shared_ptr<BackendRequestEntry>> OnRequestCompleted;

    static void RaiseRequestStarted(DebugRequestHolder& holder, const std::string& functionName, const std::string& url,
                                    const Json& requestBody, const std::string& httpMethod);
    static void RaiseRequestCompleted(const DebugRequestHolder& holder, std::optional<std::string> responseBody,
                                      std::optional<int> statusCode, int64_t durationMs, bool isSuccess,
                                      const std::string& errorMessage);
    /// Indented, with its secrets masked.
    static std::optional<std::string> FormatJson(const Json& obj);
};

} // namespace pitfold
