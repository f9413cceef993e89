#pragma once

#include "game/startup/PitfoldApplication.h"

namespace pitfold {

/// A lean boot for trying a level out, with a save of its own. The first step that fails ends it, and it never reloads.
/// `TestLevelModel::IsPendingInIsolation` chooses it.
class LevelEditorApplication final : public Service, public IApplication {
public:
    static constexpr const char* FakePlayerId = "LevelEditorApplicationFakePlayerId";

    Task<> Startup() override;
    Task<> Reload() override { return {}; }

private:
    void CreateServices();

    ApplicationServices _services;
};

/// The game's whole boot, and then the level that is to be tried out.
class LevelEditorRuntimeApplication final : public PitfoldApplication {
public:
    using PitfoldApplication::PitfoldApplication;

protected:
    InitSteps GetPreGameSceneStartupSteps() override;
};

} // namespace pitfold
