#pragma once

#include "core/data/OrderedMap.h"
#include "core/time/DateTime.h"
#include "game/backend/hosted/social/bots/BotSimulation.h"
#include "game/config/LeaderboardConfig.h"
#include "game/config/RewardsForward.h"

namespace pitfold {

/// One checkpoint of the solo track: the points that fill it on its own, and what it pays. Its destructor is defined
/// beside the reward record, so that holding one needs only the record's name; it stays an aggregate.
struct StrikeRushSoloMilestoneConfig {
    ~StrikeRushSoloMilestoneConfig();

    /// Replaced by the checkpoint's position when the configuration is read.
    std::string Id;
    int PointsRequired = 0;
    std::vector<RewardSettings> Rewards;

    void Describe(Fields& fields);
};

struct StrikeRushSoloConfig {
    std::vector<StrikeRushSoloMilestoneConfig> Rewards;

    void Describe(Fields& fields);
};

/// An archetype of the shared bot system that the strike rush uses, with how it starts. Only the first parameter entry
/// counts.
struct BotArchetypeConfig {
    int BotID = 0;
    std::vector<BotParticipantConfig> AdditionalParameters;

    void Describe(Fields& fields);
};

struct StrikeRushBotConfig {
    std::vector<BotArchetypeConfig> BotArchetypesUsed;
    int SessionModifierThresholdHours = 0;
    /// Whether the opponents have played from the window's start, rather than from the player's enrolment.
    bool ProgressAtEventStart = false;

    /// The first parameter entry of that archetype; null when it or its entries are missing.
    const BotParticipantConfig* GetParticipantConfigForBotId(int botId) const;
    void Describe(Fields& fields);
};

/// Which archetype stands at which place of one difficulty tier: members named "Top" and a place from 1, each giving
/// an archetype from that place down to the next member's. Other members are kept and ignored.
struct DifficultyTierDistribution {
    OrderedMap<std::string, Json> RawTiers;

    /// Place to archetype id, by place.
    std::map<int, int> ToDictionary() const;
};
PITFOLD_DECLARE_VALUE(DifficultyTierDistribution);

/// The tiers of one band of player levels, the easiest first.
struct DifficultyConfig {
    int LevelMin = 0;
    /// -1, or anything below `LevelMin`, leaves the band open upwards.
    int LevelMax = -1;
    std::vector<DifficultyTierDistribution> DifficultyTiers;

    /// Exactly `opponentCount` archetype ids, one for each opponent's place from the first; empty when the tier
    /// names no place. An index past the last tier takes the last.
    std::vector<int> GetBotsArchetypesByDifficulty(int difficultyIndex, int opponentCount) const;
    void Describe(Fields& fields);
};

struct StrikeRushLeaderboardTiersConfig {
    /// A final place (from 0) of at most this raises the next event's tier; one past it and from `RankToTiersDown` on
    /// lowers it.
    int RankToTiersUp = 0;
    int RankToTiersDown = 0;
    std::vector<DifficultyConfig> DifficultyConfigs;

    /// The first band that holds the level; null when none does.
    const DifficultyConfig* GetDifficultyConfigForLevel(int playerLevel) const;
    void Describe(Fields& fields);
};

/// The remote values, as read at one moment.
struct StrikeRushConfigProcessorData {
    std::string DateAndDuration;
    int TimeRemainingThreshold = 0;
    std::string WeekAppearance;
    std::string MultiplierValues;
    int OpponentsCount = 0;
    std::string SoloMilestones;
    std::string LeaderboardConfig;
    std::string Bots;
    std::string LeaderboardTiersConfig;
    DateTime Today;
};

/// The event of now, or of next, with everything it needs. A model copies it when it is made, so that a running
/// event keeps its own rules when the remote values change.
struct StrikeRushConfigObject {
    DateTime StartDate;
    DateTime EndDate;
    int TimeRemainingThreshold = 0;
    std::vector<StrikeRushSoloMilestoneConfig> SoloMilestones;
    pitfold::LeaderboardConfig LeaderboardConfig;
    std::vector<int> Multipliers;
    int OpponentsCount = 0;
    StrikeRushBotConfig BotConfig;
    StrikeRushLeaderboardTiersConfig LeaderboardTiersConfig;
};

namespace StrikeRushConfigProcessor {

/// Nothing when the input is incomplete (logged) or this week has no event (not logged).
std::optional<StrikeRushConfigObject> GetConfig(const StrikeRushConfigProcessorData& data);
bool IsValid(const StrikeRushConfigProcessorData& data);
/// Weeks start on Monday, and the first is the first with four days in the year; late December can be week 53.
int GetWeekOfYear(DateTime date);
/// The window that holds `nowUtc`, or else the next to open; both the minimum date when the schedule has none.
std::pair<DateTime, DateTime> GetStartAndEndDate(std::string_view schedule, DateTime nowUtc);
/// A piece that is not a number gives 0, and an error line.
std::vector<int> GetMultipliersValues(std::string_view text);

} // namespace StrikeRushConfigProcessor

namespace StrikeRushConfigProvider {

/// From the remote values and the strike rush's clock; nothing means that no strike rush runs now.
std::optional<StrikeRushConfigObject> GetConfigObject();

} // namespace StrikeRushConfigProvider
} // namespace pitfold
