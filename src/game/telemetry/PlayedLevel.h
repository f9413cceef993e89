#pragma once

#include <functional>

#include "core/object/Ref.h"

namespace pitfold {

/// What the analytics hear of the level being played, whose play stands above them. The level's play says how; until
/// it has, nothing is heard.
class PlayedLevel {
public:
    struct Hooks {
        std::function<void(Owner, std::function<void(bool lost)>)> watchLost;
    };

    /// At each change of the level's state, tells the listener whether the level is lost now, while `owner` lives.
    static void WatchLost(Owner owner, std::function<void(bool lost)> listener);

    /// For the level's play to fill.
    static Hooks& Filled();
};

} // namespace pitfold
