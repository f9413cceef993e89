/*
 * Maps a bundle key and its amount to a reward, trying fixed keys, then timed prefixes, then
 * reward names; the first match decides.
 */
#include "game/framework/RewardsSettingsHelper.h"

#include "core/text/Text.h"
#include "game/config/Rewards.h"

namespace pitfold::RewardsSettingsHelper {
namespace {

/// The key gives its hours after the first underscore, and the amount does not count.
std::optional<RewardSettings> TimedReward(RewardType type, const std::string& key) {
    const std::vector<std::string> pieces = Text::Split(key, '_');
    const std::optional<int> hours = pieces.size() > 1 ? Text::ParseInt(pieces[1]) : std::nullopt;
    if (!hours) return std::nullopt;
    // Hours become minutes: "UnlimitedLives_06" gives 360.
    return RewardSettings{type, Math::TruncateToInt(*hours * 60.0)};
}

} // namespace

std::optional<HeldReward> CreateRewardSettingsFromItemEntry(const std::string& key, int amount) {
    using enum RewardType;
    if (key == "GC") return RewardSettings{Coin, amount};
    if (key == "LF") return RewardSettings{FreeLife, amount};
    if (key == "LifeRefill") return RewardSettings{LifeRefill, amount};
    // The longer names must stay before `UnlimitedBonus`, which is a prefix of two of them. A
    // timed name without readable hours yields nothing and does not reach the loop below.
    for (RewardType timed : {UnlimitedLives, UnlimitedBonusChrono, UnlimitedBonusLightning, UnlimitedBonus})
        if (key.starts_with(EnumName(timed))) return TimedReward(timed, key);
    // "Magnet" is compared as "Bonus_Magnet".
    for (RewardType type : EnumValues<RewardType>())
        if (EnumName(type) == "Bonus_" + key) return RewardSettings{type, amount};
    return std::nullopt;
}

} // namespace pitfold::RewardsSettingsHelper
