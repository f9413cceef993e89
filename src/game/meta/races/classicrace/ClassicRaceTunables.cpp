/*
 * Resolves each setting of the race from two sources. The Remote functions bind a key, and for
 * most settings a default, to an observable; the free functions hand that observable to Select or
 * SelectDocument together with the matching field of the local parameters and return the value
 * picked. Callers get plain values and need not know which source answered. Nothing is kept here,
 * so each call consults the sources anew.
 */
#include "game/meta/races/classicrace/ClassicRaceTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/util/StringExtensions.h"

namespace pitfold::ClassicRaceTunables {

Observable<bool>& Remote::AutomaticReward() {
    return DVR::Bool("CLASSIC_RACE_AUTOMATIC_REWARD", true);
}
Observable<int>& Remote::AutomaticRewardGamesRequired() {
    return DVR::Int("CLASSIC_RACE_AUTOMATIC_REWARD_GAMES_REQUIRED", 0);
}
Observable<std::string>& Remote::DifficultyVariationRule() {
    // Must stay integers joined by underscores, since DifficultyVariationRule() splits the text
    // there: "1_3" reaches its callers as the two integers 1 and 3.
    return DVR::String("CLASSIC_RACE_DIFFICULTY_VARIATION_RULE", "1_3");
}
Observable<int>& Remote::DifficultyVariationStart() {
    return DVR::Int("CLASSIC_RACE_DIFFICULTY_VARIATION_START", 0);
}
Observable<bool>& Remote::Enabled() {
    return DVR::Bool("CLASSIC_RACE_ENABLED", true);
}
Observable<int>& Remote::GrantUnlimitedLivesForFirstStage() {
    return DVR::Int("CLASSIC_RACE_GRANT_UNLIMITED_LIVES_FOR_FIRST_STAGE", 0);
}
Observable<int>& Remote::LevelAppearance() {
    return DVR::Int("CLASSIC_RACE_LEVEL_APPEARANCE", 32);
}
Observable<std::string>& Remote::Stages() {
    // A document, unlike the other settings, is bound by its key alone, with no default given
    // here.
    return DVR::Document("CLASSIC_RACE_STAGES");
}
Observable<std::string>& Remote::StageBotsConfig() {
    return DVR::Document("CLASSIC_RACE_STAGE_BOTS_CONFIG");
}
Observable<std::string>& Remote::StartDateAndDuration() {
    return DVR::String("CLASSIC_RACE_START_DATE_AND_DURATION", "1_8_24|2_8_24|3_8_24|4_8_24|5_8_24|6_8_24|7_8_24");
}
Observable<std::string>& Remote::WeekAppearance() {
    // The default is built by a call, and has to come out in the underscore form that
    // WeekAppearance() splits into integers.
    return DVR::String("CLASSIC_RACE_WEEK_APPEARANCE", DVR::WeekFlags(53, 1));
}

using namespace tunables;

bool Enabled(const ABTestManager& tunables) {
    // The switch is asked first and can only turn the race off: when it is off the other two
    // values are not read, and when it is on they decide.
    return tunables.IsSocialOn(LegacyFeatureId::ClassicRace) &&
           Select(tunables.LocalParameters->classicRaceEnabled, Remote::Enabled());
}

int LevelAppearance(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->classicRaceLevelAppearance, Remote::LevelAppearance());
}

std::vector<int> WeekAppearance(const ABTestManager& tunables) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(
        Select(tunables.LocalParameters->classicRaceWeekAppearance, Remote::WeekAppearance()));
}

std::string StartDateAndDuration(const ABTestManager& tunables) {
    // Handed on as raw text, unlike the two list settings: cutting it at the bars and underscores
    // is left to the caller.
    return Select(tunables.LocalParameters->classicRaceStartDateAndDuration, Remote::StartDateAndDuration());
}

int DifficultyVariationStart(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->classicRaceDifficultyVariationStart, Remote::DifficultyVariationStart());
}

std::vector<int> DifficultyVariationRule(const ABTestManager& tunables) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(
        Select(tunables.LocalParameters->classicRaceDifficultyVariationRule, Remote::DifficultyVariationRule()));
}

bool AutomaticReward(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->classicRaceAutomaticReward, Remote::AutomaticReward());
}

int AutomaticRewardGamesRequired(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->classicRaceAutomaticRewardGamesRequired,
                  Remote::AutomaticRewardGamesRequired());
}

std::string StagesConfig(const ABTestManager& tunables) {
    // The observable comes from DVR::Document, so the choice goes through SelectDocument. The text
    // is returned unparsed, as in StageBotsConfig().
    return SelectDocument(tunables.LocalParameters->classicRaceStagesConfig, Remote::Stages());
}

std::string StageBotsConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->classicRaceStageBotsConfig, Remote::StageBotsConfig());
}

int GrantUnlimitedLivesForFirstStage(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->classicRaceGrantUnlimitedLivesForFirstStage,
                  Remote::GrantUnlimitedLivesForFirstStage());
}

} // namespace pitfold::ClassicRaceTunables
