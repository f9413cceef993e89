/*
 * Gives the rest of the game one place to ask for a level's layout and assets. Layouts come either
 * from a file shipped with the game or from one fetched from the server, and the shipped file is
 * tried first. Downloading layouts is left to the levels downloader, assets to the assets
 * downloader, and the overall check to the availability provider, which calls back into this class
 * to load layouts. Background requests are started and left to run, while the blocking ones are
 * awaited or polled by the download screen's controller.
 */
#include "game/progression/download/LevelDataSource.h"

#include "core/Log.h"
#include "core/async/Workers.h"
#include "core/io/Files.h"
#include "core/text/Text.h"
#include "core/time/Time.h"
#include "game/progression/ContentServer.h"
#include "game/progression/PlayerDataProgression.h"
#include "game/progression/ProgressionService.h"
#include "game/progression/bundles/LevelAssetsDownloader.h"
#include "game/progression/download/LevelAvailabilityProvider.h"
#include "game/progression/download/LevelsDownloader.h"
#include "game/progression/layout/Level.h"
#include "sdk/foundation/FileSystem.h"

namespace pitfold {
namespace {

using LevelDownloadTelemetry::Category;
using LevelDownloadTelemetry::DownloadType;

// How much of a corrupted layout is quoted in the error message.
constexpr size_t QuotedCharacters = 10;

LevelInformation NotAvailable(const std::string& errors) {
    return {.Error = "Level data is not available. " + errors};
}

} // namespace

const std::shared_ptr<LevelDataSource>& LevelDataSource::Instance() {
    static const auto instance =
        std::make_shared<LevelDataSource>(ProgressionService::Instance(), PlayerDataProgression::Instance());
    return instance;
}

// Members are initialised in the order of their declaration, whatever the order here, so
// _playerProgression and _assetsDownloader must be declared before the members that are built from
// them.
LevelDataSource::LevelDataSource(std::shared_ptr<IProgressionService> progressionService,
                                 std::shared_ptr<IPlayerProgression> playerProgression)
    : _playerProgression(std::move(playerProgression)),
      _fileSystem(IFileSystem::Default()),
      _levelsDownloader(std::make_shared<pitfold::LevelsDownloader>()),
      _assetsDownloader(std::make_shared<LevelAssetsDownloader>(_playerProgression)),
      _availabilityProvider(
          std::make_unique<LevelAvailabilityProvider>(this, std::move(progressionService), _assetsDownloader)),
      _serverUrl(Text::TrimEnd(ContentServer::Current().LevelsUrl, "/")) {}

// Defined here because destroying the availability provider through its unique_ptr needs the
// complete type, which this file includes.
LevelDataSource::~LevelDataSource() = default;

// A full https address is kept, and anything else is appended to the server address with a single
// slash between them. The path "/packs/level 7.json" becomes the server address followed by
// "/packs/level%207.json". An empty path still gives a non-empty URL, so callers test for that
// first.
std::string LevelDataSource::GetServerUrl(std::string_view filePath) const {
    const std::string url =
        filePath.starts_with("https://") ? std::string(filePath) : _serverUrl + "/" + Text::TrimStart(filePath, "/");
    // The level creator's file names have blanks in them.
    return Text::Replace(url, " ", "%20");
}

bool LevelDataSource::HasShippedLayout(const LevelData& levelData) const {
    // The path comes from a downloaded document.
    return Files::IsSafeRelativePath(levelData.JsonFilePath) &&
           _fileSystem->FileExists(levelData.JsonFilePath, TargetDirectory::StreamingAssets);
}

// Says only that a layout file exists, shipped or downloaded; whether it parses shows when it is
// loaded. A null level counts as not available.
bool LevelDataSource::IsLevelLayoutAvailable(const std::shared_ptr<LevelData>& levelData) const {
    if (!levelData) return false;
    if (HasShippedLayout(*levelData)) return true;
    return !levelData->RemoteLevelUrl.empty() &&
           _levelsDownloader->LevelFileExists(GetServerUrl(levelData->RemoteLevelUrl));
}

// Falls back from the shipped file to the downloaded one. The error of the first attempt is handed
// on, so the final message covers both.
Task<LevelInformation> LevelDataSource::LoadLevelLayout(std::shared_ptr<LevelData> levelData) {
    if (!levelData) co_return {.Error = "Level layout is not available. LevelData is null"};
    if (!IsLevelLayoutAvailable(levelData)) co_return {.Error = "Level layout is not available"};

    LevelInformation shipped;
    if (!levelData->JsonFilePath.empty()) shipped = co_await LoadShippedLayout(levelData);
    if (shipped.Ready) co_return shipped;
    // Without a remote address there is nothing to fall back on.
    if (levelData->RemoteLevelUrl.empty()) co_return NotAvailable(shipped.Error);
    co_return co_await LoadRemoteLayout(levelData, shipped.Error);
}

Task<LevelInformation> LevelDataSource::LoadShippedLayout(std::shared_ptr<LevelData> levelData) {
    // Refers into the level, which the coroutine's own shared_ptr parameter keeps alive across the
    // await.
    const std::string& path = levelData->JsonFilePath;
    if (!HasShippedLayout(*levelData)) {
        Log::Error("The local level file for {} does not exists, falling back to {}", path,
                   levelData->RemoteLevelUrl.empty() ? "No Remote Path" : levelData->RemoteLevelUrl);
        // An empty result that is not ready sends the caller on to the remote layout.
        co_return {};
    }
    try {
        // Reading and parsing run on a worker to keep them off the calling thread. The lambda
        // copies the file system pointer and the path, so it does not depend on this object or on
        // the coroutine's locals.
        const auto level = co_await RunOnWorker([fileSystem = _fileSystem, path] {
            return DeserializeFromString(fileSystem->ReadTextFile(path, TargetDirectory::StreamingAssets));
        });
        // A null level counts as a failure, just like an exception, and ends in the error below.
        if (level) co_return {.Ready = true, .Level = level};
    } catch (const std::exception& error) {
        Log::Exception(error, path);
    }
    co_return {.Error = "Couldn't load asset from " + path + ". "};
}

Task<LevelInformation> LevelDataSource::LoadRemoteLayout(std::shared_ptr<LevelData> levelData,
                                                         std::string earlierErrors) {
    const std::string url = GetServerUrl(levelData->RemoteLevelUrl);
    const std::optional<std::string> text = co_await _levelsDownloader->GetLevelAsync(url);
    if (!text)
        co_return NotAvailable(earlierErrors + "Couldn't load downloaded level from " + levelData->RemoteLevelUrl +
                               ". ");
    try {
        co_return {true,
                   co_await RunOnWorker([text] { return pitfold::LevelsDownloader::ParseDownloadedLayout(*text); })};
    } catch (const std::exception& error) {
        // Without this the broken file would still count as an available layout, and
        // RequestLevelLayoutBlockingDownload would return without fetching it again.
        _levelsDownloader->DeleteLevel(url);
        co_return {.Error =
                       fmt::format("Level data corrupted. Url: {} Error: {} {} Data: {}", levelData->RemoteLevelUrl,
                                   TypeName(typeid(error)), error.what(), Text::Truncate(*text, QuotedCharacters))};
    }
}

std::shared_ptr<Level> LevelDataSource::DeserializeFromString(const std::string& contents) {
    return Level::Deserialize(contents);
}

// Does not look for an existing file or an empty address; BackgroundLevelDownloadManager tests for
// both before it calls this.
void LevelDataSource::RequestLevelLayoutBackgroundDownload(Owner owner, const LevelData& levelData,
                                                           DownloadedCallback completeCallback) {
    _levelsDownloader->RequestLevelDownload(GetServerUrl(levelData.RemoteLevelUrl),
                                            Owned(owner, std::move(completeCallback)));
}

// Returns normally even if the download fails, and only the telemetry records the outcome. The
// caller has to load the layout afterwards to learn whether it is usable.
Task<> LevelDataSource::RequestLevelLayoutBlockingDownload(std::shared_ptr<LevelData> levelData) {
    // Leaves before any tracking, so a started event is sent only when a download is really
    // attempted.
    if (!levelData || IsLevelLayoutAvailable(levelData) || levelData->RemoteLevelUrl.empty()) co_return;
    LevelDownloadTelemetry::TrackDownloadStarted(levelData->Name, DownloadType::Blocking, Category::Layout,
                                                 _playerProgression->CurrentLevel());
    const double startTime = Time::Real();
    const auto text = co_await _levelsDownloader->GetLevelAsync(GetServerUrl(levelData->RemoteLevelUrl));
    LevelDownloadTelemetry::TrackDownloadCompleted(levelData->Name, DownloadType::Blocking, Category::Layout,
                                                   text.has_value(), Time::Real() - startTime,
                                                   _playerProgression->CurrentLevel());
}

Task<> LevelDataSource::RequestLevelAssetsBackgroundDownload(std::shared_ptr<LevelData> levelData) {
    try {
        // Makes repeated calls harmless for levels whose assets are complete, which matters
        // because each background pass asks again for the levels it meets.
        if (_assetsDownloader->AreDependenciesDownloaded(*levelData)) co_return;
    } catch (const std::exception&) {
        Log::Error("Exception occured while checking existing content for level {}, skipping background download.",
                   levelData->Name);
        // Nobody is waiting for a background download, so a failed check is logged and the level
        // skipped.
        co_return;
    }
    Log::Info("Downloading assets for level {}", levelData->Name);
    _assetsDownloader->RequestLevelContentBackgroundDownload(*levelData);
}

// Returns a handle for the caller to poll, since it shows the progress while the download runs.
std::shared_ptr<IDownloadHandle> LevelDataSource::RequestLevelAssetsBlockingDownload(const LevelData& levelData) {
    return _assetsDownloader->RequestLevelContentBlockingDownload(levelData.Name, levelData);
}

// In bytes; the controller takes 0 to mean that no assets are left to download.
Task<int64_t> LevelDataSource::GetLevelAssetDownloadSize(std::shared_ptr<LevelData> levelData) {
    co_return _assetsDownloader->GetDownloadSize(*levelData);
}

// Not a coroutine itself: it hands the provider's task straight to the caller.
Task<LevelCheckResult> LevelDataSource::GetLevelDataAvailability(int playerLevel) {
    return _availabilityProvider->GetLevelDataAvailability(playerLevel);
}

} // namespace pitfold
