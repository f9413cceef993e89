/*
 * Two routes lead to a layout, and both use one TextContentDownloader and its cache. GetLevelAsync
 * hands the text to a caller who waits, while RequestLevelDownload queues the address for the
 * background. Each finished Download frees its slot, reports to its callback and starts the next
 * requests, so the queue empties itself without a timer.
 */
#include "game/progression/download/LevelsDownloader.h"

#include "core/Log.h"
#include "core/async/Wait.h"
#include "engine/scene/FrameLoop.h"
#include "game/progression/download/TextContentDownloader.h"
#include "game/progression/layout/Level.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {
namespace {

constexpr size_t MaxActiveDownloads = 5;

void Report(const LevelsDownloader::DownloadedCallback& callback, const std::string& url, std::exception_ptr failure) {
    if (callback) Log::Guarded([&] { callback(url, failure); });
}

} // namespace

LevelsDownloader::LevelsDownloader()
    : _downloader(std::make_shared<TextContentDownloader>(IFileSystem::Default(), "levels")) {}

// Deserialize gives null for an empty text, and valid JSON may still lack items; both become the
// JsonError that malformed text throws.
std::shared_ptr<Level> LevelsDownloader::ParseDownloadedLayout(const std::string& text) {
    std::shared_ptr<Level> level = Level::Deserialize(text);
    if (!level || level->InstantiateData.empty()) throw JsonError("The layout has no items.");
    return level;
}

Task<std::optional<std::string>> LevelsDownloader::GetLevelAsync(std::string url) {
    // Waiting for a background download of the same address avoids fetching it twice. If that one
    // failed, nothing is cached and the call below asks the server itself.
    if (_activeDownloads.contains(url)) co_await _activeDownloads.at(url);
    TextContentsDownloadResult result = co_await _downloader->GetFileContents(url);
    if (result.Success) co_return std::move(result.Contents);
    Log::Error("Failed to get level from url: {}", url);
    co_return std::nullopt;
}

void LevelsDownloader::RequestLevelDownload(std::string url, DownloadedCallback callback) {
    // Requests still in the queue are not compared here; StartNextDownloads settles such
    // duplicates when their turn comes.
    if (LevelFileExists(url) || _activeDownloads.contains(url)) return;
    _downloadQueue.push_back({std::move(url), std::move(callback)});
    StartNextDownloads();
}

bool LevelsDownloader::LevelFileExists(const std::string& url) const {
    return _downloader->FileExistsInCache(url);
}

void LevelsDownloader::DeleteLevel(const std::string& url) {
    _downloader->DeleteLevel(url);
}

void LevelsDownloader::StartNextDownloads() {
    while (_activeDownloads.size() < MaxActiveDownloads && !_downloadQueue.empty() && !FrameLoop::IsQuitting()) {
        const Request request = std::move(_downloadQueue.front());
        _downloadQueue.pop_front();
        // The file may have arrived while the request waited, for instance through GetLevelAsync,
        // and then counts as a success. A duplicate of an active download is dropped without a
        // callback.
        if (LevelFileExists(request.Url))
            Report(request.Callback, request.Url, nullptr);
        else if (!_activeDownloads.contains(request.Url))
            _activeDownloads[request.Url] = Download(request);
    }
}

Task<> LevelsDownloader::Download(Request request) {
    // If this were done at once and nothing waited, the erase below would run before
    // StartNextDownloads stores the task, and the stale entry would hold a slot for good.
    const Task<> download = _downloader->PrepareFileContents(request.Url, ParseDownloadedLayout);
    // The caller has yet to list this download as active.
    if (download.IsDone()) co_await NextFrame();

    std::exception_ptr failure;
    try {
        co_await download;
    } catch (const std::exception& error) {
        failure = std::current_exception();
        if (!dynamic_cast<const TextContentUnavailable*>(&error))
            Log::Error("Error while downloading {}. Error: {}", request.Url, error.what());
    }
    // Erasing comes first, so that the callback can request the same address again and
    // StartNextDownloads sees the free slot.
    _activeDownloads.erase(request.Url);
    Report(request.Callback, request.Url, failure);
    StartNextDownloads();
    // Still idle after the refill means that the queue is empty, or that the game is quitting and
    // nothing new may start.
    if (!IsDownloading()) AllDownloadsCompleted.Raise();
}

} // namespace pitfold
