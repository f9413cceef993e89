#pragma once

#include "game/config/external/IExtensionContentsProvider.h"

namespace pitfold {

class IFileSystem;

/// Downloads, each cached on disk for good: changed content has to be published under a new address.
class HttpConfigSource : public Service, public IExtensionContentsProvider {
public:
    explicit HttpConfigSource(std::shared_ptr<IFileSystem> fileSystem);

    /// Below the persistent directory.
    static std::string ToDiskPath(std::string_view url);

    std::string_view Name() const override { return "remote"; }
    Task<ContentResult> GetContentsAsync(std::string uri) override;
    void Reject(const std::string& sourcePath) override;

private:
    Task<ContentResult> TryLoadFromFileCache(std::string url);
    static Task<ContentResult> TryGetFromServer(std::string url);
    Task<> Persist(std::string url, std::string contents);

    std::shared_ptr<IFileSystem> _fileSystem;
    /// The downloads that are still being written, by address. Rejecting one takes it out.
    std::map<std::string, std::string> _immediateCache;
};

} // namespace pitfold
