/*
 * Adds up rewards of the same type, and finds the coins a level is worth from its type.
 */
#include "game/progression/RewardUtils.h"

#include "game/config/Rewards.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/progression/LevelData.h"
#include "game/progression/ProgressionTunables.h"

namespace pitfold::RewardUtils {

std::vector<RewardSettings> CombineRewards(const std::vector<RewardSettings>& rewards) {
    std::vector<RewardSettings> combined;
    for (const RewardSettings& reward : rewards) {
        // Quantities 5 of A, 1 of B and 3 of A become 8 of A and 1 of B. Only the type and
        // quantity are carried over into a new entry.
        const auto same = std::ranges::find(combined, reward.Type, &RewardSettings::Type);
        if (same == combined.end())
            combined.push_back({reward.Type, reward.Quantity});
        else
            same->Quantity += reward.Quantity;
    }
    return combined;
}

int GetCoinRewardByLevelType(const LevelData& levelDefinition) {
    using namespace LevelDifficultyType;
    const CoinsPerLevelType coins =
        ProgressionTunables::CoinsPerLevelType(*Require(ABTestManager::Instance, "the tunables"));
    const std::string& type = levelDefinition.Type;
    // Three types share the normal amount. A type that matches none of the names here is worth 0
    // coins.
    if (type == Normal || type == NormalPlus || type == Tutorial) return coins.Normal;
    if (type == Hard) return coins.Hard;
    if (type == ExtraHard) return coins.ExtraHard;
    return type == Breaktime ? coins.BreakTime : 0;
}

} // namespace pitfold::RewardUtils
