#pragma once

#include "game/startup/pipeline/IInitStep.h"

// The last steps: they tune the engine, and load the scenes from which the game goes on by itself.

namespace pitfold {

class IStopwatchSource;

/// The stopwatches that the game reads when it reports how long start-up took.
namespace StartupStopwatches {
inline constexpr const char* TimeInSplash = "time_in_splash";
inline constexpr const char* Total = "init.time.total";
inline constexpr const char* Pipeline = "init_pipeline";
inline constexpr const char* GameScene = "game_scene_init";
} // namespace StartupStopwatches

/// Applies the remote quality level and, if they are switched on, the remote physics settings.
class QualityInitStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

/// Off unless a remote value turns it on, since it costs start-up time.
class PrewarmShadersInitStep final : public IInitStep {
public:
    static constexpr const char* BuiltInCollectionName = "BuiltInPrewarmedShaders";
    static constexpr const char* BundleCollectionAddress = "AddressablePrewarmedShaders";

    std::string Name() const override { return "Prewarm Shaders"; }
    Task<> ExecuteAsync() override;
};

/// Loads "Game" unless it was kept, and then "Gameplay".
class LoadGameSceneInitStep final : public IInitStep {
public:
    explicit LoadGameSceneInitStep(IStopwatchSource& stopwatchSource) : _stopwatchSource(stopwatchSource) {}

    std::string Name() const override { return "Load Game Scene"; }
    Task<> ExecuteAsync() override;

private:
    IStopwatchSource& _stopwatchSource;
};

/// In the editor environment, has the game play the level that a designer wants to try out.
class ApplyTestLevelStep final : public IInitStep {
public:
    std::string Name() const override { return "Apply Test Level"; }
    Task<> ExecuteAsync() override;
};

} // namespace pitfold
