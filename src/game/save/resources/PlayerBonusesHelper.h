#pragma once

#include "core/time/TimeSpan.h"
#include "game/config/RewardsForward.h"

/// Booster ids, and the player's unlimited timers.
namespace pitfold::PlayerBonusesHelper {

/// Empty, and `None`, for what the reward catalogue does not list.
std::string GetBonusIdByType(RewardType rewardType);
RewardType GetBonusRewardTypeById(std::string_view bonusId);
inline bool IsChrono(std::string_view id) {
    return id == "Chrono";
}
inline bool IsLightning(std::string_view id) {
    return id == "Lightning";
}

bool HasInfiniteLives();
/// The first call after the timer has run out reports that to analytics.
bool HasInfiniteBonus(std::string_view bonusId);
/// Negative once they have run out.
TimeSpan GetInfiniteBonusTimer(std::string_view bonusId);
TimeSpan GetUnlimitedLivesTimer();
/// Those that are used during a level.
int GetNumberOfBoosters();

} // namespace pitfold::PlayerBonusesHelper
