/*
 * Runs one transfer as a coroutine and keeps its outcome for listeners, awaiters and later
 * queries. A failed transfer is stored as a result, so awaiters receive Failed and not the
 * exception.
 */
#include "game/progression/bundles/DownloadHandle.h"

#include "core/Log.h"
#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "engine/assets/Bundles.h"

namespace pitfold {

void DownloadHandle::StartDownload() {
    if (_isDownloading) return Log::Warning("Operation was already started.");
    _isDownloading = true;
    _exception = nullptr;
    _downloadDuration = {};
    _operation = Run();
}

Task<> DownloadHandle::Run() {
    const double startTime = Time::Real();
    const BundleDownload download = Bundles::DownloadDependencies(_request->Keys);
    _progress = download.Progress;
    // Without this frame, a download that is already done would raise Completed inside
    // StartDownload, before the caller could subscribe.
    if (download.Done.IsDone()) co_await NextFrame();
    try {
        co_await download.Done;
    } catch (const std::exception& error) {
        _exception = std::current_exception();
        Log::Exception(error);
    }
    _downloadResult = _exception ? DownloadResult::Failed : DownloadResult::Succeeded;
    _isDownloading = false;
    _downloadDuration = TimeSpan::FromSeconds(Time::Real() - startTime);
    // Raised last, so listeners find the result, duration and exception already filled in.
    Completed.Raise(*this, *_downloadResult);
}

Task<DownloadResult> DownloadHandle::WaitForCompletionAsync() {
    if (!_operation)
        throw std::logic_error("OperationHandle is not valid. Maybe you forgot to call StartDownload() first.");
    if (!_downloadResult) co_await _operation;
    co_return DownloadResult();
}

DownloadResult DownloadHandle::DownloadResult() const {
    if (!_downloadResult) throw std::logic_error(_request->Id + " has not been downloaded.");
    return *_downloadResult;
}

float DownloadHandle::GetDownloadProgress() const {
    // An ended download reports 1, even a failed one; before the start it is 0.
    if (_downloadResult) return 1;
    return _progress ? _progress() : 0;
}

} // namespace pitfold
