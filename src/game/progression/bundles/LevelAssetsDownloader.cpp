/*
 * Builds a download request from a level's labels, attaches telemetry to it and hands it to the
 * shared download manager, either for the background queue or as a blocking download. The level
 * name serves as the request's id, so it decides which requests count as the same download. Size
 * queries use the same cleaned label list as the downloads do.
 */
#include "game/progression/bundles/LevelAssetsDownloader.h"

#include "core/Log.h"
#include "game/progression/IPlayerProgression.h"
#include "game/progression/LevelData.h"
#include "game/progression/bundles/BundleDownloadManager.h"
#include "game/progression/bundles/ContentBundleService.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

using LevelDownloadTelemetry::Category;
using LevelDownloadTelemetry::DownloadType;

std::vector<std::string> GetContentBundleDependencies(const LevelData& level) {
    std::vector<std::string> labels = level.UsedLabels;
    // Works on a copy, so the level keeps its own list. Labels "forest", "" and "cave" leave two
    // keys.
    std::erase(labels, "");
    return labels;
}

} // namespace

LevelAssetsDownloader::LevelAssetsDownloader(std::shared_ptr<IPlayerProgression> playerProgression)
    : _playerProgression(std::move(playerProgression)) {}

void LevelAssetsDownloader::RequestLevelContentBackgroundDownload(const LevelData& levelData) {
    Log::Info("Requesting background download for {}", levelData.Name);
    BundleDownloadManager::Instance()->RegisterBackgroundDownload(
        CreateDownloadRequest(levelData.Name, levelData, DownloadType::Background));
}

// The name comes from the caller here, while the background variant uses the level's own. A
// running background download is taken over only if the two are equal.
std::shared_ptr<IDownloadHandle>
LevelAssetsDownloader::RequestLevelContentBlockingDownload(const std::string& levelName, const LevelData& levelData) {
    Log::Info("Requesting blocking download for {}", levelName);
    return BundleDownloadManager::Instance()->DownloadBlockingRequest(
        CreateDownloadRequest(levelName, levelData, DownloadType::Blocking));
}

int64_t LevelAssetsDownloader::GetDownloadSize(const LevelData& level) const {
    const int64_t size = ContentBundleUtils::GetDownloadSize(GetContentBundleDependencies(level));
    // Turns the -1 of the size query back into an exception, so an unknown size cannot pass for a
    // number of bytes. Zero is valid and means that nothing is missing.
    if (size < 0) throw std::runtime_error("Download size is invalid.");
    return size;
}

std::shared_ptr<BundleDownloadRequest> LevelAssetsDownloader::CreateDownloadRequest(const std::string& levelName,
                                                                                    const LevelData& levelData,
                                                                                    DownloadType downloadType) {
    auto request = std::make_shared<BundleDownloadRequest>(levelName);
    for (std::string& label : GetContentBundleDependencies(levelData))
        request->AddKey(std::move(label));

    // Name and type are captured by value because the callbacks run after this function has
    // returned. The player's current level is read when the event is raised, not when the request
    // is made. If a blocking request takes over a background download, each request reports the
    // transfer under its own type.
    request->StartedCallback.Subscribe(this, [this, levelName, downloadType] {
        LevelDownloadTelemetry::TrackDownloadStarted(levelName, downloadType, Category::Assets,
                                                     _playerProgression->CurrentLevel());
    });
    request->CompletedCallback.Subscribe(this, [this, levelName, downloadType](const IDownloadHandle& handle) {
        LevelDownloadTelemetry::TrackDownloadCompleted(
            levelName, downloadType, Category::Assets, handle.DownloadResult() == DownloadResult::Succeeded,
            handle.DownloadDuration().TotalSeconds(), _playerProgression->CurrentLevel(),
            ExceptionMessage(handle.Exception()));
    });
    return request;
}

} // namespace pitfold
