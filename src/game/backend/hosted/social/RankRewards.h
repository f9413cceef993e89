#include "game/config/RewardsForward.h"
#pragma once


namespace pitfold {

/// What the ranks from `RankMin` to `RankMax` win. The best rank is 1.
struct SocialEventRewardSettingsList {
    int RankMin = 0;
    int RankMax = 0;
    std::vector<RewardSettings> RewardsList;

    void Describe(Fields& fields);
};

struct RewardsByRank {
    std::vector<SocialEventRewardSettingsList> RankRewards;

    /// Brackets that overlap add up.
    bool TryGetRewards(int rank, std::vector<RewardSettings>& rewards) const;
    void Describe(Fields& fields);
};

struct RewardsByDifficulty {
    std::vector<RewardsByRank> DifficultyRewards;

    bool TryGetRewards(int difficulty, RewardsByRank& rewards) const;
    void Describe(Fields& fields);
};

/// A reward as the events' configurations write it.
struct SocialEventRewardConfigItem {
    std::string id;
    int qty = 0;

    void Describe(Fields& fields);
};

} // namespace pitfold
