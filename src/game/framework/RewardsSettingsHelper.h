#pragma once

#include <optional>

#include "game/config/HeldReward.h"

namespace pitfold::RewardsSettingsHelper {

/// Reads one entry of a bundle as the server names it: "GC", "Magnet", "UnlimitedLives_06". Nothing for an unknown key.
std::optional<HeldReward> CreateRewardSettingsFromItemEntry(const std::string& key, int amount);

} // namespace pitfold::RewardsSettingsHelper
