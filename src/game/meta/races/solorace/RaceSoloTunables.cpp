/*
 * Supplies the solo race's settings from two sources. Each Remote getter ties a key to an
 * observable value, mostly with a default written beside it. The free functions hand that value,
 * with the matching field of LocalParameters, to Select and return the outcome by value.
 * LocalParameters must be set before they read it.
 */
#include "game/meta/races/solorace/RaceSoloTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/util/StringExtensions.h"

namespace pitfold::RaceSoloTunables {

Observable<bool>& Remote::AutomaticReward() {
    return DVR::Bool("RACE_SOLO_AUTOMATIC_REWARD", false);
}
Observable<int>& Remote::AutomaticRewardGamesRequired() {
    return DVR::Int("RACE_SOLO_AUTOMATIC_REWARD_GAMES_REQUIRED", 2);
}
// The one setting that gets no default here; its reader pairs it with SelectDocument instead of
// Select.
Observable<std::string>& Remote::DifficultyVariationAndRewards() {
    return DVR::Document("RACE_SOLO_DIFFICULTY_VARIATION_AND_REWARDS");
}
Observable<bool>& Remote::Enabled() {
    return DVR::Bool("RACE_SOLO_ENABLED", true);
}
Observable<int>& Remote::LevelAppearance() {
    return DVR::Int("RACE_SOLO_LEVEL_APPEARANCE", 25);
}
Observable<int>& Remote::NoAutomaticRewards() {
    return DVR::Int("RACE_SOLO_NO_AUTOMATIC_REWARDS", 99);
}
Observable<std::string>& Remote::StartDateAndDuration() {
    return DVR::String("RACE_SOLO_START_DATE_AND_DURATION", "5_8_72");
}
// The default is generated, and must have the underscore-separated form that WeekAppearance
// parses.
Observable<std::string>& Remote::WeekAppearance() {
    return DVR::String("RACE_SOLO_WEEK_APPEARANCE", DVR::WeekFlags(53, 1));
}

using namespace tunables;

// Both the social switch and the race's own setting must be on; with the switch off, the setting
// is not looked at.
bool Enabled(const ABTestManager& tunables) {
    return tunables.IsSocialOn(LegacyFeatureId::RaceSolo) &&
           Select(tunables.LocalParameters->race_solo_enabled, Remote::Enabled());
}

int LevelAppearance(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->race_solo_level_appearance, Remote::LevelAppearance());
}

// Turns the chosen text into integers on every call, so a caller that needs the list repeatedly
// should hold on to it.
std::vector<int> WeekAppearance(const ABTestManager& tunables) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(
        Select(tunables.LocalParameters->race_solo_week_appearance, Remote::WeekAppearance()));
}

// Returned as unparsed text; splitting it is left to the caller.
std::string StartDateAndDuration(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->race_solo_start_date_and_duration, Remote::StartDateAndDuration());
}

bool AutomaticReward(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->race_solo_automatic_reward, Remote::AutomaticReward());
}

int AutomaticRewardGamesRequired(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->race_solo_automatic_reward_games_required,
                  Remote::AutomaticRewardGamesRequired());
}

int NoAutomaticRewards(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->race_solo_no_automatic_rewards, Remote::NoAutomaticRewards());
}

std::string DifficultyVariationAndRewards(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->race_solo_difficulty_variation_and_rewards,
                          Remote::DifficultyVariationAndRewards());
}

} // namespace pitfold::RaceSoloTunables
