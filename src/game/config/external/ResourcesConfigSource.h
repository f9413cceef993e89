#pragma once

#include "game/config/external/IExtensionContentsProvider.h"

namespace pitfold {

/// Content that ships with the game. A path is an asset's key, so it cannot name anything else on the disk.
class ResourcesConfigSource : public IExtensionContentsProvider {
public:
    std::string_view Name() const override { return "resources"; }
    Task<ContentResult> GetContentsAsync(std::string uri) override;
    /// Throws: there is no better copy to be had.
    void Reject(const std::string& sourcePath) override;
};

} // namespace pitfold
