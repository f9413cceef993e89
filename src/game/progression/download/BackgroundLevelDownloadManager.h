#pragma once

#include <map>

#include "core/async/Task.h"

namespace pitfold {

class ILevelDownloaderConfigSource;
class IPlayerProgression;
class IProgressionService;
class LevelDataSource;
struct LevelData;

/// Fetches the coming levels while the player plays: a chunk of layouts at a time, and then each one's bundles.
class BackgroundLevelDownloadManager final : public Service {
public:
    /// Created on first use.
    static const std::shared_ptr<BackgroundLevelDownloadManager>& Instance();

    BackgroundLevelDownloadManager(std::shared_ptr<LevelDataSource> levelDataSource,
                                   std::shared_ptr<IProgressionService> progressionService,
                                   std::shared_ptr<IPlayerProgression> playerProgression,
                                   std::shared_ptr<ILevelDownloaderConfigSource> config);

    /// Runs one pass. More follow by themselves for as long as each brings in a new layout.
    void ScheduleLevelsDownload();
    /// True while a chain of passes is under way.
    bool DownloadsScheduled() const { return _downloadsScheduled; }

private:
    void RequestLayout(const std::shared_ptr<LevelData>& levelData);
    Task<> OnLevelLayoutDownloadCompleted(std::string levelUrl, std::exception_ptr exception);
    void OnAllDownloadsCompleted();

    std::shared_ptr<LevelDataSource> _levelDataSource;
    std::shared_ptr<IProgressionService> _progressionService;
    std::shared_ptr<IPlayerProgression> _playerProgression;
    std::shared_ptr<ILevelDownloaderConfigSource> _config;
    std::map<std::string, std::shared_ptr<LevelData>> _levelDataUrlMap;
    std::map<std::string, double> _levelDownloadStartTime;
    std::vector<std::shared_ptr<LevelData>> _requestedInPass;
    bool _downloadsScheduled = false;
};

} // namespace pitfold
