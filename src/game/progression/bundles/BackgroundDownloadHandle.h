/*
 * Gives a queued download two faces: a read-only interface for whoever asked for it, and setters
 * for the code that schedules it. The turn's state is kept apart from the transfer itself, which
 * lives in the wrapped handle.
 */
#pragma once

#include "game/progression/bundles/DownloadHandle.h"

namespace pitfold {

enum class BackgroundDownloadState { NotScheduled, Scheduled, Started, Completed, Failed };

class IBackgroundDownloadHandle {
public:
    virtual ~IBackgroundDownloadHandle() = default;

    virtual const BundleDownloadRequest& Request() const = 0;
    virtual pitfold::BackgroundDownloadState BackgroundDownloadState() const = 0;
};

/// A download that waits for its turn.
class BackgroundDownloadHandle final : public IBackgroundDownloadHandle {
public:
    explicit BackgroundDownloadHandle(std::shared_ptr<BundleDownloadRequest> request);

    const BundleDownloadRequest& Request() const override { return DownloadHandle->Request(); }
    pitfold::BackgroundDownloadState BackgroundDownloadState() const override { return _backgroundDownloadState; }
    bool IsDownloading() const { return DownloadHandle->IsDownloading(); }

    void SetDownloadScheduled();
    void SetDownloadStarted();
    void SetDownloadCompleted();
    void SetDownloadFailed();

    // Shared, so a blocking request can adopt a transfer that is already running. The type needs
    // its namespace because the member has the same name.
    const std::shared_ptr<pitfold::DownloadHandle> DownloadHandle;

private:
    pitfold::BackgroundDownloadState _backgroundDownloadState = BackgroundDownloadState::NotScheduled;
};

} // namespace pitfold
