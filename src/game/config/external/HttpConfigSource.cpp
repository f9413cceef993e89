/*
 * Serves content from the first place that has it: the map of writes in progress, the file on
 * disk, then the server. A fresh download goes into the map, and `Persist` writes it out and takes
 * the entry away at the end. The entry doubles as a signal between `Persist` and `Reject`: if it
 * is gone when the write ends, the content was rejected meanwhile and the file is deleted.
 */
#include "game/config/external/HttpConfigSource.h"

#include "core/io/Digest.h"
#include "platform/http/Uri.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/http/HttpRequestBuilder.h"
#include "sdk/http/HttpRequestExecutionException.h"

namespace pitfold {
namespace {

constexpr int Retries = 2;
constexpr double AttemptSeconds = 20;

} // namespace

HttpConfigSource::HttpConfigSource(std::shared_ptr<IFileSystem> fileSystem) : _fileSystem(std::move(fileSystem)) {}

std::string HttpConfigSource::ToDiskPath(std::string_view url) {
    // The hash keeps characters of the address, such as slashes, out of the file name and fixes
    // its length at 40 hex digits.
    return "pfd-config/" + Digest::Sha1Hex(url);
}

Task<ContentResult> HttpConfigSource::GetContentsAsync(std::string uri) {
    if (const auto cached = _immediateCache.find(uri); cached != _immediateCache.end()) {
        Log::Info("Retrieved from immediate cache");
        co_return ContentResult{true, cached->second};
    }
    ContentResult result = co_await TryLoadFromFileCache(uri);
    if (result.Success) co_return result;

    result = co_await TryGetFromServer(uri);
    // While one call is still writing an address, `emplace` fails for a second call that
    // downloaded the same one, so it starts no second write. `Persist` is not awaited: the content
    // can be returned before the file is complete.
    if (result.Success && _immediateCache.emplace(uri, result.Content).second) Persist(uri, result.Content);
    co_return result;
}

Task<ContentResult> HttpConfigSource::TryLoadFromFileCache(std::string url) {
    const std::string path = TargetDirectory::Persistent.ToPath(ToDiskPath(url));
    try {
        if (_fileSystem->FileExists(path)) co_return ContentResult{true, co_await _fileSystem->ReadTextFileAsync(path)};
    } catch (const FileOperationException& error) {
        // A read error counts as a miss, so the server is asked next.
        Log::Error("Unable to read cached config {}", error.what());
    }
    co_return ContentResult{};
}

Task<ContentResult> HttpConfigSource::TryGetFromServer(std::string url) {
    const auto request = HttpRequestBuilder::GetRaw(url)
                             .SetRetries(Retries)
                             .SetSingleRequestTimeout(TimeSpan::FromSeconds(AttemptSeconds))
                             .UseHttpClient("sdk-cdn-config-source")
                             .SetMetricsOptions({.IncludePathLabel = false})
                             .Build();
    try {
        co_return ContentResult{true, (co_await request.ExecuteAsync()).Content};
    } catch (const HttpRequestExecutionException& error) {
        if (error.Cause != HttpRequestFailureCause::NonSuccessStatusCode)
            Log::Error("Failed to download config from {}. Error: {}", url, error.what());
    }
    co_return ContentResult{};
}

Task<> HttpConfigSource::Persist(std::string url, std::string contents) {
    const std::string path = TargetDirectory::Persistent.ToPath(ToDiskPath(url));
    try {
        if (_fileSystem->FileExists(path))
            Log::Error("Config file {} already exists at path {}", url, path);
        else
            co_await _fileSystem->WriteTextFileAsync(path, std::move(contents), true);
    } catch (const FileOperationException& error) {
        Log::Error("Failed to persist immediate cache: '{}'", error.what());
    }
    // Also reached after a failed write, so the entry does not outlive the attempt and a later
    // request can download again.
    const bool wasRejected = _immediateCache.erase(url) == 0;
    if (wasRejected) _fileSystem->DeleteFile(path);
}

void HttpConfigSource::Reject(const std::string& sourcePath) {
    // Deleting during the write would be too early, as the file could still appear afterwards.
    // Taking the entry out leaves the deletion to `Persist`.
    const bool isBeingWritten = _immediateCache.erase(sourcePath) > 0;
    if (!isBeingWritten) _fileSystem->DeleteFile(ToDiskPath(sourcePath), TargetDirectory::Persistent);
}

} // namespace pitfold
