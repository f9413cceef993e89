/*
 * Looks up ranked rewards in two steps: a difficulty picks a table, and a rank picks the brackets
 * of that table that hold it. Both lookups overwrite their output even when they fail, so nothing
 * from an earlier call remains in it.
 */
#include "game/backend/hosted/social/RankRewards.h"
#include "game/config/Rewards.h"

namespace pitfold {

bool RewardsByRank::TryGetRewards(int rank, std::vector<RewardSettings>& rewards) const {
    rewards.clear();
    // Both bounds are inclusive and the search does not stop at the first hit. With brackets 1 to
    // 3 and 3 to 10, rank 3 gets the rewards of both.
    for (const SocialEventRewardSettingsList& bracket : RankRewards)
        if (bracket.RankMin <= rank && rank <= bracket.RankMax)
            rewards.insert(rewards.end(), bracket.RewardsList.begin(), bracket.RewardsList.end());
    return !rewards.empty();
}

bool RewardsByDifficulty::TryGetRewards(int difficulty, RewardsByRank& rewards) const {
    // The sign is tested first, because a negative number converted to size_t would become a huge
    // index.
    const bool exists = difficulty >= 0 && difficulty < int(DifficultyRewards.size());
    rewards = exists ? DifficultyRewards[size_t(difficulty)] : RewardsByRank();
    return exists;
}

// Defaulting these in the header would make the vector handle RewardSettings where that type is
// merely declared.
SocialEventRewardSettingsList::SocialEventRewardSettingsList() = default;
SocialEventRewardSettingsList::SocialEventRewardSettingsList(const SocialEventRewardSettingsList& other) = default;
SocialEventRewardSettingsList::SocialEventRewardSettingsList(SocialEventRewardSettingsList&& other) noexcept = default;
SocialEventRewardSettingsList&
SocialEventRewardSettingsList::operator=(const SocialEventRewardSettingsList& other) = default;
SocialEventRewardSettingsList&
SocialEventRewardSettingsList::operator=(SocialEventRewardSettingsList&& other) noexcept = default;
SocialEventRewardSettingsList::~SocialEventRewardSettingsList() = default;

void SocialEventRewardSettingsList::Describe(Fields& fields) {
    fields("RankMin", RankMin);
    fields("RankMax", RankMax);
    fields("RewardsList", RewardsList);
}

void RewardsByRank::Describe(Fields& fields) {
    fields("RankRewards", RankRewards);
}

void RewardsByDifficulty::Describe(Fields& fields) {
    fields("DifficultyRewards", DifficultyRewards);
}

void SocialEventRewardConfigItem::Describe(Fields& fields) {
    fields("id", id);
    fields("qty", qty);
}

} // namespace pitfold
