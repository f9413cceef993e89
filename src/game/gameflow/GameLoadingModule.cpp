/*
 * Takes the player from a level back to a freshly built game scene, under a loading view.
 * ReloadGame leaves the level and calls Reload, which covers the screen, saves a checkpoint,
 * unloads the scenes and hands over to the application. EndLoading is called from outside once the
 * new scene is ready; it reports the timings and takes the view down. The flags below last across
 * scenes, and ILoadingView::Current tells whether the screen is covered.
 */
#include "game/gameflow/GameLoadingModule.h"

#include "engine/scene/Scenes.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/IPlayfabInventory.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/login/ILoginService.h"
#include "game/config/AssetsManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/GameFlowTunables.h"
#include "game/gameflow/IApplication.h"
#include "game/levelplay/level/CameraManager.h"
#include "game/progression/PlayerDataProgression.h"
#include "game/progression/ProgressionService.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/telemetry/IPerformanceMonitor.h"
#include "game/telemetry/MetricsHelper.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/loading/ReloadLoadingView.h"
#include "game/ui/screens/UIManager.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/Stopwatch.h"
#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold::GameLoadingModule {
namespace {

// Each name is both the stopwatch's key and the gauge's name, which is why RecordSeconds takes
// only one.
constexpr const char* FirstLoadTime = "init.time.total";
constexpr const char* ReloadTime = "reload.time.total";

// Once raised it stays up, so the first load is reported once in a process.
bool didTrackFirstLoad = false;
// Raised by StartLoading and taken down by the report, so a load that StartLoading did not begin
// sends no reload time.
bool tracking = false;
// Separate from isLoading because ReloadGame holds it while calling Reload; with one shared flag,
// Reload would turn its own caller away.
bool isReloading = false;
bool isLoading = false;

/// Holds a flag up for as long as it exists.
class Raised {
public:
    // Test the flag before making one: a second holder would lower it while the first still
    // stands. As a local of a coroutine it lasts across each co_await and falls on an exception
    // too.
    explicit Raised(bool& flag) : _flag(flag) { _flag = true; }
    ~Raised() { _flag = false; }

private:
    bool& _flag;
};

/// The backend covers the game with the view of a reload while its data loads, and shows how far it has come.
const struct FillsRunningGame {
    FillsRunningGame() {
        RunningGame::Filled().startLoading = [] { return StartLoading(); };
        RunningGame::Filled().showLoadingProgress = [](float value) {
            if (ILoadingView::Current) ILoadingView::Current->SetProgress(value);
        };
    }
} fillsRunningGame;

IStopwatchSource& StopwatchSource() {
    return ForegroundOnlyStopwatchSource::SharedInstance();
}

// A stopwatch that does not exist counts as 0, so a step that was not timed does not stop the
// report.
double Milliseconds(const std::string& stopwatchName) {
    const auto stopwatch = StopwatchSource().Get(stopwatchName);
    return stopwatch ? stopwatch->Elapsed().TotalMilliseconds() : 0;
}

// The caller's static pointer keeps the gauge between calls. The gauge takes seconds, the
// stopwatch gives milliseconds: 2500 is recorded as 2.5. The analytics events keep milliseconds.
void RecordSeconds(std::shared_ptr<IMetricRecorder>& gauge, const char* name) {
    if (!gauge)
        gauge = IMetricRecorderFactory::Default()->CreateGauge(name, "s", {MetricsHelper::GetPlayerCountryCodeLabel()});
    gauge->Record(Milliseconds(name) / 1000, {std::make_shared<PackIdLabel>()});
}

void TrackFullReload() {
    static std::shared_ptr<IMetricRecorder> gameInitTimeRecorder;
    static std::shared_ptr<IMetricRecorder> reloadTimeRecorder;
    if (const auto sceneInit = StopwatchSource().Get("game_scene_init")) sceneInit->Stop();

    // With no active pack the event still goes out, with a null pack_id and a level_id of -1.
    const auto pack = ProgressionService::Instance()->GetActivePack();
    Json parameters = Json::Object({
        {"pack_id", pack ? Json(pack->PackId) : Json()},
        {"level_id", pack ? ProgressionService::Instance()->GetCorePackIndex(pack->PackId) : -1},
        {"i_level", PlayerDataProgression::Instance()->CompletedLevels()},
    });
    // The flag goes up before the work, so a report that throws halfway is not tried again at the
    // next load.
    if (!std::exchange(didTrackFirstLoad, true)) {
        RecordSeconds(gameInitTimeRecorder, FirstLoadTime);
        parameters.Set("elapsed_time_total", Milliseconds(FirstLoadTime));
        parameters.Set("login_attempts", ILoginService::Default->TotalLoginAttempts());
        parameters.Set("elapsed_time_in_splash", Milliseconds("time_in_splash"));
        parameters.Set("elapsed_time_init_pipeline", Milliseconds("init_pipeline"));
        parameters.Set("elapsed_time_game_scene_init", Milliseconds("game_scene_init"));
        Analytics::CustomEvent("game_init_time", parameters);
    }
    if (std::exchange(tracking, false)) {
        RecordSeconds(reloadTimeRecorder, ReloadTime);
        parameters.Set("elapsed_time", Milliseconds(ReloadTime));
        Analytics::CustomEvent("end_to_menu_time", parameters);
    }
}

// ReloadGame runs this guarded, so a failure here does not keep the reload from happening. A
// missing camera or panel is only logged.
void LeaveLevel() {
    IPerformanceMonitor::SetLoading();
    IPlayfabManager& backend = *Require(IPlayfabManager::Instance(), "the backend");
    Require(backend.Inventory(), "the backend's inventory")->SendCurrentInventoryChanges();
    if (const Ref<CameraManager> camera = CameraManager::Instance())
        camera->OnGameEnd();
    else
        Log::Error("CameraManager instance is null on reload");

    const Ref<UIManager> ui = UIManager::Instance();
    if (ui && ui->Game)
        ui->Game->Close();
    else
        Log::Error(ui ? "Game panel is null on reload" : "UIManager is null on reload");
}

} // namespace

Task<> StartLoading() {
    // A view that is already up keeps its stopwatch running, so the time counts from the first
    // call.
    if (ILoadingView::Current) co_return;
    StopwatchSource().Start(ReloadTime);
    tracking = true;
    // Set before the wait, so that a second call made while the view is still appearing returns at
    // once.
    ILoadingView::Current = std::make_shared<ReloadLoadingView>();
    co_await ILoadingView::Current->Show();
}

Task<> EndLoading() {
    // This copy keeps the view alive through Hide, and lets the end of the function tell whether
    // Current has changed.
    const std::shared_ptr<ILoadingView> view = ILoadingView::Current;
    if (!view) co_return;
    // Reported before the view hides, so its fading is not counted; guarded, so a failed report
    // cannot leave the screen covered.
    Log::Guarded(TrackFullReload);
    co_await view->Hide();
    // A hard reload may have put up a view of its own meanwhile.
    if (ILoadingView::Current == view) ILoadingView::Current.reset();
}

Task<> ReloadGame() {
    if (isReloading) co_return Log::Error("Tried running game reload more than once!");
    const Raised reloading(isReloading);
    Log::Guarded(LeaveLevel);
    try {
        co_await Reload();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

Task<> Reload() {
    if (isLoading) co_return Log::Error("Reload is already running");
    const Raised loading(isLoading);
    // The cover comes first, so the player does not see the scenes being taken down, and the
    // checkpoint is awaited before they go.
    co_await StartLoading();
    co_await Require(PfdSaveGame::Checkpoints, "the save")->TriggerAsync(GameFlowCheckpointKind::ReloadStarted);
    // In one frame, since each of the two scenes calls into the other.
    co_await WhenAll({Scenes::Unload("Gameplay"), GameFlowTunables::PersistentMainScene(*ABTestManager::Instance)
                                                      ? Task<>()
                                                      : Scenes::Unload("Game")});
    // Comes after the unloading and before the application builds the game again, so the old
    // scenes are gone when the context changes.
    AssetsManager::SwitchToNewLevelContext();
    co_await IApplication::Current->Reload();
}

} // namespace pitfold::GameLoadingModule
