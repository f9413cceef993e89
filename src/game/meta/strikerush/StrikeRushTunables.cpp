/*
 * Answers each setting of the strike rush from one of two sources that `Select` or
 * `SelectDocument` chooses between: the local parameters of the `ABTestManager` and an observable
 * remote value. The accessors in `Remote` tie a key to its fallback, and the getters after them
 * read through those accessors, most with the feature switch in front. Nothing is kept here, so
 * the same getter may answer differently once the switch or a remote value has changed. An empty
 * string or a zero from a withheld getter comes from the switch alone, without a look at either
 * source.
 */
#include "game/meta/strikerush/StrikeRushTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::StrikeRushTunables {

Observable<std::string>& Remote::BotsConfigNewEconomy() {
    return DVR::Document("STRIKE_RUSH_BOTS_CONFIG_NEW_ECONOMY");
}
Observable<std::string>& Remote::DifficultyTiersConfig() {
    return DVR::Document("STRIKE_RUSH_DIFFICULTY_TIERS_CONFIG");
}
// Off unless a remote value turns it on, whatever schedule the other defaults give.
Observable<bool>& Remote::Enabled() {
    return DVR::Bool("STRIKE_RUSH_ENABLED", false);
}
Observable<std::string>& Remote::LeaderboardRewards() {
    return DVR::Document("STRIKE_RUSH_LEADERBOARD_REWARDS");
}
Observable<int>& Remote::LevelAppearance() {
    return DVR::Int("STRIKE_RUSH_LEVEL_APPEARANCE", 30);
}
Observable<std::string>& Remote::MultiplierValues() {
    return DVR::String("STRIKE_RUSH_MULTIPLIER_VALUES", "1_5_10_20_100");
}
Observable<int>& Remote::OpponentsCount() {
    return DVR::Int("STRIKE_RUSH_OPPONENTS_COUNT", 49);
}
Observable<std::string>& Remote::SoloProgressionRewardsNewEconomy() {
    return DVR::Document("STRIKE_RUSH_SOLO_PROGRESSION_REWARDS_NEW_ECONOMY");
}
Observable<std::string>& Remote::StartDateAndDuration() {
    return DVR::String("STRIKE_RUSH_START_DATE_AND_DURATION", "5_8_24|6_8_24|7_8_24");
}
Observable<int>& Remote::TimeRemainingThreshold() {
    return DVR::Int("STRIKE_RUSH_TIME_REMAINING_THRESHOLD", 60);
}
Observable<std::string>& Remote::WeekAppearance() {
    return DVR::String("STRIKE_RUSH_WEEK_APPEARANCE", DVR::WeekFlags(53, 1));
}

namespace {

using namespace tunables;

bool IsSwitchedOff() {
    return FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::StrikeRush);
}

// In the editor this is false even with the feature switched off, so the schedule and rules can
// still be read there while `Enabled` answers false.
bool IsWithheld() {
    return !Environment::Current().IsEditor() && IsSwitchedOff();
}

// Dereferenced unchecked, and before `Select` chooses, so `LocalParameters` must be set even where
// the remote value is the one taken.
const ABTestParameters& Local(const ABTestManager& tunables) {
    return *tunables.LocalParameters;
}

} // namespace

// Tests the switch itself, not `IsWithheld`, so switching the feature off holds in the editor too.
bool Enabled(const ABTestManager& tunables) {
    return !IsSwitchedOff() && Select(Local(tunables).strike_rush_enabled, Remote::Enabled());
}

// This and `OpponentsCount` pass over the switch: they give their numbers even while the feature
// is off, so neither tells whether the event runs.
int StrikeRushMinLevel(const ABTestManager& tunables) {
    return Select(Local(tunables).strike_rush_level_appearance, Remote::LevelAppearance());
}

int OpponentsCount(const ABTestManager& tunables) {
    return Select(Local(tunables).strike_rush_opponents_count, Remote::OpponentsCount());
}

std::string StartDateAndDuration(const ABTestManager& tunables) {
    if (IsWithheld()) return {};
    return Select(Local(tunables).strike_rush_start_date_and_duration, Remote::StartDateAndDuration());
}

std::string WeekAppearance(const ABTestManager& tunables) {
    if (IsWithheld()) return {};
    return Select(Local(tunables).strike_rush_week_appearance, Remote::WeekAppearance());
}

int TimeRemainingThreshold(const ABTestManager& tunables) {
    if (IsWithheld()) return 0;
    return Select(Local(tunables).strike_rush_time_remaining_threshold, Remote::TimeRemainingThreshold());
}

std::string StrikeRushMultipliers(const ABTestManager& tunables) {
    if (IsWithheld()) return {};
    return Select(Local(tunables).strike_rush_multiplier_values, Remote::MultiplierValues());
}

std::string SoloConfig(const ABTestManager& tunables) {
    if (IsWithheld()) return {};
    return SelectDocument(Local(tunables).strike_rush_solo_progression_rewards,
                          Remote::SoloProgressionRewardsNewEconomy());
}

std::string LeaderboardRewards(const ABTestManager& tunables) {
    if (IsWithheld()) return {};
    return SelectDocument(Local(tunables).strike_rush_leaderboard_rewards, Remote::LeaderboardRewards());
}

std::string Bots(const ABTestManager& tunables) {
    if (IsWithheld()) return {};
    return SelectDocument(Local(tunables).strike_rush_bots, Remote::BotsConfigNewEconomy());
}

std::string DifficultyTiers(const ABTestManager& tunables) {
    if (IsWithheld()) return {};
    return SelectDocument(Local(tunables).strike_rush_difficulty_tiers, Remote::DifficultyTiersConfig());
}

} // namespace pitfold::StrikeRushTunables
