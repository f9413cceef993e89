/*
 * Turns the rewards JSON into a table of seven days or into nothing at all. Unreadable text, too
 * few days or a day without rewards rejects the whole table, so a caller never gets one that is
 * partly filled.
 */
#include "game/meta/daily/DailyRewardsTable.h"

#include "core/Log.h"
#include "core/data/Fields.h"
#include "game/config/Rewards.h"

namespace pitfold {
namespace {

struct DayEntry {
    std::vector<RewardSettings> rewardInfos;
    void Describe(Fields& fields) { fields("rewardInfos", rewardInfos); }
};

struct TableEntry {
    std::vector<DayEntry> dailyRewardsDatas;
    void Describe(Fields& fields) { fields("dailyRewardsDatas", dailyRewardsDatas); }
};

} // namespace

std::optional<DailyRewardsTable> DailyRewardsTable::Parse(std::string_view json) {
    TableEntry entry;
    try {
        // Parsing and conversion share one try, so a standard exception from either becomes an
        // empty result instead of reaching the caller.
        entry = FromJson<TableEntry>(Json::Parse(json, "daily rewards"));
    } catch (const std::exception& error) {
        Log::Error("[Daily Rewards] The rewards table cannot be read, so daily rewards stay off: {}", error.what());
        return std::nullopt;
    }
    // Entries past the seventh are accepted and ignored: of nine days the loop below reads indexes
    // 0 to 6.
    if (entry.dailyRewardsDatas.size() < Days) {
        Log::Error("[Daily Rewards] The rewards table has {} days of {}, so daily rewards stay off.",
                   entry.dailyRewardsDatas.size(), Days);
        return std::nullopt;
    }
    DailyRewardsTable table;
    for (int day = 0; day < Days; ++day) {
        std::vector<RewardSettings>& rewards = entry.dailyRewardsDatas[day].rewardInfos;
        if (rewards.empty()) {
            Log::Error("[Daily Rewards] Day {} of the rewards table gives nothing, so daily rewards stay off.",
                       day + 1);
            return std::nullopt;
        }
        table.DayRewards.push_back(std::move(rewards));
    }
    return table;
}

} // namespace pitfold
