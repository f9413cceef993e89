#include "game/startup/session/SessionTelemetry.h"

#include "game/backend/SessionModels.h"

namespace pitfold {

void SessionTelemetry::RecordInitiateSessionResult(bool isPlayerDeleted, const LoginResponse& response) {
    // Whatever the summary leaves out, this device is one.
    const int deviceCount = std::max(1, int(response.UserMetaState.Devices.size()));
    _initiateSessionResultRecorder.Record(
        {isPlayerDeleted ? MakeLabel("player_deleted", "True") : nullptr, MakeLabel("device_count", deviceCount)});
}

} // namespace pitfold
