/*
 * Prepares connectivity, consent, the SDK, HTTP clients and the hosted backend's manager for the
 * later steps. Objects that must exist once are guarded by a check for an instance or by a static
 * flag, so a restart does not make them twice. Waiting is limited where it can be: the network
 * gets three seconds, and of the SDK's second phase only the remote configuration holds up
 * start-up. Remote values can go on changing the analytics client after its step has ended.
 */
#include "game/startup/steps/PlatformSteps.h"

#include "core/Log.h"
#include "core/object/Lifespan.h"
#include "engine/scene/Scenes.h"
#include "engine/scene/Template.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/config/tunables/DVR.h"
#include "game/progression/download/TextContentDownloader.h"
#include "game/telemetry/IPerformanceMonitor.h"
#include "game/telemetry/InitializationTelemetry.h"
#include "platform/device/Preferences.h"
#include "platform/services/CrashReporter.h"
#include "sdk/Nimbra.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/foundation/INetworkInformation.h"
#include "sdk/http/HttpClientFactory.h"
#include "sdk/privacy/PrivacyService.h"
#include "sdk/remote/Config.h"

namespace pitfold {
namespace {

constexpr double ConnectivityTimeoutSeconds = 3;

/// Once for each installation, drops the remote configuration that older builds cached.
void CleanOldConfigCache() {
    constexpr const char* CleanedKey = "64cacheclean";
    // Only the presence of the key counts, not its value. It is saved before the file is deleted,
    // so the deletion is not repeated even if it fails.
    if (Preferences::HasKey(CleanedKey)) return;
    Preferences::SetInt(CleanedKey, 1);
    Preferences::Save();
    IFileSystem::Default()->DeleteFile("cohortex/remote-config-cache.json", TargetDirectory::Persistent);
}

void ConfigureTarvoAnalytics(bool useReducedExpireTime) {
    HttpClientOptions options;
    // Without the flag the options keep their defaults, so a change from true to false configures
    // the client without the one-minute limit.
    if (useReducedExpireTime) options.ExpireTime = TimeSpan::FromMinutes(1);
    HttpClientFactory::Instance().Configure("sdk.tarvo_analytics", std::move(options));
}

Task<> MonitorTarvoSdkInit() {
    co_await Nimbra::Initialization().InitializeAsync();
    // Reached only if the initialisation returns without an exception, so a failed one is not
    // recorded as a success.
    InitializationTelemetry::TrackStepSuccess("NimbraLateInit");
}

} // namespace

Task<> InstantiateConnectivityManagerStep::ExecuteAsync() {
    if (!ConnectivityManager::Instance()) Prefab<>(ConnectivityManager::TemplateKey).Instantiate();
    return {};
}

Task<> WaitForSdkFirstStepInit::ExecuteAsync() {
    CleanOldConfigCache();
    CrashReporter::SetCustomKey("env", "production");
    return Nimbra::Initialization().PreInitializeAsync();
}

Task<> WaitForConnectivity::ExecuteAsync() {
    const auto isReachable = [] { return INetworkInformation::Default()->IsNetworkReachable(); };
    if (!co_await WaitUntil(isReachable, ConnectivityTimeoutSeconds))
        Log::Warning("Network not reachable at start of the app.");
}

Task<> RequestConsentInitStep::ExecuteAsync() {
    return PrivacyService::Instance().RequestAllConsents();
}

Task<> StartSdkInitAndWaitForConfig::ExecuteAsync() {
    const CompletionSource<> configReady;
    // The callback is registered before the SDK is started, so a configuration that arrives
    // quickly is not missed. It holds its own copy of the source, because this function returns
    // before the callback may run.
    Config::OnInitialized(Forever, [configReady] { configReady.SetResult(); });
    Config::AutomaticallyApplyConfigUpdates = true;

    // Each start listens afresh.
    static Lifespan followingExpireTime;
    // The lifespan is static because the subscription has to outlast this call. Begin comes first,
    // so that Current belongs to this start.
    followingExpireTime.Begin();
    DVR::TaUseReducedHttpExpireTime().Subscribe(followingExpireTime.Current(), ConfigureTarvoAnalytics);

    // Started without being awaited: the step ends when the configuration is ready, even if the
    // rest of the SDK is still busy.
    MonitorTarvoSdkInit();
    return configReady.GetTask();
}

Task<> ConfigureNetworkStep::ExecuteAsync() {
    // The flag is shared by all instances of the step, so the clients are configured once in a
    // process, even if a restart makes new step objects.
    if (std::exchange(_isSubscribed, true)) return {};
    HttpClientFactory::Instance().Configure(TextContentDownloader::HttpClientName);
    HttpClientFactory::Instance().Configure("sdk-cdn-config-source");
    return {};
}

Task<> PreparePlayfabManagerStep::ExecuteAsync() {
    if (PlayfabManager::HasInstance()) return {};
    const Ref<PlayfabManager> manager = Prefab<PlayfabManager>(PlayfabManager::TemplateKey).Instantiate();
    Scenes::KeepAcrossLoads(manager->GetNode());
    PlayfabManager::InitializeInstance(manager);
    return {};
}

Task<> ApplyDvrUpdatesStep::ExecuteAsync() {
    // Held-back values are applied first; from then on updates apply by themselves.
    Config::ApplyPendingConfigUpdates();
    Config::AutomaticallyApplyConfigUpdates = true;
    return {};
}

Task<> StartPerformanceMonitoring::ExecuteAsync() {
    IPerformanceMonitor::Create();
    return {};
}

} // namespace pitfold
