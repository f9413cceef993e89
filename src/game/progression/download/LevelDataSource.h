#pragma once

#include "core/async/Task.h"
#include "game/progression/LevelData.h"
#include "game/progression/download/LevelCheckResult.h"

namespace pitfold {

class IDownloadHandle;
class IFileSystem;
class IPlayerProgression;
class IProgressionService;
class LevelAssetsDownloader;
class LevelAvailabilityProvider;
class LevelsDownloader;

/// A loaded layout, or why there is none.
struct LevelInformation {
    bool Ready = false;
    std::shared_ptr<pitfold::Level> Level;
    std::string Error;
};

/// The one way to a level's layout and content bundles, whether they ship with the game or come from the server.
class LevelDataSource final : public Service {
public:
    /// Gets the address, and the failure if there was one.
    using DownloadedCallback = std::function<void(const std::string& url, std::exception_ptr failure)>;

    /// Created on first use.
    static const std::shared_ptr<LevelDataSource>& Instance();

    LevelDataSource(std::shared_ptr<IProgressionService> progressionService,
                    std::shared_ptr<IPlayerProgression> playerProgression);
    ~LevelDataSource() override;

    pitfold::LevelsDownloader& LevelsDownloader() const { return *_levelsDownloader; }
    std::string GetServerUrl(std::string_view filePath) const;

    bool HasShippedLayout(const LevelData& levelData) const;
    bool IsLevelLayoutAvailable(const std::shared_ptr<LevelData>& levelData) const;
    Task<LevelInformation> LoadLevelLayout(std::shared_ptr<LevelData> levelData);
    /// Throws when the text is not a layout.
    static std::shared_ptr<Level> DeserializeFromString(const std::string& contents);

    /// `completeCallback` is `owner`'s: the download goes on once the owner has gone, but tells nobody.
    void RequestLevelLayoutBackgroundDownload(Owner owner, const LevelData& levelData,
                                              DownloadedCallback completeCallback);
    Task<> RequestLevelLayoutBlockingDownload(std::shared_ptr<LevelData> levelData);
    Task<> RequestLevelAssetsBackgroundDownload(std::shared_ptr<LevelData> levelData);
    std::shared_ptr<IDownloadHandle> RequestLevelAssetsBlockingDownload(const LevelData& levelData);
    Task<int64_t> GetLevelAssetDownloadSize(std::shared_ptr<LevelData> levelData);
    Task<LevelCheckResult> GetLevelDataAvailability(int playerLevel);

private:
    Task<LevelInformation> LoadShippedLayout(std::shared_ptr<LevelData> levelData);
    Task<LevelInformation> LoadRemoteLayout(std::shared_ptr<LevelData> levelData, std::string earlierErrors);

    std::shared_ptr<IPlayerProgression> _playerProgression;
    std::shared_ptr<IFileSystem> _fileSystem;
    std::shared_ptr<pitfold::LevelsDownloader> _levelsDownloader;
    std::shared_ptr<LevelAssetsDownloader> _assetsDownloader;
    std::unique_ptr<LevelAvailabilityProvider> _availabilityProvider;
    std::string _serverUrl;
};

} // namespace pitfold
