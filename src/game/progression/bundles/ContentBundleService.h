#pragma once

#include "core/async/Task.h"

namespace pitfold {

class Asset;

/// Rewrites a location of the bundle catalogue into an address.
class IResourceLocationTransformer {
public:
    virtual ~IResourceLocationTransformer() = default;

    /// Nothing for a location that is not this transformer's business.
    virtual std::optional<std::string> TryTransform(const std::string& location) const = 0;
};

/// Puts the chosen content path in place of the catalogue's placeholder.
class ContentBundlePathResolver final : public IResourceLocationTransformer {
public:
    explicit ContentBundlePathResolver(std::string_view contentPath);

    std::optional<std::string> TryTransform(const std::string& location) const override;

private:
    std::string _remoteContentUrl;
};

/// Connects the engine's bundles to the game's network, preferences and remote configuration.
class ContentBundleService final : public Object {
public:
    static constexpr const char* ShouldDeleteAssetBundlesKey = "DeleteAssetBundles";

    static ContentBundleService& Instance();

    void Init();
    /// The cache is cleared at the next start.
    void RequestDeleteAssetBundles();
    /// The first transformer that handles a location wins.
    void AddResourceLocationTransformer(std::unique_ptr<IResourceLocationTransformer> transformer);
    std::string TransformFunction(const std::string& location) const;
    /// Loads the remotely configured assets, and keeps them loaded.
    Task<> PreloadAssets();

private:
    std::vector<std::unique_ptr<IResourceLocationTransformer>> _transformers;
    std::vector<std::shared_ptr<Asset>> _handles;
};

namespace ContentBundleUtils {
/// The bytes still to download for these keys, or -1 when that cannot be told.
int64_t GetDownloadSize(const std::vector<std::string>& keys);
} // namespace ContentBundleUtils

} // namespace pitfold
