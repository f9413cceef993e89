/*
 * Applies remote engine settings, warms up shaders, picks up a level under test and loads the
 * game's scenes. Remote values decide the quality level, whether the physics settings are replaced
 * and whether shaders are warmed up at all. A shader collection that cannot be found or downloaded
 * costs a warning, and start-up goes on. The level under test reaches the game through the static
 * IGameManager::ForceLevel.
 */
#include "game/startup/steps/HandOverSteps.h"

#include "core/Log.h"
#include "core/time/Time.h"
#include "engine/assets/Bundles.h"
#include "engine/physics/Physics.h"
#include "engine/render/Display.h"
#include "engine/render/Quality.h"
#include "engine/render/ShaderVariantCollection.h"
#include "engine/scene/Scenes.h"
#include "game/config/IGameManager.h"
#include "game/config/tunables/DVR.h"
#include "game/progression/LevelData.h"
#include "game/progression/creator/TestLevelModel.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/Stopwatch.h"

namespace pitfold {
namespace {

void SetPhysicsTimestamp() {
    Time::SetFixedDelta(float(DVR::PhysicsFixedTimestep().Value()));
    Time::SetMaximumDelta(float(DVR::PhysicsMaximumTimestep().Value()));
    Physics::SetSolverIterations(DVR::PhysicsDefaultSolverIterations().Value());
    Physics::SetSleepThreshold(float(DVR::PhysicsSleepThreshold().Value()));
    // The values are read back from Time, so the log shows what the engine holds now rather than
    // what was asked for.
    Log::Info("Applied remote physics config - fixedDeltaTime: {}, maximumDeltaTime: {}", Time::FixedDelta(),
              Time::MaximumDelta());
}

std::string CollectionKey(const char* name) {
    return std::string("config/") + name;
}

/// `kind` is for the log, in lower case and capitalised.
void WarmUpCollection(const char* name, const char* kind, const char* capitalKind) {
    // The collection is used without a check, so callers first make sure that it is there: one
    // asks Assets::Exists, the other downloads it.
    const auto collection = Assets::Load<ShaderVariantCollection>(CollectionKey(name));
    if (collection->IsWarmedUp()) return Log::Info("[Prewarm Shaders] {} collection already warmed up", capitalKind);
    Log::Info("[Prewarm Shaders] Warming up {} collection: {} shaders ({} variants)", kind, collection->ShaderCount(),
              collection->VariantCount());
    collection->WarmUp();
    Log::Info("[Prewarm Shaders] {} collection warmed up", capitalKind);
}

void WarmUpBuiltInCollection() {
    const char* name = PrewarmShadersInitStep::BuiltInCollectionName;
    if (Assets::Exists(CollectionKey(name))) return WarmUpCollection(name, "built-in", "Built-in");
    Log::Warning("[Prewarm Shaders] Could not load built-in shader variant collection '{}' from Resources", name);
}

Task<> WarmUpBundleCollection() {
    const char* name = PrewarmShadersInitStep::BundleCollectionAddress;
    try {
        // Only a std::runtime_error from the download turns into the warning. The warm-up stays
        // outside the try block, so an error there reaches the caller instead of being logged as a
        // failed load.
        co_await Bundles::DownloadDependencies({CollectionKey(name)}).Done;
    } catch (const std::runtime_error&) {
        co_return Log::Warning("[Prewarm Shaders] Could not load addressable shader variant collection '{}'", name);
    }
    WarmUpCollection(name, "addressable", "Addressable");
}

} // namespace

Task<> QualityInitStep::ExecuteAsync() {
    Quality::Current() = Quality::OfLevel(DVR::QualityLevel().Value());
    // Home and the loading views are cheap to draw and say nothing of how a level will run.
    Display::JudgeQualityWhile(
        [] {
            // The manager is looked up at each call rather than captured once. Without a manager
            // the answer is false, so quality is not judged.
            IGameManager* const game = IGameManager::Instance();
            return game && game->HasGameStarted && !game->HasGameEnded;
        },
        Quality::Current().Level());
    if (DVR::OverridePhysicsTimestep().Value()) SetPhysicsTimestamp();
    return {};
}

Task<> PrewarmShadersInitStep::ExecuteAsync() {
    if (!DVR::ShaderPrewarmingEnabled().Value())
        co_return Log::Info("[Prewarm Shaders] Prewarming shaders on init is disabled");
    WarmUpBuiltInCollection();
    co_await WarmUpBundleCollection();
}

Task<> LoadGameSceneInitStep::ExecuteAsync() {
    // The pipeline's time ends here, so it leaves out the loading of the scenes. That stopwatch
    // may be missing; the one for the scenes starts either way.
    if (const auto pipeline = _stopwatchSource.Get(StartupStopwatches::Pipeline)) pipeline->Stop();
    _stopwatchSource.Start(StartupStopwatches::GameScene);

    // Both arrive at the end of one frame, so that nothing in "Game" starts before "Gameplay" is there.
    std::vector<Task<>> loads;
    if (!Scenes::IsLoaded("Game")) loads.push_back(Scenes::Load("Game", SceneMode::Additive));
    loads.push_back(Scenes::Load("Gameplay", SceneMode::Additive));
    co_await WhenAll(std::move(loads));
    Scenes::SetActive("Gameplay");
}

Task<> ApplyTestLevelStep::ExecuteAsync() {
    if (!ApplicationInfo::IsEditor()) return {};
    TestLevelModel& model = *TestLevelModel::Load();
    // Reading the flag also clears it on the loaded model, so one request forces the level once
    // and a later run of the step leaves ForceLevel alone.
    if (!std::exchange(model.IsPendingTest, false)) return {};
    IGameManager::ForceLevel = Require(model.PendingLevel, "the level to test");
    Log::Info("[ApplyTestLevelStep] Applied testing level {}", model.PendingLevel->FileId());
    return {};
}

} // namespace pitfold
