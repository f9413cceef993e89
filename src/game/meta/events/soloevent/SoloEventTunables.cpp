/*
 * Gives the solo event's settings in two layers. Each function in Remote ties a remote key to its
 * default, and each getter below lets Select or SelectDocument choose between that value and the
 * matching field of LocalParameters. Two getters then split the chosen text into numbers, anew at
 * every call, as nothing is cached here. A static initializer also hands three of the getters to
 * the level spawn.
 */
#include "game/meta/events/soloevent/SoloEventTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/meta/events/soloevent/SoloEventServices.h"
#include "game/util/StringExtensions.h"

namespace pitfold::SoloEventTunables {

Observable<bool>& Remote::Enabled() {
    return DVR::Bool("SOLO_EVENT_ENABLED", true);
}
Observable<int>& Remote::LevelAppearance() {
    return DVR::Int("SOLO_EVENT_LEVEL_APPEARANCE", 40);
}
Observable<int>& Remote::ItemsPerLevelCount() {
    return DVR::Int("SOLO_EVENT_ITEMS_PER_LEVEL_COUNT", 3);
}
Observable<bool>& Remote::AutomaticReward() {
    return DVR::Bool("SOLO_EVENT_AUTOMATIC_REWARD", true);
}
Observable<int>& Remote::AutomaticRewardGamesRequired() {
    return DVR::Int("SOLO_EVENT_AUTOMATIC_REWARD_GAMES_REQUIRED", 1);
}
Observable<std::string>& Remote::DifficultyVariationRule() {
    // Kept as text with underscores between the numbers: DifficultyVariationRule() turns this
    // default into 1 and 2.
    return DVR::String("SOLO_EVENT_DIFFICULTY_VARIATION_RULE", "1_2");
}
Observable<int>& Remote::DifficultyVariationStart() {
    return DVR::Int("SOLO_EVENT_DIFFICULTY_VARIATION_START", 0);
}
Observable<int>& Remote::NoAutomaticRewardIconDisappears() {
    return DVR::Int("SOLO_EVENT_NO_AUTOMATIC_REWARD_ICON_DISAPPEARS", 999);
}
Observable<std::string>& Remote::ProgressionRewardConfigurations() {
    // Unlike the other keys, no default is given here, and the getter reads it through
    // SelectDocument instead of Select.
    return DVR::Document("SOLO_EVENT_PROGRESSION_REWARD_CONFIGURATIONS");
}
Observable<std::string>& Remote::StartDateAndDuration() {
    return DVR::String("SOLO_EVENT_START_DATE_AND_DURATION", "1_8_48|3_8_48");
}
Observable<std::string>& Remote::WeekAppearance() {
    // The default is built by WeekFlags, and has to come in the underscore form that
    // WeekAppearance() splits.
    return DVR::String("SOLO_EVENT_WEEK_APPEARANCE", DVR::WeekFlags(53, 1));
}

using namespace tunables;

namespace {

// The variable exists only so that its initializer runs at program start and fills the switches;
// its value is not read. The lambdas look the tunables up when they are called, not at start-up,
// so they follow whichever instance is current. They dereferences the result, so the spawn may ask
// only while the tunables exist.
[[maybe_unused]] const bool ReadByTheSpawn = [] {
    LiveEventItems::Switches.SoloEventOn = [] { return Enabled(*SoloEventServices::Tunables()); };
    LiveEventItems::Switches.SoloEventLevelAppearance = [] { return LevelAppearance(*SoloEventServices::Tunables()); };
    LiveEventItems::Switches.SoloEventItemsPerLevel = [] { return ItemsPerLevelCount(*SoloEventServices::Tunables()); };
    return true;
}();

} // namespace

bool Enabled(const ABTestManager& tunables) {
    // The testers' switch is asked first and wins: with the feature disabled the answer is false,
    // whatever the local or remote value says.
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::SoloEvent) &&
           Select(tunables.LocalParameters->soloEventEnabled, Remote::Enabled());
}

int LevelAppearance(const ABTestManager& tunables) {
    // Both arguments are evaluated before Select chooses, here and in the getters below, so
    // LocalParameters must be set even when the remote value is the one used.
    return Select(tunables.LocalParameters->soloEventLevelAppearance, Remote::LevelAppearance());
}

int ItemsPerLevelCount(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->soloEventItemsPerLevelCount, Remote::ItemsPerLevelCount());
}

std::vector<int> WeekAppearance(const ABTestManager& tunables) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(
        Select(tunables.LocalParameters->soloEventWeekAppearance, Remote::WeekAppearance()));
}

std::string StartDateAndDuration(const ABTestManager& tunables) {
    // Handed out as raw text, with its bars and underscores; splitting it is left to the caller.
    return Select(tunables.LocalParameters->soloEventStartDateAndDuration, Remote::StartDateAndDuration());
}

int DifficultyVariationStart(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->soloEventDifficultyVariationStart, Remote::DifficultyVariationStart());
}

std::vector<int> DifficultyVariationRule(const ABTestManager& tunables) {
    return StringExtensions::GetIntArrayFromUnderscoreSeparatedValues(
        Select(tunables.LocalParameters->soloEventDifficultyVariationRule, Remote::DifficultyVariationRule()));
}

std::string ProgressionRewardConfigurations(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->soloEventProgressionRewardConfigurations,
                          Remote::ProgressionRewardConfigurations());
}

bool AutomaticReward(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->soloEventAutomaticReward, Remote::AutomaticReward());
}

int AutomaticRewardGamesRequired(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->soloEventAutomaticRewardGamesRequired,
                  Remote::AutomaticRewardGamesRequired());
}

int SoloEvent_NoAutomaticRewardButtonDisappears(const ABTestManager& tunables) {
    // The getter's name says button where the local field and the remote key say icon; all three
    // are the same setting.
    return Select(tunables.LocalParameters->soloEventNoAutomaticRewardIconDisappears,
                  Remote::NoAutomaticRewardIconDisappears());
}

} // namespace pitfold::SoloEventTunables
