#pragma once

#include <map>

#include "core/async/Task.h"
#include "sdk/http/HttpRequestExecutionException.h"

namespace pitfold {

class IFileSystem;

struct TextContentsDownloadResult {
    bool Success = false;
    std::string Contents;
    HttpRequestFailureCause FailureCause = HttpRequestFailureCause::Other;
};

/// The server did not deliver. Whatever was worth logging about that has been logged.
class TextContentUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Fetches texts by address: from memory, else from a disk cache that never expires, else from the server.
class TextContentDownloader final : public Service {
public:
    static constexpr const char* HttpClientName = "pitfold-cdn-levels";

    /// Throws for a text that must not be kept. It runs on a worker.
    using Check = std::function<void(const std::string& contents)>;

    /// `subdirectory` is the cache's folder in the persistent directory.
    TextContentDownloader(std::shared_ptr<IFileSystem> fileSystem, std::string subdirectory);

    Task<TextContentsDownloadResult> GetFileContents(std::string url);
    /// Brings the text from the server into the cache. Fails unless it arrives and passes `check`.
    Task<> PrepareFileContents(std::string url, Check check);
    bool FileExistsInCache(const std::string& url) const;
    void DeleteLevel(const std::string& url);
    std::string GetDiskRelativePath(const std::string& url) const;
    static std::string HashUrl(const std::string& value);

private:
    static Task<TextContentsDownloadResult> TryGetFromServer(std::string url);
    void PersistContentsInCache(const std::string& relativePath, std::string contents);
    Task<> PersistImmediateCache();

    std::shared_ptr<IFileSystem> _fileSystem;
    std::string _subdirectory;
    /// Texts that are not on disk yet, by their path.
    std::map<std::string, std::string> _immediateCacheDict;
    Task<> _cacheSaveTask;
};

} // namespace pitfold
