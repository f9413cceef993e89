#pragma once

#include "game/config/GameSettings.h"

namespace pitfold {

/// What the game asks of the application's component without holding it: the settings and the pause. `App` is the one
/// that answers.
class IApp {
public:
    /// The shipped settings for as long as there is no `App`.
    static GameSettings& Settings();

    static inline Event<bool> ApplicationPause;

protected:
    ~IApp() = default;
};

} // namespace pitfold
