/*
 * Pairs a download with the state of its turn and tells the request's listeners at each end of it.
 * The setters only record and notify; the caller is responsible for calling them in order.
 */
#include "game/progression/bundles/BackgroundDownloadHandle.h"

namespace pitfold {

BackgroundDownloadHandle::BackgroundDownloadHandle(std::shared_ptr<BundleDownloadRequest> request)
    : DownloadHandle(std::make_shared<pitfold::DownloadHandle>(std::move(request))) {}

void BackgroundDownloadHandle::SetDownloadScheduled() {
    _backgroundDownloadState = BackgroundDownloadState::Scheduled;
}

void BackgroundDownloadHandle::SetDownloadStarted() {
    // State and listeners come before the transfer, so a Started listener already sees Started
    // while IsDownloading is still false.
    _backgroundDownloadState = BackgroundDownloadState::Started;
    Request().Started(*DownloadHandle);
    DownloadHandle->StartDownload();
}

void BackgroundDownloadHandle::SetDownloadCompleted() {
    _backgroundDownloadState = BackgroundDownloadState::Completed;
    Request().Completed(*DownloadHandle);
}

void BackgroundDownloadHandle::SetDownloadFailed() {
    _backgroundDownloadState = BackgroundDownloadState::Failed;
    // Failure goes through the same callback as success; listeners tell them apart by the handle's
    // result.
    Request().Completed(*DownloadHandle);
}

} // namespace pitfold
