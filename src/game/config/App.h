#pragma once

#include "game/config/IApp.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

/// Lives for the whole run, holds the game's settings and passes on the application's pause.
class App : public FunctioningSingletonMB<App>, public IApp {
public:
    void Describe(Fields& fields) override;

private:
    friend class IApp;

    void OnPause(bool paused) override;

    AssetRef<GameSettings> _settings;
};

} // namespace pitfold
