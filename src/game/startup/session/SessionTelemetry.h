/*
 * Declares two gauges, one for the outcome of opening a session and one for sessions found invalid
 * later.
 */
#pragma once

#include "game/startup/EventGauge.h"

namespace pitfold {

struct LoginResponse;

/// The metrics of the backend session.
class SessionTelemetry {
public:
    void RecordInitiateSessionResult(bool isPlayerDeleted, const LoginResponse& response);
    // Records no labels, unlike the result gauge above.
    void RecordSessionInvalidatedDuringStateSync() { _sessionInvalidRecorder.Record(); }

private:
    EventGauge _initiateSessionResultRecorder{"pfd.session.result"};
    EventGauge _sessionInvalidRecorder{"pfd.session.invalid"};
};

} // namespace pitfold
