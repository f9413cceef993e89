/*
 * Supplies the engine's bundle system with a way to fetch, a way to turn catalogue locations into
 * addresses, and a list of assets to load early. Init clears the cache if that was requested and
 * then installs both hooks. Locations pass through the registered transformers, and preloading
 * relies on the hooks for whatever it has to download.
 */
#include "game/progression/bundles/ContentBundleService.h"

#include "core/Log.h"
#include "core/text/Text.h"
#include "engine/assets/BundleCatalog.h"
#include "engine/assets/Bundles.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "game/config/tunables/DVR.h"
#include "platform/device/Preferences.h"
#include "platform/http/HttpTransport.h"

namespace pitfold {
namespace {

/// Start-up waits for the catalogue, so a server that does not answer must not hold it up for long.
constexpr double CatalogTimeoutSeconds = 10;

// Both arguments are taken by value because the coroutine still needs them after its caller has
// moved on; the address is used again in the error text.
Task<std::string> Fetch(std::string address, Bundles::ByteCounter received) {
    HttpRequestMessage request{.Url = address, .ReceivedBytes = received};
    // A fetch without a byte counter gets the 10 second limit. One with a counter does not, so a
    // large bundle is not cut off by it.
    if (!received) request.Timeout = TimeSpan::FromSeconds(CatalogTimeoutSeconds);
    HttpResponseMessage response = co_await HttpTransport::Send(std::move(request));
    if (!response.IsSuccessStatusCode()) throw AssetError(address + " answered " + response.ToString());
    co_return std::move(response.Content);
}

/// A key's folder says what kind of asset it names.
std::shared_ptr<Asset> LoadAnyAsset(const std::string& key) {
    if (key.starts_with("models/")) return Assets::Load<Mesh>(key);
    if (key.starts_with("materials/")) return Assets::Load<Material>(key);
    if (key.starts_with("sprites/")) return Assets::Load<Sprite>(key);
    // Any other prefix ends up here, so a key such as "props/crate" is loaded as a Template.
    return Assets::Load<Template>(key);
}

void DeleteAssetBundlesIfRequested() {
    if (Preferences::GetInt(ContentBundleService::ShouldDeleteAssetBundlesKey) != 1) return;
    // Reset before the attempt, so one request gives one attempt even if clearing fails.
    Preferences::SetInt(ContentBundleService::ShouldDeleteAssetBundlesKey, 0);
    if (Bundles::ClearCache())
        Log::Info("Successfully deleted AssetBundles cache");
    else
        Log::Error("Failed to delete AssetBundles cache. Probably it's in use.");
}

} // namespace

// A path given as "cdn/live/" is kept as "cdn/live", which avoids a double slash when the rest of
// a location begins with one.
ContentBundlePathResolver::ContentBundlePathResolver(std::string_view contentPath)
    : _remoteContentUrl(Text::TrimEnd(contentPath, "/")) {}

std::optional<std::string> ContentBundlePathResolver::TryTransform(const std::string& location) const {
    if (!location.starts_with(BundleCatalog::RemotePlaceholder)) return {};
    return Text::Replace(location, BundleCatalog::RemotePlaceholder, _remoteContentUrl);
}

ContentBundleService& ContentBundleService::Instance() {
    static ContentBundleService instance;
    return instance;
}

void ContentBundleService::Init() {
    DeleteAssetBundlesIfRequested();
    Bundles::SetFetcher(Fetch);
    // The transformers are looked up at each call, so they may also be added after Init.
    Bundles::SetLocationTransform([this](const std::string& location) { return TransformFunction(location); });
}

void ContentBundleService::RequestDeleteAssetBundles() {
    Preferences::SetInt(ShouldDeleteAssetBundlesKey, 1);
}

void ContentBundleService::AddResourceLocationTransformer(std::unique_ptr<IResourceLocationTransformer> transformer) {
    _transformers.push_back(std::move(transformer));
}

std::string ContentBundleService::TransformFunction(const std::string& location) const {
    for (const auto& transformer : _transformers)
        if (auto address = transformer->TryTransform(location)) return *address;
    return location;
}

Task<> ContentBundleService::PreloadAssets() {
    const Json keys = Json::Parse(DVR::PreloadedAssets().Value(), "PRELOADED_ASSETS");
    for (const std::string& key : FromJson<std::vector<std::string>>(keys)) {
        // Keys are handled one after another, each downloaded before it is loaded. An exception
        // ends the loop, and the keys after it are not loaded.
        co_await Bundles::DownloadDependencies({key}).Done;
        _handles.push_back(LoadAnyAsset(key));
    }
}

int64_t ContentBundleUtils::GetDownloadSize(const std::vector<std::string>& keys) {
    try {
        return Bundles::GetDownloadSize(keys);
    } catch (const AssetError& error) {
        // Only AssetError becomes -1; other exceptions reach the caller.
        Log::Error(error.what());
        return -1;
    }
}

} // namespace pitfold
