/*
 * Starts the program: sets up the hosted client, chooses the application to run and awaits its
 * start-up. Both entry points use the one shared stopwatch source, so times begun in either are
 * kept together.
 */
#include "game/startup/ApplicationLoader.h"

#include "core/Environment.h"
#include "core/Log.h"
#include "engine/scene/Scenes.h"
#include "game/backend/NetworkConfiguration.h"
#include "game/backend/hosted/PlayfabSerializer.h"
#include "game/progression/creator/TestLevelModel.h"
#include "game/startup/LevelEditorApplication.h"
#include "game/startup/steps/HandOverSteps.h"
#include "sdk/foundation/Stopwatch.h"

namespace pitfold::ApplicationLoader {
namespace {

void ConfigureHostedClient() {
    HostedClient::TitleId = NetworkConfiguration::Current().PlayfabTitle;
    HostedClient::DeveloperSecretKey = NetworkConfiguration::Current().PlayfabDeveloperKey;
    HostedClient::Serializer = std::make_shared<PlayfabSerializer>();
}

std::shared_ptr<IApplication> CreateApplication(IStopwatchSource& stopwatches) {
    // The test level is loaded only in the editor, as the check before it stops the expression
    // elsewhere.
    const bool triesLevelOut = Environment::Current().IsEditor() && TestLevelModel::Load()->IsPendingTest;
    if (!triesLevelOut) return std::make_shared<PitfoldApplication>(stopwatches);
    // Of the two editor applications, only the other one is given the stopwatches.
    if (TestLevelModel::Load()->IsPendingInIsolation) return std::make_shared<LevelEditorApplication>();
    return std::make_shared<LevelEditorRuntimeApplication>(stopwatches);
}

} // namespace

void SubsystemRegistration() {
    ForegroundOnlyStopwatchSource::SharedInstance().Start(StartupStopwatches::TimeInSplash);
}

Task<> Main() {
    try {
        ConfigureHostedClient();
        IStopwatchSource& stopwatches = ForegroundOnlyStopwatchSource::SharedInstance();
        stopwatches.Start(StartupStopwatches::Total);
        // In a scene other than "Init" no application is made here, and one that is already set in
        // `Current` is started instead; with none, the start ends with a warning.
        if (Scenes::ActiveName() == "Init") IApplication::Current = CreateApplication(stopwatches);
        if (!IApplication::Current)
            co_return Log::Warning("There is no `IApplication` instance controlling this start up.");
        // Awaited inside the `try`, so that an exception thrown during start-up is logged below.
        co_await IApplication::Current->Startup();
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
}

} // namespace pitfold::ApplicationLoader
