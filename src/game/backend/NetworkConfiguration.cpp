/*
 * Reads the network settings from a JSON file once, on the first call of `Current`, and builds
 * backend addresses from them.
 */
#include "game/backend/NetworkConfiguration.h"

#include "core/Environment.h"
#include "core/io/Files.h"

namespace pitfold {
namespace {

NetworkConfiguration Load() {
    const std::filesystem::path file = Environment::ShareFolder() / "content/config/network.json";
    auto configuration = FromJson<NetworkConfiguration>(Json::Parse(Files::Read(file), file.string()));
    Log::Info("Environment: Production");
    return configuration;
}

} // namespace

const NetworkConfiguration& NetworkConfiguration::Current() {
    static const NetworkConfiguration current = Load();
    return current;
}

std::string NetworkConfiguration::BackendUrl(std::string_view path) const {
    // Searching behind the scheme keeps its own slashes from being taken for the path's start. A
    // base that ends in `/api/`, given `v1/me`, keeps scheme and host and ends in `/v1/me`.
    const size_t hostStart = _backendBaseUrl.find("://") + 3;
    const std::string origin = _backendBaseUrl.substr(0, _backendBaseUrl.find('/', hostStart));
    return fmt::format("{}{}{}", origin, path.starts_with('/') ? "" : "/", path);
}

void NetworkConfiguration::Describe(Fields& fields) {
    fields("BackendBaseUrl", _backendBaseUrl);
    fields("PlayfabTitle", PlayfabTitle);
    fields("PlayfabDeveloperKey", PlayfabDeveloperKey);
    fields("Md5Key", Md5Key);
    fields("PhotonChatAppId", PhotonChatAppId);
}

} // namespace pitfold
