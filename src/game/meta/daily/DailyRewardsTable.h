#include "game/config/RewardsForward.h"
#pragma once

#include <optional>

namespace pitfold {

/// What each of the seven days gives, day 1 first.
struct DailyRewardsTable {
    static constexpr int Days = 7;

    /// Empty, with the reason logged, unless the text holds seven days that each give something.
    static std::optional<DailyRewardsTable> Parse(std::string_view json);

    std::vector<std::vector<RewardSettings>> DayRewards;
};

} // namespace pitfold
