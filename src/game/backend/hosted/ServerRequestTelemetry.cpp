/*
 * Turns the outcome of a finished backend call into an analytics event: the public functions pick
 * the event's name from the kind of call and its success, and a shared helper builds the
 * parameters and sends them.
 */
#include "game/backend/hosted/ServerRequestTelemetry.h"

#include "sdk/analytics/Analytics.h"

namespace pitfold::ServerRequestTelemetry {
namespace {

void TrackRequest(const char* eventName, const std::string& functionName, int index, int64_t executionTime,
                  const std::string& failReason) {
    Json parameters = Json::Object({{"name", functionName}, {"index", index}, {"execution_time", executionTime}});
    // Only the text decides here, not the success flag: an empty reason leaves the key out, so
    // readers of the event must expect `fail_reason` to be absent.
    if (!failReason.empty()) parameters.Set("fail_reason", failReason);
    Analytics::CustomEvent(eventName, std::move(parameters));
}

} // namespace

void TrackAzureRequest(bool success, const std::string& functionName, int index, int64_t executionTime,
                       const std::string& failReason) {
    TrackRequest(success ? "request_cloudscript_success" : "request_cloudscript_fail", functionName, index,
                 executionTime, failReason);
}

void TrackPlayFabAPIRequest(bool success, const std::string& functionName, int index, int64_t executionTime,
                            const std::string& failReason) {
    TrackRequest(success ? "request_playfab_api_success" : "request_playfab_api_fail", functionName, index,
                 executionTime, failReason);
}

} // namespace pitfold::ServerRequestTelemetry
