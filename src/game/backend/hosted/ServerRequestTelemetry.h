#pragma once

#include <cstdint>
#include <string>

/// One analytics event for each call that the queue finishes. Times are in milliseconds.
namespace pitfold::ServerRequestTelemetry {

void TrackAzureRequest(bool success, const std::string& functionName, int index, int64_t executionTime,
                       const std::string& failReason);
void TrackPlayFabAPIRequest(bool success, const std::string& functionName, int index, int64_t executionTime,
                            const std::string& failReason);

} // namespace pitfold::ServerRequestTelemetry
