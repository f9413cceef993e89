#pragma once

#include "core/object/Event.h"

namespace pitfold {

class IDownloadHandle;

/// What to download, and whom to tell. Requests with the same id are the same download.
struct BundleDownloadRequest {
    explicit BundleDownloadRequest(std::string id) : Id(std::move(id)) {}

    void AddKey(std::string key) { Keys.push_back(std::move(key)); }
    void Started(const IDownloadHandle& handle) const { StartedCallback.Raise(handle); }
    void Completed(const IDownloadHandle& handle) const { CompletedCallback.Raise(handle); }

    std::string Id;
    /// Labels or asset keys.
    std::vector<std::string> Keys;
    Event<IDownloadHandle> StartedCallback;
    Event<IDownloadHandle> CompletedCallback;
};

} // namespace pitfold
