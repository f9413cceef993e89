/*
 * Hands out the settings of the live App, or the shipped asset without one, and raises the pause
 * as an event.
 */
#include "game/config/App.h"

namespace pitfold {

REGISTER_TYPE(App);

void App::Describe(Fields& fields) {
    fields("_settings", _settings);
}

GameSettings& IApp::Settings() {
    const Ref<App> app = App::Instance();
    return app ? *app->_settings : *Assets::Load<GameSettings>("config/GameSettings");
}

void App::OnPause(bool paused) {
    ApplicationPause.Raise(paused);
}

} // namespace pitfold
