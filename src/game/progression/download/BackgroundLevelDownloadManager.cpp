/*
 * Downloads upcoming levels in passes. A pass walks the forecast, asks for the assets of levels
 * whose layout is already on the device, and requests missing layouts until a chunk is full. Each
 * layout that arrives triggers the request for its own assets. When the downloader reports that
 * everything is finished, the completion handler starts another pass, provided the last one
 * brought in at least one layout. The list of requested levels and the scheduled flag carry the
 * state from one pass to the next.
 */
#include "game/progression/download/BackgroundLevelDownloadManager.h"

#include "core/Log.h"
#include "core/time/Time.h"
#include "game/progression/PlayerDataProgression.h"
#include "game/progression/ProgressionService.h"
#include "game/progression/download/LevelDataSource.h"
#include "game/progression/download/LevelDownloadTelemetry.h"
#include "game/progression/download/LevelDownloaderConfig.h"
#include "game/progression/download/LevelsDownloader.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

using LevelDownloadTelemetry::Category;
using LevelDownloadTelemetry::DownloadType;

/// Keeps an absurd remote value from stalling the frame that makes the forecast.
constexpr int MaxLevelsAhead = 10'000;

} // namespace

const std::shared_ptr<BackgroundLevelDownloadManager>& BackgroundLevelDownloadManager::Instance() {
    static const auto instance = std::make_shared<BackgroundLevelDownloadManager>(
        LevelDataSource::Instance(), ProgressionService::Instance(), PlayerDataProgression::Instance(),
        std::make_shared<DvrLevelDownloaderConfigSource>());
    return instance;
}

BackgroundLevelDownloadManager::BackgroundLevelDownloadManager(std::shared_ptr<LevelDataSource> levelDataSource,
                                                               std::shared_ptr<IProgressionService> progressionService,
                                                               std::shared_ptr<IPlayerProgression> playerProgression,
                                                               std::shared_ptr<ILevelDownloaderConfigSource> config)
    : _levelDataSource(std::move(levelDataSource)),
      _progressionService(std::move(progressionService)),
      _playerProgression(std::move(playerProgression)),
      _config(std::move(config)) {
    _levelDataSource->LevelsDownloader().AllDownloadsCompleted.Subscribe(
        this, &BackgroundLevelDownloadManager::OnAllDownloadsCompleted);
}

void BackgroundLevelDownloadManager::ScheduleLevelsDownload() {
    const LevelDownloaderConfig config = _config->Config();
    // At level 12 with 5 levels ahead the forecast runs to level 17; a configured 50,000 is cut to
    // 10,000.
    const int lastLevel = _playerProgression->CurrentLevel() + std::min(config.LevelsToDownloadAhead, MaxLevelsAhead);

    // Cleared before the loop so that a completion event raised while requests are still being
    // made returns early, and does not start a second pass over the list being filled here.
    _downloadsScheduled = false;
    _requestedInPass.clear();
    for (const std::shared_ptr<LevelData>& level : _progressionService->GetLevelDatasForecast(lastLevel)) {
        if (_levelDataSource->IsLevelLayoutAvailable(level)) {
            _levelDataSource->RequestLevelAssetsBackgroundDownload(level);
        } else if (level && !level->RemoteLevelUrl.empty()) {
            RequestLayout(level);
            // Only new layout requests count towards the chunk, not levels whose layout is present
            // or repeats. The test follows the request, so a chunk size of 3 stops after the third
            // layout, and a size of 0 still lets one through.
            if (std::ssize(_requestedInPass) >= config.LevelsInSingleChunk) break;
        }
    }
    Log::Info("Scheduled {} levels to download", _requestedInPass.size());
    // The chain goes on only if layouts were requested and the downloader is still busy, since its
    // completion event is what starts the next pass.
    _downloadsScheduled = !_requestedInPass.empty() && _levelDataSource->LevelsDownloader().IsDownloading();
}

void BackgroundLevelDownloadManager::RequestLayout(const std::shared_ptr<LevelData>& levelData) {
    // The endless cycle brings the same level round more than once.
    if (std::ranges::find(_requestedInPass, levelData) != _requestedInPass.end()) return;
    _requestedInPass.push_back(levelData);

    const std::string url = _levelDataSource->GetServerUrl(levelData->RemoteLevelUrl);
    // The completion callback receives just the URL, so both maps are keyed by it. They must be
    // filled before the request is made, because the callback reads them with at(), which throws
    // for an unknown key.
    _levelDataUrlMap.try_emplace(url, levelData);
    _levelDownloadStartTime.try_emplace(url, Time::Real());
    LevelDownloadTelemetry::TrackDownloadStarted(levelData->Name, DownloadType::Background, Category::Layout,
                                                 _playerProgression->CurrentLevel());
    _levelDataSource->RequestLevelLayoutBackgroundDownload(
        this, *levelData, [this](const std::string& levelUrl, std::exception_ptr exception) {
            OnLevelLayoutDownloadCompleted(levelUrl, exception);
        });
}

// Takes its arguments by value because the callback does not await it, and the coroutine may
// outlast the callback's own parameters.
Task<> BackgroundLevelDownloadManager::OnLevelLayoutDownloadCompleted(std::string levelUrl,
                                                                      std::exception_ptr exception) {
    const std::shared_ptr<LevelData> level = _levelDataUrlMap.at(levelUrl);
    LevelDownloadTelemetry::TrackDownloadCompleted(level->Name, DownloadType::Background, Category::Layout, !exception,
                                                   Time::Real() - _levelDownloadStartTime.at(levelUrl),
                                                   _playerProgression->CurrentLevel(), ExceptionMessage(exception));
    if (!exception) co_await _levelDataSource->RequestLevelAssetsBackgroundDownload(level);
}

void BackgroundLevelDownloadManager::OnAllDownloadsCompleted() {
    // Reads and clears the flag in one step, so a completion event that belongs to no pass is
    // ignored.
    if (!std::exchange(_downloadsScheduled, false)) return;
    const auto hasArrived = [this](const auto& level) { return _levelDataSource->IsLevelLayoutAvailable(level); };
    // A pass that got nothing would only be followed by the same one again; the next scene load starts afresh.
    if (std::ranges::any_of(_requestedInPass, hasArrived)) ScheduleLevelsDownload();
}

} // namespace pitfold
