/*
 * Loads the team battle's settings over the template's, all for one feature id and from the same
 * tunables, and answers how many items a level of a given difficulty holds.
 */
#include "game/meta/battles/teambattle/TeamBattleConfig.h"

#include "game/meta/battles/teambattle/TeamBattleServices.h"
#include "game/meta/battles/teambattle/TeamBattleTunables.h"
#include "game/meta/template/MetaFeatureTunables.h"
#include "game/progression/LevelData.h"

namespace pitfold {

void TeamBattleConfig::Init(pitfold::FeatureId featureId) {
    OnlineFeatureConfig::Init(featureId);
    const ABTestManager& config = *TeamBattleServices::Tunables();
    _itemsAmounts = MetaFeatureTunables::FeatureItemsAmounts(config, featureId);
    SoloMilestones = MetaFeatureTunables::FeatureMilestones<MetaFeatureMilestone>(config, featureId);
    PlayerLeaderboardConfig = TeamBattleTunables::TeamBattlePlayerLeaderboardConfig(config);
    TeamLeaderboardConfig = TeamBattleTunables::TeamBattleTeamLeaderboardConfig(config);
}

// Looks up with find because the method is const, and indexing the map would insert the missing
// difficulty.
int TeamBattleConfig::GetItemsAmountPerLevel(LevelDifficulty difficulty) const {
    const auto found = _itemsAmounts.find(difficulty);
    return found == _itemsAmounts.end() ? 0 : found->second;
}

} // namespace pitfold
