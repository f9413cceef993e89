#include "app/host/GameHost.h"

#include <csignal>
#include <thread>

#include "app/host/LogFile.h"

#include "core/Environment.h"
#include "core/io/Files.h"
#include "core/math/Random.h"
#include "core/time/Clock.h"
#include "core/time/Time.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ShippedContent.h"
#include "engine/input/Input.h"
#include "engine/render/Display.h"
#include "engine/scene/FrameLoop.h"
#include "engine/scene/Scenes.h"
#include "game/startup/ApplicationLoader.h"
#include "game/telemetry/DeepLinkManager.h"
#include "game/telemetry/monitoring/CoralogixService.h"
#include "platform/ads/LocalAdNetwork.h"
#include "platform/device/Device.h"
#include "platform/device/Haptics.h"
#include "platform/http/HttpTransport.h"
#include "sdk/Nimbra.h"
#include "sdk/foundation/IPlatformPreferences.h"
#include "server/Database.h"
#include "server/LocalServer.h"

namespace pitfold {
namespace {

constexpr double ClosingFrameSeconds = 1.0 / 60;
/// Long enough for a slow disk; after it, something is stuck and waiting longer will not help.
constexpr double MaxClosingSeconds = 10;
/// The scene that start-up loads once it is done.
constexpr std::string_view GameScene = "Game";

std::filesystem::path XdgFolder(const char* variable, const char* belowHome) {
    const char* base = std::getenv(variable);
    if (base && base[0] == '/') return std::filesystem::path(base) / "pitfold";
    const char* home = std::getenv("HOME");
    if (!home || !home[0])
        throw std::runtime_error("There is no home folder to keep the game in: give one with --data-dir.");
    return std::filesystem::path(home) / belowHome / "pitfold";
}

/// A file that says who plays here and is there, but cannot be read, nor its spare copy, is not one that is missing:
/// started without it, the game would look for the player elsewhere, find none or another, and save what is played as
/// theirs.
void RequireReadableIdentity() {
    try {
        IPlatformPreferences::RequireReadable();
        Device::UniqueId();
    } catch (const FileError& error) {
        throw std::runtime_error(fmt::format(
            "{} The file says who plays here, and its spare copy cannot be read either: make one of them readable, or "
            "move both away for the game to look for the player in the saves.",
            error.what()));
    }
}

} // namespace

GameHost::GameHost(const HostOptions& options) : _lock(SetUpEnvironment(options)) {
    // Only once the folder is ours, so that a second game that is turned away leaves the first one's log alone.
    LogFile::Open(options.DataFolder.empty()
                      ? Environment::ApartFromContent(XdgFolder("XDG_STATE_HOME", ".local/state"), "log's folder")
                      : Environment::Current().DataFolder);
    RequireReadableIdentity();
    // A peer that hangs up must fail one request, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    if (options.Verbose) Log::SetPrintThreshold(LogSeverity::Info);
    if (options.Clock) Clock::Set(*options.Clock);
    if (options.Seed) Random::InitState(*options.Seed);
    Display::SetSize(options.Size);
    Haptics::SetMotor(Input::Rumble, Input::CanRumble);
    MountShippedContent();
    ConnectServices(options);
}

GameHost::~GameHost() {
    HttpTransport::Shutdown();
    FrameLoop::Shutdown();
    Assets::Reset();
}

std::filesystem::path GameHost::SetUpEnvironment(const HostOptions& options) {
    Environment& environment = Environment::Current();
    const bool ownFolder = !options.DataFolder.empty();
    environment.Build = options.Build;
    environment.LaunchLink = options.LaunchLink;
    environment.DataFolder = Environment::ApartFromContent(ownFolder ? std::filesystem::absolute(options.DataFolder)
                                                                     : XdgFolder("XDG_DATA_HOME", ".local/share"),
                                                           "data folder");
    environment.CacheFolder = Environment::ApartFromContent(
        ownFolder ? environment.DataFolder / "cache" : XdgFolder("XDG_CACHE_HOME", ".cache"), "cache folder");
    if (options.DiskRoom)
        Files::LimitRoom(environment.DataFolder, Files::BytesUnder(environment.DataFolder) + *options.DiskRoom);
    return environment.DataFolder;
}

void GameHost::ConnectServices(const HostOptions& options) {
    if (const std::string contradiction = options.Contradiction(); !contradiction.empty())
        throw std::invalid_argument(contradiction);
    HttpTransport::SetOffline(options.Offline);
    if (options.AdNetwork) LocalAdNetwork::Settings.Behaviour = *ParseEnum<AdNetworkBehaviour>(*options.AdNetwork);
    if (!options.ServerUrl.empty()) return HttpTransport::RouteServicesTo(options.ServerUrl);

    const std::filesystem::path folder = Environment::Current().DataFolder / "services";
    try {
        _server = StartServices(folder);
    } catch (const std::exception& error) {
        // Their database may only be locked or out of reach for now; starting afresh would lose whatever it holds.
        Log::Error("Playing offline. {}", error.what());
        return HttpTransport::SetOffline(true);
    }
    for (const auto& [key, value] : options.RemoteValues)
        _server->SetRemoteValue(key, value);
    HttpTransport::RouteServicesTo(_server->Origin());
}

std::unique_ptr<server::LocalServer> GameHost::StartServices(const std::filesystem::path& folder) {
    const server::LocalServer::Options options{.DataFolder = folder};
    try {
        return std::make_unique<server::LocalServer>(options);
    } catch (const server::DamagedDatabase& error) {
        // Nothing can be read from it, so the services start afresh; the game makes the player's account again from
        // the save. The file stays beside the new one for whoever wants to look into it.
        const std::filesystem::path file = server::Database::FileIn(folder);
        Log::Error("{} It is kept as {}.damaged, and the services start afresh.", error.what(),
                   file.filename().string());
        // A link goes aside as it is, and whatever it points to stays untouched.
        const auto present = [](const std::filesystem::path& path) {
            std::error_code ignored;
            return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
        };
        for (const char* part : {"", "-wal", "-shm"})
            if (present(file.string() + part)) Files::Move(file.string() + part, file.string() + ".damaged" + part);
        return std::make_unique<server::LocalServer>(options);
    }
}

void GameHost::Start() {
    // Once the start-up has handed over to the game, this session's log is one to keep.
    Scenes::Loaded.Subscribe(Forever, [](const std::string& scene) {
        if (scene == GameScene) LogFile::MarkStarted();
    });
    ApplicationLoader::SubsystemRegistration();
    CoralogixService::Start();
    Nimbra::Initialization().PreInitializeAsync();
    Scenes::LoadNow("Init");
    DeepLinkManager::Initialize();
    ApplicationLoader::Main();
}

void GameHost::Close() {
    FrameLoop::BeginQuit();
    for (const double deadline = Time::Real() + MaxClosingSeconds;
         FrameLoop::IsQuitHeld() && Time::Real() < deadline;) {
        FrameLoop::Step(ClosingFrameSeconds);
        if (!Time::IsVirtual()) std::this_thread::sleep_for(std::chrono::duration<double>(ClosingFrameSeconds));
    }
    if (FrameLoop::IsQuitHeld()) Log::Error("Closing although some work has not finished.");
}

} // namespace pitfold
