#include "game/config/RewardsForward.h"
#pragma once


namespace pitfold::RewardsSettingsHelper {

/// Reads one entry of a bundle as the server names it: "GC", "Magnet", "UnlimitedLives_06". Nothing for an unknown key.
std::optional<RewardSettings> CreateRewardSettingsFromItemEntry(const std::string& key, int amount);

} // namespace pitfold::RewardsSettingsHelper
