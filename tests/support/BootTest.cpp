/*
 * Starts the whole application inside the test process, against a local server set up on files in
 * a temporary folder. The constructor lays out those files, starts the server and routes HTTP
 * traffic to it before anything launches. Launch then begins or restarts the application, and
 * FinishBoot runs frames until an analytics event sets the flag they share. The same subscription
 * fills the lists that TakeEvents empties.
 */
#include "support/BootTest.h"

#include "core/io/Files.h"
#include "engine/assets/BundleBuilder.h"
#include "engine/scene/Scenes.h"
#include "engine/ui/UiInspector.h"
#include "engine/ui/controls/Button.h"
#include "game/save/PfdSaveGame.h"
#include "game/startup/ApplicationLoader.h"
#include "game/startup/PitfoldApplication.h"
#include "platform/http/HttpTransport.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/foundation/FileSystem.h"
#include "server/LocalServer.h"

namespace pitfold {

BootTest::BootTest() {
    const std::filesystem::path served = ServerFolder() / "served";
    BundleBuilder::Build({{}, served / "bundles/v8.3/Primary", ServerFolder() / "catalog.json"});
    const char* packs = R"({"CoreLevelPacks": [{"PackId": "a", "LevelDatas": [{"Name": "1"}]}]})";
    Files::Write(served / "progression/progression_config.json", packs);
    MountFiles({{"scenes/Game.json", "{}"},
                {"scenes/Gameplay.json", "{}"},
                {"ConfigDefaults/progression_config.json", packs}});

    Server = std::make_unique<server::LocalServer>(server::LocalServer::Options{ServerFolder(), served});
    HttpTransport::RouteServicesTo(Server->Origin());
    AnalyticsEventTracker::EventTracked.Subscribe(Forever, [this](const AnalyticsEvent& event) {
        _events[event.EventName()].push_back(event.GetData());
        if (event.GetData()["name"] == "StartPerformanceMonitoring") _hasBooted = true;
    });
}

BootTest::~BootTest() {
    // The handler holds `this`, so it must go before the members do. The transport shuts down
    // while Server still exists, as members are destroyed after this body.
    AnalyticsEventTracker::EventTracked.Clear();
    HttpTransport::Shutdown();
}

void BootTest::UseLoginFlow() {
    Files::Write(TargetDirectory::Persistent.ToPath("pipeline-config.json"), R"({"UseLoginFlow": true})");
}

void BootTest::Launch() {
    _hasBooted = false;
    // The exchange returns the old value, so only the first call falls through to the full start.
    if (std::exchange(_hasLaunched, true)) {
        if (PfdSaveGame::Instance) Await(PfdSaveGame::Instance->ForcefullySaveAllStatesAsync("Closing"));
        PfdSaveGame::Close();
        PitfoldApplication::RestartApplication();
        return;
    }
    ApplicationLoader::SubsystemRegistration();
    Scenes::LoadNow("Init");
    ApplicationLoader::Main();
}

void BootTest::FinishBoot() {
    if (!RunUntil([this] { return _hasBooted; })) throw std::runtime_error("Start-up never ended.");
    // Reset so that another call waits for the next start-up instead of returning on this one's
    // event.
    _hasBooted = false;
}

void BootTest::Press(const std::string& button) {
    const auto isReachable = [&] {
        const auto found = UiInspector::FindButton(button);
        return found && found->IsReachable();
    };
    if (!RunUntil(isReachable, 20)) throw std::runtime_error("The button " + button + " never showed.");
    UiInspector::FindButton(button)->Owner->Get<Button>()->Click();
}

std::vector<Json> BootTest::TakeEvents(std::string_view name) {
    return std::exchange(_events[std::string(name)], {});
}

} // namespace pitfold
