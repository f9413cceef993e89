#pragma once

#include "game/config/RewardsForward.h"

namespace pitfold {

/// What the ranks from `RankMin` to `RankMax` win. The best rank is 1. Its members are defined beside the reward
/// record, so that holding one needs only the record's name.
struct SocialEventRewardSettingsList {
    SocialEventRewardSettingsList();
    SocialEventRewardSettingsList(const SocialEventRewardSettingsList& other);
    SocialEventRewardSettingsList(SocialEventRewardSettingsList&& other) noexcept;
    SocialEventRewardSettingsList& operator=(const SocialEventRewardSettingsList& other);
    SocialEventRewardSettingsList& operator=(SocialEventRewardSettingsList&& other) noexcept;
    ~SocialEventRewardSettingsList();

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
