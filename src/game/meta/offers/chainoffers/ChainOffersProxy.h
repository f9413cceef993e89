#pragma once

#include "game/meta/offers/chainoffers/ChainOffersConfig.h"

namespace pitfold {

/// What the chain offers read of the remote configuration and the clock.
class ChainOffersProxy {
public:
    /// Switched on, and the player far enough into the game.
    static bool IsAvailable();
    /// Parsed again at every call; nothing when there is no usable configuration, which is logged.
    static std::optional<ChainOffersConfigObject> GetConfigObject();
    /// The server-anchored UTC time.
    static DateTime GetSecuredDateTime();
    static std::string ScheduleString();
    static std::string LayoutConfigString();
};

} // namespace pitfold
