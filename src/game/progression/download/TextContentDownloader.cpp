/*
 * Texts pass through two cache layers: a map in memory for those not written yet, and files named
 * by a hash of the address. GetFileContents looks in both before it asks the server, while
 * PrepareFileContents goes straight to the server and checks what comes. Both store through
 * PersistContentsInCache, and one PersistImmediateCache loop moves entries from the map to disk. A
 * text may therefore exist in memory alone, so each lookup has to consider both layers.
 */
#include "game/progression/download/TextContentDownloader.h"

#include "core/Log.h"
#include "core/async/Workers.h"
#include "core/io/Digest.h"
#include "core/io/Files.h"
#include "game/progression/PathUtils.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/http/HttpRequestBuilder.h"

namespace pitfold {
namespace {

constexpr int Retries = 2;

} // namespace

TextContentDownloader::TextContentDownloader(std::shared_ptr<IFileSystem> fileSystem, std::string subdirectory)
    : _fileSystem(std::move(fileSystem)), _subdirectory(std::move(subdirectory)) {}

Task<TextContentsDownloadResult> TextContentDownloader::GetFileContents(std::string url) {
    const std::string path = GetDiskRelativePath(url);
    if (_immediateCacheDict.contains(path)) {
        Log::Info("Retrieved from immediate cache");
        co_return {.Success = true, .Contents = _immediateCacheDict.at(path)};
    }
    try {
        // A cached file that cannot be read is logged and then treated as missing, so the server
        // gets asked.
        if (_fileSystem->FileExists(path, TargetDirectory::Persistent))
            co_return {true, co_await _fileSystem->ReadTextFileAsync(path, TargetDirectory::Persistent)};
    } catch (const FileOperationException& error) {
        Log::Error("Unable to read cached file {}", error.what());
    }
    TextContentsDownloadResult result = co_await TryGetFromServer(url);
    // Failures are not cached, so the next call tries the server again.
    if (result.Success) PersistContentsInCache(path, result.Contents);
    co_return result;
}

Task<> TextContentDownloader::PrepareFileContents(std::string url, Check check) {
    TextContentsDownloadResult result = co_await TryGetFromServer(url);
    if (!result.Success) throw TextContentUnavailable("Download failed: " + EnumName(result.FailureCause));
    // An exception from the check leaves through this await, before the text reaches the cache.
    // The worker gets its own copy, which leaves the original free to be moved afterwards.
    co_await RunOnWorker([check, contents = result.Contents] { check(contents); });
    PersistContentsInCache(GetDiskRelativePath(url), std::move(result.Contents));
}

bool TextContentDownloader::FileExistsInCache(const std::string& url) const {
    const std::string path = GetDiskRelativePath(url);
    return _immediateCacheDict.contains(path) || _fileSystem->FileExists(path, TargetDirectory::Persistent);
}

void TextContentDownloader::DeleteLevel(const std::string& url) {
    const std::string path = GetDiskRelativePath(url);
    // A write of this text may be under way; PersistImmediateCache then finds the entry gone and
    // deletes the file it has just written.
    _immediateCacheDict.erase(path);
    _fileSystem->DeleteFile(path, TargetDirectory::Persistent);
}

std::string TextContentDownloader::GetDiskRelativePath(const std::string& url) const {
    return PathUtils::UnixCombine({_subdirectory, HashUrl(url)});
}

// Gives a file name of 40 hex digits whatever the address contains. Another hash would leave the
// files already on disk unreachable.
std::string TextContentDownloader::HashUrl(const std::string& value) {
    return Digest::Sha1Hex(value);
}

Task<TextContentsDownloadResult> TextContentDownloader::TryGetFromServer(std::string url) {
    const auto request = HttpRequestBuilder::GetRaw(url)
                             .SetRetries(Retries)
                             .UseHttpClient(HttpClientName)
                             .SetMetricsOptions({.IncludePathLabel = false})
                             .Build();
    try {
        HttpResponseMessage response = co_await request.ExecuteAsync();
        co_return {.Success = true, .Contents = std::move(response.Content)};
    } catch (const HttpRequestExecutionException& error) {
        // A plain network failure is not logged here; the caller learns of it from the cause in
        // the result.
        if (!error.IsNetworkFailure())
            Log::Error("Failed to download file from {}. Cause: {} Error: {}", url, EnumName(error.Cause),
                       error.what());
        co_return {.FailureCause = error.Cause};
    }
}

void TextContentDownloader::PersistContentsInCache(const std::string& relativePath, std::string contents) {
    // A text already waiting under this path stays, and the new one is dropped.
    _immediateCacheDict.try_emplace(relativePath, std::move(contents));
    // One loop at a time is enough: a running one goes on until the map is empty and so picks up
    // this entry too.
    if (_cacheSaveTask.IsDone()) _cacheSaveTask = PersistImmediateCache();
}

Task<> TextContentDownloader::PersistImmediateCache() {
    try {
        while (!_immediateCacheDict.empty()) {
            // A copy, not a reference, because the entry can be erased while the write is awaited.
            const auto [path, contents] = *_immediateCacheDict.begin();
            // On a nearly full disk the player's saves need the room more than texts that can be fetched again:
            // they stay in memory for this run, as do those that cannot be written.
            if (Files::RoomLeft(TargetDirectory::Persistent.ToPath(path)) < Files::SpareRoomBytes) break;
            // What cannot be written is served from memory, and tried again after the next download.
            if (!co_await _fileSystem->TryWriteTextFileAsync(path, TargetDirectory::Persistent, contents, true)) break;

            // The map may have changed during the write. If the same text is still there, the disk
            // now holds it and the memory copy can go. Otherwise the file is out of date and is
            // deleted, and a newer entry gets written in a later round.
            const auto entry = _immediateCacheDict.find(path);
            if (entry != _immediateCacheDict.end() && entry->second == contents)
                _immediateCacheDict.erase(entry);
            else
                _fileSystem->DeleteFile(path, TargetDirectory::Persistent);
        }
    } catch (const std::exception& error) {
        Log::Error("Failed to persist immediate cache: '{}'", error.what());
    }
}

} // namespace pitfold
