/*
 * Keeps the last known A/B response and exchanges it with the live-ops service. `Initialize` has
 * to come first: it sets the token and environment and loads the response whose hash the next
 * request carries. `FetchConfig` then sends the payload, merges the answer with what is known and
 * writes the result to the cache for a later run.
 */
#include "sdk/remote/CohortexClient.h"

#include "core/io/Digest.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/logging/SdkLog.h"

namespace pitfold {
namespace {

constexpr const char* PathToDefaultConfig = "Cohortex/default-response-data.json";
constexpr const char* PathToEnvironment = "Tarvo/liveops_active_environment.json";

/// Null when the game ships without that file.
Json ReadPackagedJson(const char* path) {
    const std::shared_ptr<IFileSystem> files = IFileSystem::Default();
    if (!files->FileExists(path, TargetDirectory::StreamingAssets)) return {};
    return Json::Parse(files->ReadTextFile(path, TargetDirectory::StreamingAssets), path);
}

std::optional<std::string> TryReadEnvironmentFromFile() {
    // An unreadable file is logged and leaves the environment unset, so that `Initialize` can go
    // on.
    try {
        return FromJson<std::optional<std::string>>(ReadPackagedJson(PathToEnvironment)["name"]);
    } catch (const std::runtime_error& error) {
        SdkLog("Cohortex")->LogError("Failed to deserialize environment from resources.", error);
        return {};
    }
}

CohortexClient::Response LoadDefaultResponseData() {
    try {
        return FromJson<CohortexClient::Response>(ReadPackagedJson(PathToDefaultConfig));
    } catch (const std::runtime_error& error) {
        SdkLog("Cohortex")->LogError("Failed to read the default response.", error);
        return {};
    }
}

} // namespace

Task<CohortexClient::Response> CohortexClient::Initialize(std::string tarvoLabToken) {
    _tarvoLabToken = std::move(tarvoLabToken);
    ActiveEnvironment = TryReadEnvironmentFromFile();
    _lastCohortexConfig = co_await _cache.Load();
    // The packaged default is only a fallback; a cached response wins even if the game ships a
    // newer default.
    if (!_lastCohortexConfig) _lastCohortexConfig = LoadDefaultResponseData();
    co_return _lastCohortexConfig;
}

Task<CohortexClient::Response> CohortexClient::FetchConfig(std::string userId, Json attributes) {
    const Json response = co_await LiveOps.GetConfig(GetPostPayload(userId, attributes));
    SdkLog("Cohortex")->LogTrace("Remote config received from server");
    // Without a configuration in the answer, both the known response and the cache stay as they
    // are.
    if (response["config"].IsNull()) co_return _lastCohortexConfig;

    // This throws on malformed data, before the known response is replaced.
    CohortexResponseData data = CohortexResponseData::FromLiveOpsConfiguration(response["config"]);
    // The service leaves the parameters out when they are those of the hash that it was sent.
    if (data.Config.Size() == 0 && _lastCohortexConfig) data.Config = _lastCohortexConfig->Config;
    // Set before the save is awaited, so a fetch that starts meanwhile already sends the new hash.
    // The saved copy includes any parameters carried over above, so the cache is complete by
    // itself.
    _lastCohortexConfig = data;
    co_await _cache.Save(data);
    co_return data;
}

// The hash under "ch" is null until some response is known, and attributes that are not an object
// are sent as an empty one.
Json CohortexClient::GetPostPayload(const std::string& userId, const Json& attributes) const {
    const Json debug = Json::Object({{"force_config_refresh", DebugOptions.ForceConfigRefresh},
                                     {"show_validation_details", DebugOptions.ShowUserAttributesWarnings}});
    return Json::Object({
        {"ua", ApplicationInfo::UserAgent()},
        {"av", ApplicationInfo::ApplicationVersion()},
        {"sv", SdkInfo::GetModuleVersionString(SdkInfo::CoreModuleId)},
        {"ti", _tarvoLabToken},
        {"dbg", Digest::ToBase64(debug.Dump())},
        {"ch", _lastCohortexConfig ? Json(_lastCohortexConfig->ConfigHash) : Json()},
        {"di", userId},
        {"attrs", attributes.IsObject() ? attributes : Json::Object()},
        {"env", ActiveEnvironment},
    });
}

} // namespace pitfold
