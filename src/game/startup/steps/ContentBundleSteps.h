#pragma once

#include "game/startup/pipeline/IInitStep.h"

namespace pitfold {

/// Mounts the bundles that are on the device.
class ContentBundleInitStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

/// Chooses the folder on the content server, and takes its catalogue if that is another. Being offline is no failure.
class RemoteCatalogFetchStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;

    /// Whether the path's "/v8.3" folder was made for that version of the game.
    static bool IsContentBundlePathCompatible(const std::string& newPath, std::string_view clientVersionText);
};

class PreloadAssetsStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

} // namespace pitfold
