#pragma once

#include <deque>
#include <map>
#include <set>

#include "game/progression/bundles/BackgroundDownloadHandle.h"

namespace pitfold {

class IBundleDownloadManager {
public:
    virtual ~IBundleDownloadManager() = default;

    /// If the id is queued or running already, that download's handle comes back and this request is never told.
    virtual std::shared_ptr<IBackgroundDownloadHandle>
    RegisterBackgroundDownload(std::shared_ptr<BundleDownloadRequest> request) = 0;
    /// Starts at once, or takes over the background download of the same id.
    virtual std::shared_ptr<IDownloadHandle>
    DownloadBlockingRequest(std::shared_ptr<BundleDownloadRequest> request) = 0;
    virtual std::shared_ptr<IBackgroundDownloadHandle>
    TryGetBackgroundDownloadHandle(const std::string& requestId) const = 0;
    virtual bool IsDownloadCompleted(const std::string& requestId) const = 0;
    virtual bool IsDownloadFailed(const std::string& requestId) const = 0;
};

/// Runs background downloads a few at a time, in order, and starts none while the player waits for a blocking one.
class BundleDownloadManager final : public Service, public IBundleDownloadManager {
public:
    /// Created on first use.
    static const std::shared_ptr<IBundleDownloadManager>& Instance();

    explicit BundleDownloadManager(size_t slotCount) : _inProgressDownloads(slotCount) {}

    std::shared_ptr<IBackgroundDownloadHandle>
    RegisterBackgroundDownload(std::shared_ptr<BundleDownloadRequest> request) override;
    std::shared_ptr<IDownloadHandle> DownloadBlockingRequest(std::shared_ptr<BundleDownloadRequest> request) override;
    std::shared_ptr<IBackgroundDownloadHandle>
    TryGetBackgroundDownloadHandle(const std::string& requestId) const override;
    bool IsDownloadCompleted(const std::string& requestId) const override;
    bool IsDownloadFailed(const std::string& requestId) const override;

private:
    using Background = std::shared_ptr<BackgroundDownloadHandle>;

    bool AllowNewBackgroundDownloads() const { return _currentBlockingDownloads.empty(); }
    Background FindInSlots(const std::string& requestId) const;
    void ProcessQueue();
    Background GetNextBackgroundDownload();
    Task<> StartBackgroundDownloadInSlot(Background handle, size_t slotIndex);
    void OnBlockingDownloadCompleted(const BundleDownloadRequest& request, const IDownloadHandle& handle);

    /// One for each slot; null when the slot is free.
    std::vector<Background> _inProgressDownloads;
    std::deque<Background> _downloadQueue;
    std::set<std::string> _downloadsCompleted;
    std::set<std::string> _downloadsFailed;
    std::map<std::string, std::shared_ptr<DownloadHandle>> _currentBlockingDownloads;
};

} // namespace pitfold
