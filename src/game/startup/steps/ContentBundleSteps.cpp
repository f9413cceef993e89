/*
 * Prepares downloadable content in three steps: initializing the bundles, choosing the content
 * path and updating the catalog, and preloading assets. The path comes from a tunable if it is a
 * valid URL whose version suits this client, and from the content server's default otherwise.
 * Failures in checking or updating the catalog are logged and do not fail the step.
 */
#include "game/startup/steps/ContentBundleSteps.h"

#include "core/Log.h"
#include "core/text/Text.h"
#include "core/text/Version.h"
#include "engine/assets/Bundles.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/progression/ContentServer.h"
#include "game/progression/bundles/ContentBundleService.h"
#include "game/startup/steps/StartupTunables.h"
#include "game/util/StringExtensions.h"
#include "sdk/foundation/ApplicationInfo.h"

namespace pitfold {
namespace {

/// The numbers after the first "/v" that has any.
std::string FindVersionText(std::string_view path) {
    // A "/v" not followed by a digit is passed over: "/video/v1.4.2/data" skips "/video" and gives
    // "1.4.2".
    for (size_t at = path.find("/v"); at != std::string_view::npos; at = path.find("/v", at + 1)) {
        const std::string_view rest = path.substr(at + 2);
        if (rest.find_first_of("0123456789") == 0)
            return Text::TrimEnd(rest.substr(0, rest.find_first_not_of("0123456789.")), ".");
    }
    return {};
}

// A path without a readable version fails here too, so it falls back to the default URL.
bool IsDvrPathValid(const std::string& path) {
    return StringExtensions::IsValidUrl(path) &&
           RemoteCatalogFetchStep::IsContentBundlePathCompatible(path, ApplicationInfo::ApplicationVersion());
}

void ConfigureDynamicPath() {
    std::string path = StartupTunables::AddressablesContentPath(*Require(ABTestManager::Instance, "the tunables"));
    if (!IsDvrPathValid(path)) path = ContentServer::Current().DefaultBundlesUrl;
    Log::Info("Dynamic Paths will be set to {}", path);
    ContentBundleService::Instance().AddResourceLocationTransformer(std::make_unique<ContentBundlePathResolver>(path));
}

// A failed check reports no update, so the caller skips the download.
Task<bool> GetAvailableUpdates() {
    try {
        const bool hasUpdate = co_await Bundles::CheckForCatalogUpdate();
        Log::Info(hasUpdate ? "Updates found! 1 catalog(s) need updating." : "No updates available.");
        co_return hasUpdate;
    } catch (const std::exception& error) {
        Log::Error("Failed to check for catalog updates. {}", error.what());
        co_return false;
    }
}

Task<> UpdateCatalogsIfNeeded() {
    if (!co_await GetAvailableUpdates()) co_return;
    try {
        co_await Bundles::UpdateCatalog();
        Log::Info("All catalogs updated");
    } catch (const std::exception& error) {
        Log::Error("Catalog update failed: {}", error.what());
    }
}

} // namespace

Task<> ContentBundleInitStep::ExecuteAsync() {
    ContentBundleService::Instance().Init();
    return Bundles::Initialize();
}

Task<> RemoteCatalogFetchStep::ExecuteAsync() {
    // The transformer has to be registered before the catalog check starts, so that the check can
    // already use the chosen path.
    ConfigureDynamicPath();
    return UpdateCatalogsIfNeeded();
}

bool RemoteCatalogFetchStep::IsContentBundlePathCompatible(const std::string& newPath,
                                                           std::string_view clientVersionText) {
    const std::optional<Version> content = Version::TryParse(FindVersionText(newPath));
    const std::optional<Version> client = Version::TryParse(clientVersionText);
    // Major and minor must match. The build counts only if the path names one: for client 1.4.7,
    // "/v1.4/" fits and "/v1.4.2/" does not.
    return content && client && content->Major == client->Major && content->Minor == client->Minor &&
           (content->Build < 0 || content->Build == client->Build);
}

Task<> PreloadAssetsStep::ExecuteAsync() {
    return ContentBundleService::Instance().PreloadAssets();
}

} // namespace pitfold
