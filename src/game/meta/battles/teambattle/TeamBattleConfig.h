#pragma once

#include "game/config/LeaderboardConfig.h"
#include "game/meta/template/MetaFeatureMilestone.h"
#include "game/meta/template/online/OnlineFeatureConfig.h"

namespace pitfold {

enum class LevelDifficulty;

/// The team battle's tunables: the template's, the player's own ladder of items, the rewards of the places inside the
/// team and of the team among the others, and the items a level holds.
class TeamBattleConfig : public OnlineFeatureConfig {
public:
    void Init(pitfold::FeatureId featureId) override;

    /// 0 for a difficulty without an entry, such as a break level's.
    int GetItemsAmountPerLevel(LevelDifficulty difficulty) const;

    /// In climbing order; a step's points are those needed after the step before it.
    std::vector<MetaFeatureMilestone> SoloMilestones;
    LeaderboardConfig PlayerLeaderboardConfig;
    LeaderboardConfig TeamLeaderboardConfig;

private:
    std::map<LevelDifficulty, int> _itemsAmounts;
};

} // namespace pitfold
