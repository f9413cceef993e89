#pragma once

#include <string>
#include <vector>

namespace pitfold {

/// A start at that clock whose season pass has three stages of a key each, after which every key puts 100 coins in a
/// vault of 300. The Sub Race and the star tournament, which would invite first, are left out.
inline std::vector<std::string> ShortSeasonOptions(const std::string& clock) {
    constexpr const char* ShortLadder = R"(SEASON_PASS_RULES_CONFIG={"Rules": [{"Id": "3.15_Rules", "Milestones": [
    {"Number": 0, "PointsRequired": 0, "RewardFree": {"Type": "Bonus_Lightning", "Quantity": 1}, "RewardPremium": {"Type": "Coin", "Quantity": 0}},
    {"Number": 1, "PointsRequired": 1, "RewardFree": {"Type": "Bonus_Enlarge", "Quantity": 1}, "RewardPremium": {"Type": "Coin", "Quantity": 50}},
    {"Number": 2, "PointsRequired": 1, "RewardFree": {"Type": "Coin", "Quantity": 20}, "RewardPremium": {"Type": "Coin", "Quantity": 70}}],
  "BonusBank": {"Capacity": 300, "PointsRequiredForFill": 1, "RewardPerFill": {"Type": "Coin", "Quantity": 100}}}]})";
    return {"--clock", clock, "--remote", "CLASSIC_RACE_ENABLED=false", "--remote", "STAR_TOURNAMENT_ENABLED=false",
            "--remote", ShortLadder};
}

} // namespace pitfold
