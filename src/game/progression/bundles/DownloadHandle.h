#pragma once

#include "core/async/Task.h"
#include "core/time/TimeSpan.h"
#include "game/progression/bundles/BundleDownloadRequest.h"

namespace pitfold {

enum class DownloadResult { Succeeded, Failed };

/// One bundle download, as those who wait for it see it.
class IDownloadHandle {
public:
    virtual ~IDownloadHandle() = default;

    virtual bool IsCompleted() const = 0;
    virtual bool IsDownloading() const = 0;
    virtual const BundleDownloadRequest& Request() const = 0;
    /// Throws before the download has ended.
    virtual pitfold::DownloadResult DownloadResult() const = 0;
    virtual TimeSpan DownloadDuration() const = 0;
    virtual std::exception_ptr Exception() const = 0;
    /// From 0 to 1.
    virtual float GetDownloadProgress() const = 0;
};

/// Downloads the bundles that a request's keys need.
class DownloadHandle final : public Service, public IDownloadHandle {
public:
    explicit DownloadHandle(std::shared_ptr<BundleDownloadRequest> request) : _request(std::move(request)) {}

    /// The download never ends inside this call, so there is time to subscribe afterwards.
    void StartDownload();
    Task<pitfold::DownloadResult> WaitForCompletionAsync();

    bool IsCompleted() const override { return _downloadResult.has_value(); }
    bool IsDownloading() const override { return _isDownloading; }
    const BundleDownloadRequest& Request() const override { return *_request; }
    pitfold::DownloadResult DownloadResult() const override;
    TimeSpan DownloadDuration() const override { return _downloadDuration; }
    std::exception_ptr Exception() const override { return _exception; }
    float GetDownloadProgress() const override;

    /// Raised before those who await the download resume.
    Event<IDownloadHandle, pitfold::DownloadResult> Completed;

private:
    Task<> Run();

    std::shared_ptr<BundleDownloadRequest> _request;
    Task<> _operation;
    std::function<float()> _progress;
    std::optional<pitfold::DownloadResult> _downloadResult;
    TimeSpan _downloadDuration;
    std::exception_ptr _exception;
    bool _isDownloading = false;
};

} // namespace pitfold
