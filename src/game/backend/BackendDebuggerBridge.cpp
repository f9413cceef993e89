/*
 * Turns a backend request into a shared entry that development tools follow through two events.
 * The start puts a new entry into the caller's holder and raises it; the completion finds that
 * entry through the same holder, fills in the outcome and raises it again, so listeners see one
 * object change.
 */
#include "game/backend/BackendDebuggerBridge.h"

#include "core/Environment.h"
#include "core/time/Clock.h"
#include "game/backend/MaskSecrets.h"

namespace pitfold {

void BackendDebuggerBridge::RaiseRequestStarted(DebugRequestHolder& holder, const std::string& functionName,
                                                const std::string& url, const Json& requestBody,
                                                const std::string& httpMethod) {
    if (!Environment::Current().IsEditor()) return;
    holder.Entry = std::make_shared<BackendRequestEntry>(BackendRequestEntry{
        .Id = Guid::NewGuid(),
        .Timestamp = Clock::Now(),
        .FunctionName = functionName,
        .Url = url,
        .HttpMethod = httpMethod,
        .RequestBody = FormatJson(requestBody),
    });
    OnRequestStarted.Raise(holder.Entry);
}

void BackendDebuggerBridge::RaiseRequestCompleted(const DebugRequestHolder& holder,
                                                  std::optional<std::string> responseBody,
                                                  std::optional<int> statusCode, int64_t durationMs, bool isSuccess,
                                                  const std::string& errorMessage) {
    // The start leaves the holder empty outside the editor, and this check is what makes the
    // completion do nothing there as well.
    if (!holder.Entry) return;
    BackendRequestEntry& entry = *holder.Entry;
    entry.ResponseBody = std::move(responseBody);
    entry.ErrorMessage = errorMessage;
    entry.StatusCode = statusCode;
    entry.DurationMs = durationMs;
    entry.IsSuccess = isSuccess;
    // Set before the event is raised, so that a listener finds the whole outcome in place.
    entry.IsCompleted = true;
    OnRequestCompleted.Raise(holder.Entry);
}

std::optional<std::string> BackendDebuggerBridge::FormatJson(const Json& obj) {
    // A null body stays absent rather than becoming the text of a JSON null.
    if (obj.IsNull()) return std::nullopt;
    return MaskSecrets(obj).Dump(true);
}

} // namespace pitfold
