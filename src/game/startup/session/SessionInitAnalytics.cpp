/*
 * Sends one event for each outcome of the session step, with the result, the HTTP status and the
 * player's devices. The public methods in the header choose the result and all end in
 * TrackSessionResultEvent().
 */
#include "game/startup/session/SessionInitAnalytics.h"

#include "game/telemetry/IAnalyticsService.h"

namespace pitfold {
namespace {

constexpr const char* EventSessionValidationResult = "session_validation_result";
constexpr const char* KeyResult = "result";
constexpr const char* KeyHttpStatus = "http_status";
constexpr const char* KeyDevices = "devices";

// The list is sent as JSON text inside a single property, not as a nested array. An empty list is
// still serialized, so the property is there for results that carry no devices.
std::string SerializeDevices(const SessionInitAnalytics::Devices& devices) {
    Json list = Json::Array();
    for (const UserMetaState::DeviceInfo& device : devices)
        list.Add(Json::Object({{"device_id", device.DeviceId},
                               {"device_os", device.DeviceOs},
                               {"device_model", device.DeviceModel},
                               {"last_used", device.LastUsed.ToString("yyyy-MM-ddTHH:mm:ss.fffK")}}));
    return list.Dump();
}

} // namespace

void SessionInitAnalytics::TrackSessionResultEvent(const char* resultType, const std::optional<std::string>& httpStatus,
                                                   const Devices& userDevices) {
    _analyticsService->TrackCustomEvent(
        EventSessionValidationResult,
        Json::Object(
            {{KeyResult, resultType}, {KeyHttpStatus, httpStatus}, {KeyDevices, SerializeDevices(userDevices)}}));
}

} // namespace pitfold
