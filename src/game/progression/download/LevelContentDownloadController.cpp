/*
 * Makes sure the current level is on the device before play goes on. It checks availability,
 * obtains the level's data, and returns without showing anything if layout and content are both
 * present. Otherwise it opens the download screen and loops: wait for the network, download what
 * is missing, and on failure wait for Retry. Failures of the check or of the level data have a
 * retry loop of their own, which opens and closes the screen by itself, so those steps must be
 * over before the main loop takes the screen.
 */
#include "game/progression/download/LevelContentDownloadController.h"

#include "core/Log.h"
#include "core/async/NextRaise.h"
#include "game/config/localization/LocalizedStringsDatabase.h"
#include "game/progression/PlayerDataProgression.h"
#include "game/progression/ProgressionService.h"
#include "game/progression/bundles/DownloadHandle.h"
#include "game/progression/download/ILoadingView.h"
#include "game/progression/download/LevelContentBlockingScreen.h"
#include "game/progression/download/LevelDataSource.h"
#include "game/progression/download/LevelDownloadPopupTelemetry.h"
#include "sdk/foundation/INetworkInformation.h"

namespace pitfold {
namespace {

using namespace LevelAvailabilityExtensions;
using namespace LevelDownloadPopupTelemetry;
using ViewType = LevelContentBlockingScreen::ViewType;

constexpr const char* PopupEventDownloadReason = "Download level content";
constexpr const char* PopupEventNoConnectionReason = "No connection";
constexpr const char* PopupEventLevelAvailabilityErrorReason = "Failed to determine level availability";
constexpr const char* PopupEventLevelDataErrorReason = "Failed to get level data";

// In real seconds.
constexpr double SecondNetworkCheckDelay = 1;
// Where the bar stands once the layout is present and the size of the assets is being looked up.
constexpr float ProgressAfterLayout = 0.1f;

// A loading view must be up, and a loaded scene must contain a download screen, before this is
// called.
Ref<LevelContentBlockingScreen> ShowScreen() {
    const auto screen = Require(ILoadingView::Current, "the loading view")->ShowContentDownloadPopup();
    return Require(screen, "the download screen");
}

bool IsNetworkReachable() {
    return INetworkInformation::Default()->IsNetworkReachable();
}

// Tells whether a layout that has just been downloaded also parses. If not, the attempt counts as
// failed and the player is offered Retry.
Task<bool> CanLoadLayout(std::shared_ptr<LevelData> levelData) {
    const LevelInformation layout = co_await LevelDataSource::Instance()->LoadLevelLayout(levelData);
    if (!layout.Ready) Log::Error(layout.Error);
    co_return layout.Ready;
}

} // namespace

const std::shared_ptr<LevelContentDownloadController>& LevelContentDownloadController::Instance() {
    static const auto instance = std::make_shared<LevelContentDownloadController>(ProgressionService::Instance(),
                                                                                  PlayerDataProgression::Instance());
    return instance;
}

LevelContentDownloadController::LevelContentDownloadController(std::shared_ptr<IProgressionService> progressionService,
                                                               std::shared_ptr<IPlayerProgression> playerProgression)
    : _progressionService(std::move(progressionService)), _playerProgression(std::move(playerProgression)) {}

Task<> LevelContentDownloadController::DownloadCurrentLevelContent() {
    const int level = _playerProgression->CurrentLevel();
    // The check has loaded the layout already, so one that it reports is known to parse.
    const LevelAvailability availability = co_await GetLevelDataAvailability(level);
    const std::shared_ptr<LevelData> levelData = co_await GetLevelData(level);
    if (HasContentAndLayout(availability)) co_return;

    const Screen screen = ShowScreen();
    screen->SetViewType(ViewType::Downloading);
    TrackPopupOpened(level, PopupEventDownloadReason,
                     fmt::format("Level Name = {}, Availability = {}", levelData->Name, FlagNames(availability)));
    while (true) {
        co_await WaitForNetwork(screen);
        screen->SetViewType(ViewType::Downloading);
        try {
            // True is the only way out of the loop. The availability is still the one found at the
            // start, so a retry goes through the layout step again; that request returns at once
            // if the file has arrived in the meantime.
            if (co_await DownloadLevel(screen, levelData, availability)) break;
        } catch (const std::exception& error) {
            Log::Error("An exception was being thrown while downloading the level {}: {}", levelData->Name,
                       error.what());
        }
        // Stands after the handler because C++ does not allow co_await inside a catch block. This
        // way it also serves a download that returned false without throwing.
        co_await WaitForRetry(screen, ViewType::Failed);
    }
    screen->Hide();
    TrackPopupClosed(level);
}

// Repeats the check until it is not blocked. A level with missing parts passes, since only a bad
// configuration or a failed check blocks.
Task<LevelAvailability> LevelContentDownloadController::GetLevelDataAvailability(int level) {
    while (true) {
        const LevelCheckResult result = co_await LevelDataSource::Instance()->GetLevelDataAvailability(level);
        if (!result.IsBlocked()) co_return result.Availability;
        Log::Error("Error checking the availability of level {}. {}", level, result.ToDiagnosticString());
        co_await ShowFailureUntilRetry(PopupEventLevelAvailabilityErrorReason, result.ToDiagnosticString());
    }
}

// Asks for the forecast again after each Retry, so the level returned is never null.
Task<std::shared_ptr<LevelData>> LevelContentDownloadController::GetLevelData(int level) {
    while (true) {
        const auto forecast = _progressionService->GetLevelDatasForecast(level);
        if (!forecast.empty() && forecast.front()) co_return forecast.front();
        co_await ShowFailureUntilRetry(PopupEventLevelDataErrorReason, fmt::format("Level index = {}", level));
    }
}

// Returns only when the network is reachable. A second look after a short delay keeps a brief
// dropout from bringing up the connection view. After Retry the loop tests again, so a click while
// still offline leads back to the same view.
Task<> LevelContentDownloadController::WaitForNetwork(Screen screen) {
    while (!IsNetworkReachable()) {
        co_await WaitRealSeconds(SecondNetworkCheckDelay);
        if (IsNetworkReachable()) break;
        TrackPopupOpened(_playerProgression->CurrentLevel(), PopupEventNoConnectionReason);
        co_await WaitForRetry(screen, ViewType::NoConnection);
        screen->SetViewType(ViewType::Downloading);
    }
}

// Returns false for a failure that is reported without an exception; exceptions pass through to
// the caller's loop.
Task<bool> LevelContentDownloadController::DownloadLevel(Screen screen, std::shared_ptr<LevelData> levelData,
                                                         LevelAvailability levelAvailability) {
    // The reference stays valid across the suspensions below because it refers to a function-local
    // static.
    const std::shared_ptr<LevelDataSource>& source = LevelDataSource::Instance();
    // Clears the size and progress that an earlier attempt may have left on the screen.
    screen->SetDownloadSize(0);
    screen->SetProgress(0);
    if (!HasLayout(levelAvailability)) {
        screen->SetOperationName(LocalizedStringsDatabase::DownloadInfo1.Get());
        co_await source->RequestLevelLayoutBlockingDownload(levelData);
        screen->SetOperationName(LocalizedStringsDatabase::DownloadInfo2.Get());
        // The layout request reports no outcome, so loading the layout is what shows whether it
        // succeeded.
        if (!co_await CanLoadLayout(levelData)) co_return false;
    }

    screen->SetProgress(ProgressAfterLayout);
    screen->SetOperationName(LocalizedStringsDatabase::DownloadInfo3.Get());
    const int64_t size = co_await source->GetLevelAssetDownloadSize(levelData);
    // Nothing is left to fetch, so the level is ready without starting a download.
    if (size == 0) co_return true;

    screen->SetOperationName(LocalizedStringsDatabase::DownloadInfo4.Get());
    screen->SetDownloadSize(double(size));
    const std::shared_ptr<IDownloadHandle> download = source->RequestLevelAssetsBlockingDownload(*levelData);
    // Polls the handle once per frame, which keeps the bar moving while the game goes on running.
    while (download->IsDownloading()) {
        screen->SetProgress(download->GetDownloadProgress());
        co_await NextFrame();
    }
    // The loop above ends on failure as well as on success, so the result has to be asked for.
    co_return download->DownloadResult() == DownloadResult::Succeeded;
}

// Shows the screen for one failure and hides it after Retry, so each opened event in the telemetry
// is followed by its closed event. The strings are taken by value because the coroutine is
// suspended while it waits for the player.
Task<> LevelContentDownloadController::ShowFailureUntilRetry(std::string reason, std::string details) {
    const Screen screen = ShowScreen();
    TrackPopupOpened(_playerProgression->CurrentLevel(), reason, details);
    co_await WaitForRetry(screen, ViewType::Failed);
    screen->Hide();
    TrackPopupClosed(_playerProgression->CurrentLevel());
}

Task<> LevelContentDownloadController::WaitForRetry(Screen screen, ViewType viewType) {
    TrackRetryPopup(viewType);
    screen->SetViewType(viewType);
    // Waits for a click that comes after the view is shown; the caller decides what to try again.
    co_await NextRaise(screen->RetryClicked);
}

} // namespace pitfold
