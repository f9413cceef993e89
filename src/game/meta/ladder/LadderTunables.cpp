/*
 * Pairs each remote ladder value, with its key and default, with the local parameter that can
 * stand in for it. The getters outside Remote hand both to Select or SelectDocument and return the
 * one chosen. A static initializer also gives the level's spawn two of these getters, so it asks
 * the same questions without calling this namespace itself.
 */
#include "game/meta/ladder/LadderTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/levelcontent/spawn/LiveEventItems.h"
#include "game/meta/ladder/LadderServices.h"

namespace pitfold::LadderTunables {

Observable<bool>& Remote::Enabled() {
    return DVR::Bool("LADDER_ENABLED", true);
}
Observable<int>& Remote::LevelAppearance() {
    return DVR::Int("SPECIAL_ITEM_LADDER_LEVEL_APPEARANCE", 11);
}
Observable<int>& Remote::EarlyWeekDays() {
    return DVR::Int("SPECIAL_ITEMS_LADDER_EARLY_WEEK_DAYS", 4);
}
Observable<std::string>& Remote::Infos() {
    return DVR::Document("SPECIAL_ITEMS_LADDER_INFOS");
}
Observable<int>& Remote::ResetTimeUtc() {
    return DVR::Int("SPECIAL_ITEMS_LADDER_RESET_TIME_UTC", 8);
}

using namespace tunables;

namespace {

// The bool exists only so that its initializer runs at program start. The lambdas look the
// tunables up at each call, so nothing is read from them this early.
[[maybe_unused]] const bool ReadByTheSpawn = [] {
    LiveEventItems::Switches.LadderOn = [] { return Enabled(*LadderServices::Tunables()); };
    LiveEventItems::Switches.LadderLevelAppearance = [] { return LevelAppearance(*LadderServices::Tunables()); };
    return true;
}();

} // namespace

// The feature switch is tested first and wins: when it disables the ladder, a local or remote true
// changes nothing.
bool Enabled(const ABTestManager& tunables) {
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::Ladder) &&
           Select(tunables.LocalParameters->ladderEnabled, Remote::Enabled());
}

int LevelAppearance(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->ladderLevelAppearance, Remote::LevelAppearance());
}

std::string Infos(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->ladderJson, Remote::Infos());
}

int EarlyWeekDays(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->ladderEarlyWeekDays, Remote::EarlyWeekDays());
}

int ResetTimeUtc(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->ladderResetTimeUTC, Remote::ResetTimeUtc());
}

} // namespace pitfold::LadderTunables
