/*
 * Runs start-up on a setting that is one process behind the remote value. InitConfig loads what an
 * earlier run wrote, and StoreForNextStart subscribes to the remote value and writes it out
 * without touching the copy in memory.
 */
#include "game/startup/CrossDeviceInitConfig.h"

#include "core/Log.h"
#include "core/data/Fields.h"
#include "game/config/tunables/DVR.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {
namespace {

constexpr const char* ConfigPath = "pipeline-config.json";

CrossDeviceInitConfig current;
bool configSetOnce = false;
bool isStoring = false;

void OnCrossDeviceConfigChanged(const std::string& content) {
    // It is tiny, and two writes in the background could land in either order.
    Log::Guarded(
        [&] { IFileSystem::Default()->WriteTextFile(ConfigPath, TargetDirectory::Persistent, content, true); });
}

} // namespace

Task<> CrossDeviceInitConfig::InitConfig() {
    // The flag goes up before the read, so a second call returns at once and a failed read is not
    // tried again.
    if (std::exchange(configSetOnce, true)) co_return;
    const auto text = co_await IFileSystem::Default()->TryReadTextFileAsync(ConfigPath, TargetDirectory::Persistent);
    if (!text || text->empty()) co_return;
    try {
        const Json json = Json::Parse(*text, ConfigPath);
        if (!json.IsNull()) current = FromJson<CrossDeviceInitConfig>(json);
    } catch (const JsonError& error) {
        Log::Exception(error);
    }
}

const CrossDeviceInitConfig& CrossDeviceInitConfig::Current() {
    return current;
}

void CrossDeviceInitConfig::StoreForNextStart() {
    // A restart of the application comes here again in the same process; the flag keeps it to one
    // subscription.
    if (!std::exchange(isStoring, true)) DVR::CrossDeviceInitConfig().Subscribe(Forever, OnCrossDeviceConfigChanged);
}

void CrossDeviceInitConfig::Describe(Fields& fields) {
    fields("UseLoginFlow", UseLoginFlow);
}

} // namespace pitfold
