/*
 * Ties each setting's remote key and default to a getter that chooses, through Select, between the
 * local parameter and the remote value. The functions in Remote hand out the observable itself,
 * while the outer ones return plain values and turn underscore-separated strings into lists of
 * ints.
 */
#include "game/meta/startournament/StarTournamentTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/util/StringExtensions.h"

namespace pitfold::StarTournamentTunables {

Observable<bool>& Remote::Enabled() {
    return DVR::Bool("STAR_TOURNAMENT_ENABLED", true);
}
Observable<int>& Remote::LevelAppearance() {
    return DVR::Int("STAR_TOURNAMENT_LEVEL_APPEARANCE", 30);
}
Observable<bool>& Remote::AutomaticReward() {
    return DVR::Bool("STAR_TOURNAMENT_AUTOMATIC_REWARD", true);
}
Observable<std::string>& Remote::DifficultyVariationRule() {
    // DifficultyVariationRule() splits this at the underscore, so the default gives 3 and 10: the
    // increaseRank and stayRank of StarTournamentManager::NextDifficulty, in that order.
    return DVR::String("STAR_TOURNAMENT_DIFFICULTY_VARIATION_RULE", "3_10");
}
Observable<int>& Remote::NoAutomaticRewardIconDisappears() {
    return DVR::Int("STAR_TOURNAMENT_NO_AUTOMATIC_REWARD_ICON_DISAPPEARS", 2);
}
Observable<int>& Remote::RewardAutomaticGamesRequired() {
    return DVR::Int("STAR_TOURNAMENT_REWARD_AUTOMATIC_GAMES_REQUIRED", 1);
}
Observable<std::string>& Remote::StartDateAndDuration() {
    return DVR::String("STAR_TOURNAMENT_START_DATE_AND_DURATION", "1_8_24|2_8_24|3_8_24|4_8_24|5_8_24|6_8_24|7_8_24");
}
Observable<std::string>& Remote::WeekAppearance() {
    // The default has to be numbers parted by underscores, the form that WeekAppearance() splits.
    return DVR::String("STAR_TOURNAMENT_WEEK_APPEARANCE", DVR::WeekFlags(54, 1));
}

using namespace tunables;

bool Enabled(const ABTestManager& tunables) {
    // The feature switch is asked first and wins: when it disables the tournament, neither the
    // local parameter nor the remote value can turn it on.
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::StarTournament) &&
           Select(tunables.LocalParameters->starTournamentEnabled, Remote::Enabled());
}

int LevelAppearance(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->starTournamentLevelAppearance, Remote::LevelAppearance());
}

// Parses the string anew at each call and returns a fresh list, so a caller that loops over it
// should hold on to one result.
std::vector<int> WeekAppearance(const ABTestManager& tunables) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(
        Select(tunables.LocalParameters->starTournamentWeekAppearance, Remote::WeekAppearance()));
}

std::string StartDateAndDuration(const ABTestManager& tunables) {
    // Returned unsplit, unlike the other lists: bars part the entries and underscores the numbers
    // within each, so splitting at underscores alone would run neighbouring entries together.
    return Select(tunables.LocalParameters->starTournamentStartDateAndDuration, Remote::StartDateAndDuration());
}

std::vector<int> DifficultyVariationRule(const ABTestManager& tunables) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(
        Select(tunables.LocalParameters->starTournamentDifficultyVariationRule, Remote::DifficultyVariationRule()));
}

bool AutomaticReward(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->starTournamentAutomaticReward, Remote::AutomaticReward());
}

int RewardAutomaticGamesRequired(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->starTournamentRewardAutomaticGamesRequired,
                  Remote::RewardAutomaticGamesRequired());
}

int NoAutomaticRewardIconDisappears(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->starTournamentNoAutomaticRewardIconDisappears,
                  Remote::NoAutomaticRewardIconDisappears());
}

} // namespace pitfold::StarTournamentTunables
