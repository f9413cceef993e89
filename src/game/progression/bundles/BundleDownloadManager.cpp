/*
 * Schedules bundle downloads by id. Background requests wait in a queue and move into a fixed set
 * of slots, and each slot keeps pulling from the queue until nothing may start. Blocking requests
 * bypass the queue, and while one is running no new background download begins, though those
 * already in a slot carry on. The end of a blocking download restarts the queue. The sets of
 * finished and failed ids outlive the handles and answer later questions about an id.
 */
#include "game/progression/bundles/BundleDownloadManager.h"

#include "core/Log.h"
#include "game/backend/IConnectivityManager.h"

namespace pitfold {
namespace {

// Limits background downloads only: a blocking one that starts afresh takes no slot, while one
// taken over from the background keeps the slot it had.
constexpr size_t BackgroundSlotCount = 2;

} // namespace

const std::shared_ptr<IBundleDownloadManager>& BundleDownloadManager::Instance() {
    static const std::shared_ptr<IBundleDownloadManager> instance =
        std::make_shared<BundleDownloadManager>(BackgroundSlotCount);
    return instance;
}

std::shared_ptr<IBackgroundDownloadHandle>
BundleDownloadManager::RegisterBackgroundDownload(std::shared_ptr<BundleDownloadRequest> request) {
    if (auto existing = TryGetBackgroundDownloadHandle(request->Id)) {
        // What was queued while offline has nothing else to start it.
        ProcessQueue();
        return existing;
    }
    auto handle = std::make_shared<BackgroundDownloadHandle>(request);
    if (IsDownloadCompleted(request->Id)) {
        handle->SetDownloadCompleted();
        return handle;
    }
    handle->SetDownloadScheduled();
    _downloadQueue.push_back(handle);
    ProcessQueue();
    return handle;
}

std::shared_ptr<IDownloadHandle>
BundleDownloadManager::DownloadBlockingRequest(std::shared_ptr<BundleDownloadRequest> request) {
    const std::string& id = request->Id;
    if (_currentBlockingDownloads.contains(id)) return _currentBlockingDownloads.at(id);
    Log::Info("[BundleDownloadManager] Blocking download for {} started.", id);

    std::shared_ptr<DownloadHandle> handle;
    // Only a running transfer can be adopted. An id that is still queued gets a transfer of its
    // own here, and its queue entry is dropped later if this one succeeds.
    if (const Background background = FindInSlots(id); background && background->IsDownloading()) {
        Log::Info("[BundleDownloadManager] Found a background download already in progress. Setting it as blocking. {}",
                  id);
        handle = background->DownloadHandle;
    } else {
        handle = std::make_shared<DownloadHandle>(request);
        handle->StartDownload();
    }
    request->Started(*handle);
    // The lambda holds the request, which keeps its id and callbacks alive until the download
    // ends.
    handle->Completed.Subscribe(this, [this, request](const IDownloadHandle& ended, DownloadResult) {
        OnBlockingDownloadCompleted(*request, ended);
    });
    _currentBlockingDownloads[id] = handle;
    return handle;
}

void BundleDownloadManager::OnBlockingDownloadCompleted(const BundleDownloadRequest& request,
                                                        const IDownloadHandle& handle) {
    const bool succeeded = handle.DownloadResult() == DownloadResult::Succeeded;
    (succeeded ? _downloadsCompleted : _downloadsFailed).insert(request.Id);
    Log::Info("[BundleDownloadManager] Blocking download {}. {}.", succeeded ? "succeeded" : "failed", request.Id);
    // Must come before ProcessQueue, which starts nothing while this map has an entry. It also
    // precedes the callbacks, so a listener that asks for the same id again gets a new download
    // and not the ended one.
    _currentBlockingDownloads.erase(request.Id);
    request.Completed(handle);
    ProcessQueue();
}

std::shared_ptr<IBackgroundDownloadHandle>
BundleDownloadManager::TryGetBackgroundDownloadHandle(const std::string& requestId) const {
    for (const Background& queued : _downloadQueue)
        if (queued->Request().Id == requestId) return queued;
    return FindInSlots(requestId);
}

bool BundleDownloadManager::IsDownloadCompleted(const std::string& requestId) const {
    return _downloadsCompleted.contains(requestId);
}

bool BundleDownloadManager::IsDownloadFailed(const std::string& requestId) const {
    return _downloadsFailed.contains(requestId);
}

BundleDownloadManager::Background BundleDownloadManager::FindInSlots(const std::string& requestId) const {
    for (const Background& running : _inProgressDownloads)
        if (running && running->Request().Id == requestId) return running;
    return nullptr;
}

// Fills the free slots in index order. With two slots and A, B and C registered while online, A
// takes slot 0, B takes slot 1 and C waits; whichever slot ends first takes C.
void BundleDownloadManager::ProcessQueue() {
    for (size_t slot = 0; slot < _inProgressDownloads.size(); ++slot) {
        if (_inProgressDownloads[slot]) continue;
        Background next = GetNextBackgroundDownload();
        if (!next) return;
        StartBackgroundDownloadInSlot(std::move(next), slot);
    }
}

BundleDownloadManager::Background BundleDownloadManager::GetNextBackgroundDownload() {
    // Checked again for every entry. When offline or blocked, the entries stay queued in their
    // order for a later call.
    while (!_downloadQueue.empty() && AllowNewBackgroundDownloads() && IConnectivityManager::IsOnline()) {
        Background next = std::move(_downloadQueue.front());
        _downloadQueue.pop_front();
        // An id may have been finished by a blocking download while it waited, so such an entry is
        // discarded and the next one is tried.
        if (!IsDownloadCompleted(next->Request().Id) && !FindInSlots(next->Request().Id)) return next;
    }
    return nullptr;
}

Task<> BundleDownloadManager::StartBackgroundDownloadInSlot(Background handle, size_t slotIndex) {
    // One coroutine serves the slot for several downloads in a row. The slot is never empty
    // between them, so ProcessQueue cannot put a second download into it.
    for (; handle; handle = GetNextBackgroundDownload()) {
        const std::string id = handle->Request().Id;
        // Occupied before the Started callback runs, because a listener may register another
        // download and so re-enter ProcessQueue.
        _inProgressDownloads[slotIndex] = handle;
        // A new attempt withdraws the earlier failure, so the id does not count as failed while it
        // is being retried.
        _downloadsFailed.erase(id);
        handle->SetDownloadStarted();
        Log::Info("[BundleDownloadManager] Starting background download in Slot {} for {}.", slotIndex, id);

        const bool succeeded = co_await handle->DownloadHandle->WaitForCompletionAsync() == DownloadResult::Succeeded;
        Log::Info("[BundleDownloadManager] Background download in Slot {} for {} {}.", slotIndex, id,
                  succeeded ? "succeeded" : "failed");
        if (succeeded)
            handle->SetDownloadCompleted();
        else
            handle->SetDownloadFailed();
        (succeeded ? _downloadsCompleted : _downloadsFailed).insert(id);
    }
    _inProgressDownloads[slotIndex] = nullptr;
}

} // namespace pitfold
