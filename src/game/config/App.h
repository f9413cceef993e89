#pragma once

#include "game/config/GameSettings.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

/// Lives for the whole run, holds the game's settings and passes on the application's pause.
class App : public FunctioningSingletonMB<App> {
public:
    /// The shipped settings for as long as there is no `App`.
    static GameSettings& Settings();

    static inline Event<bool> ApplicationPause;

    void Describe(Fields& fields) override;

private:
    void OnPause(bool paused) override;

    AssetRef<GameSettings> _settings;
};

} // namespace pitfold
