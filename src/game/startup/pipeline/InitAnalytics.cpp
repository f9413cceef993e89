#include "game/startup/pipeline/InitAnalytics.h"

#include "game/telemetry/IAnalyticsService.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {

void InitAnalytics::OutdatedSecondDeviceDetected(const std::string& currentAppVersion,
                                                 const std::string& highestOtherDeviceVersion,
                                                 const std::string& remoteDeviceId) {
    _analyticsService->TrackCustomEvent("outdated_second_device_detected",
                                        Json::Object({{"current_app_version", currentAppVersion},
                                                      {"highest_other_device_version", highestOtherDeviceVersion},
                                                      {"remote_device_id", remoteDeviceId},
                                                      {"local_device_id", ApplicationInfo::DeviceUniqueIdentifier()}}));
}

void InitAnalytics::PlayerDeleted(const std::string& deletedPlayerId) {
    _analyticsService->TrackCustomEvent("account_deletion_handled",
                                        Json::Object({{"deleted_player_id", deletedPlayerId}}));
}

} // namespace pitfold
