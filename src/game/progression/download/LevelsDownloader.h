#pragma once

#include <deque>
#include <map>

#include "core/async/Task.h"
#include "core/object/Event.h"

namespace pitfold {

class TextContentDownloader;
class Level;

/// Downloads level layouts: one at once for a player who waits, or a few at a time in the background.
class LevelsDownloader final : public Service {
public:
    /// Gets the address, and the failure if there was one.
    using DownloadedCallback = std::function<void(const std::string& url, std::exception_ptr failure)>;

    LevelsDownloader();

    /// Throws for a text that cannot be a level, such as the page of a network that wants a sign-in.
    static std::shared_ptr<Level> ParseDownloadedLayout(const std::string& text);

    /// Nothing when it cannot be had.
    Task<std::optional<std::string>> GetLevelAsync(std::string url);
    /// For an address that is cached or being downloaded, nothing happens and `callback` is not called.
    void RequestLevelDownload(std::string url, DownloadedCallback callback);
    bool LevelFileExists(const std::string& url) const;
    void DeleteLevel(const std::string& url);
    bool IsDownloading() const { return !_activeDownloads.empty(); }

    /// Raised each time the queue has run dry.
    Event<> AllDownloadsCompleted;

private:
    struct Request {
        std::string Url;
        DownloadedCallback Callback;
    };

    void StartNextDownloads();
    Task<> Download(Request request);

    std::shared_ptr<TextContentDownloader> _downloader;
    std::deque<Request> _downloadQueue;
    /// By address. Each task ends normally, however its download does.
    std::map<std::string, Task<>> _activeDownloads;
};

} // namespace pitfold
