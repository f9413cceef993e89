/*
 * Builds the events of a save conflict and sends them all through Track, which adds the trace id.
 * A detection makes the id if there is none, the prompt and the choice reuse it, and the sync
 * result carries it a last time before it is cleared. The id is static, so a new instance in the
 * same process continues an open trace. An event sent with no detection before it has an empty id.
 */
#include "game/telemetry/StateConflictAnalytics.h"

#include "core/text/Guid.h"
#include "game/save/identity/AccountInfo.h"
#include "game/telemetry/IAnalyticsService.h"

namespace pitfold {

StateConflictAnalytics::StateConflictAnalytics(std::shared_ptr<IAnalyticsService> analyticsService)
    : _analyticsService(std::move(analyticsService)) {}

void StateConflictAnalytics::ConflictDetectedDuringInit() {
    ConflictDetected("init");
}

void StateConflictAnalytics::ConflictDetectedDuringReload() {
    ConflictDetected("reload");
}

void StateConflictAnalytics::ConflictPromptShown(const AccountInfo& localAccount, const std::string& localDeviceId,
                                                 const AccountInfo& remoteAccount, const std::string& remoteDeviceId) {
    Track("cross_device_conflict_prompt_shown", Json::Object({
                                                    {"local_device_id", localDeviceId},
                                                    {"remote_device_id", remoteDeviceId},
                                                    {"local_level", localAccount.Level},
                                                    {"remote_level", remoteAccount.Level},
                                                    {"local_coins", localAccount.Coins},
                                                    {"remote_coins", remoteAccount.Coins},
                                                }));
}

void StateConflictAnalytics::ConflictResolutionSelected(StateConflictResolutionPolicy policy) {
    // The choice is sent by its enumerator's name, so renaming an enumerator changes the reported
    // value.
    Track("cross_device_conflict_resolution_selected", Json::Object({{"choice", EnumName(policy)}}));
}

void StateConflictAnalytics::StateSyncResult(bool success) {
    Track("cross_device_sync_result", Json::Object({{"success", success}}));
    // Cleared only after the result is tracked, which still needs the id. The next detection then
    // starts a new trace.
    _traceId.clear();
}

void StateConflictAnalytics::ConflictDetected(const char* context) {
    // An open trace is kept: a conflict found at reload and again in the following init gives two
    // detections with the same id.
    if (_traceId.empty()) _traceId = Guid::NewGuid().ToString();
    Track("cross_device_conflict_detected", Json::Object({{"context", context}}));
}

void StateConflictAnalytics::Track(const char* event, const Json& parameters) {
    Json traced = Json::Object({{"trace_id", _traceId}});
    traced.Merge(parameters);
    // The service is checked here and not in the constructor, so a missing one shows up only at
    // the first event.
    Require(_analyticsService, "the analytics service")->TrackCustomEvent(event, traced);
}

} // namespace pitfold
