#pragma once

#include "game/progression/bundles/DownloadHandle.h"
#include "game/progression/download/LevelDownloadTelemetry.h"

namespace pitfold {

class IPlayerProgression;
struct LevelData;

/// Turns a level's labels into bundle downloads, and reports them.
class LevelAssetsDownloader final : public Object {
public:
    explicit LevelAssetsDownloader(std::shared_ptr<IPlayerProgression> playerProgression);

    void RequestLevelContentBackgroundDownload(const LevelData& levelData);
    std::shared_ptr<IDownloadHandle> RequestLevelContentBlockingDownload(const std::string& levelName,
                                                                         const LevelData& levelData);
    /// The bytes still missing. Like `AreDependenciesDownloaded`, it throws when that cannot be told.
    int64_t GetDownloadSize(const LevelData& level) const;
    bool AreDependenciesDownloaded(const LevelData& level) const { return GetDownloadSize(level) == 0; }

private:
    std::shared_ptr<BundleDownloadRequest> CreateDownloadRequest(const std::string& levelName,
                                                                 const LevelData& levelData,
                                                                 LevelDownloadTelemetry::DownloadType downloadType);

    std::shared_ptr<IPlayerProgression> _playerProgression;
};

} // namespace pitfold
