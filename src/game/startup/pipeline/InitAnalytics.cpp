/*
 * Builds the start-up events that tell of an outdated second device and of a deleted account, and
 * hands them to the analytics service. Each method sends one event at once and keeps nothing.
 */
#include "game/startup/pipeline/InitAnalytics.h"

#include "game/telemetry/IAnalyticsService.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

// These strings are the event and property names as sent, so editing one changes the data and not
// just the code.
constexpr const char* EventOutdatedSecondDeviceDetected = "outdated_second_device_detected";
constexpr const char* EventAccountDeletionHandled = "account_deletion_handled";
constexpr const char* KeyCurrentAppVersion = "current_app_version";
constexpr const char* KeyHighestOtherDeviceVersion = "highest_other_device_version";
constexpr const char* KeyRemoteDeviceId = "remote_device_id";
// A property name like the Key constants above; the identifier itself is read when the event is
// built.
constexpr const char* LocalDeviceId = "local_device_id";
constexpr const char* KeyDeletedPlayerId = "deleted_player_id";

} // namespace

// The caller supplies the other device's id, while this device's id is added here, so the event
// holds both.
void InitAnalytics::OutdatedSecondDeviceDetected(const std::string& currentAppVersion,
                                                 const std::string& highestOtherDeviceVersion,
                                                 const std::string& remoteDeviceId) {
    _analyticsService->TrackCustomEvent(EventOutdatedSecondDeviceDetected,
                                        Json::Object({{KeyCurrentAppVersion, currentAppVersion},
                                                      {KeyHighestOtherDeviceVersion, highestOtherDeviceVersion},
                                                      {KeyRemoteDeviceId, remoteDeviceId},
                                                      {LocalDeviceId, ApplicationInfo::DeviceUniqueIdentifier()}}));
}

void InitAnalytics::PlayerDeleted(const std::string& deletedPlayerId) {
    _analyticsService->TrackCustomEvent(EventAccountDeletionHandled,
                                        Json::Object({{KeyDeletedPlayerId, deletedPlayerId}}));
}

} // namespace pitfold
