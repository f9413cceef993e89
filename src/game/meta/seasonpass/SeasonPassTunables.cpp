/*
 * Resolves each season pass setting from two sources, a local parameter and a remote value,
 * through Select or SelectDocument. The Remote getters hold the keys and defaults; the functions
 * of the same names below them make the choice for callers. Loading this code also hands the
 * backend a way to ask whether the pass is on.
 */
#include "game/meta/seasonpass/SeasonPassTunables.h"

#include "game/backend/RunningGame.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"
#include "game/meta/seasonpass/SeasonPassServices.h"

namespace pitfold::SeasonPassTunables {

Observable<bool>& Remote::Enabled() {
    return DVR::Bool("SEASON_PASS_ENABLED", true);
}
Observable<int>& Remote::LivesBonus() {
    return DVR::Int("SEASON_PASS_LIVES_BONUS", 3);
}
Observable<int>& Remote::MinLevel() {
    return DVR::Int("SEASON_PASS_MIN_LEVEL", 37);
}
Observable<std::string>& Remote::RulesConfig() {
    return DVR::Document("SEASON_PASS_RULES_CONFIG");
}
Observable<std::string>& Remote::ScheduleConfig() {
    return DVR::Document("SEASON_PASS_SCHEDULE_CONFIG");
}

using namespace tunables;

namespace {

// The initializer runs for its side effect during static initialization, and the constant itself
// is not read. Only the inner function is stored then; it looks up the tunables when it is called,
// so they must exist by that time but not before.
[[maybe_unused]] const bool TellsTheBackend = [] {
    RunningGame::Filled().seasonPassOffered = [] {
        return Enabled(*Require(SeasonPassServices::Tunables(), "the tunables"));
    };
    return true;
}();

} // namespace

bool Enabled(const ABTestManager& tunables) {
    // The testers' switch is tested first: once it disables the feature, neither the local
    // parameter nor the remote value can turn it on again.
    return !FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::SeasonPass) &&
           Select(tunables.LocalParameters->season_pass_enabled, Remote::Enabled());
}

int MinLevel(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->season_pass_minLevel, Remote::MinLevel());
}

int LivesBonus(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->season_pass_lives_bonus, Remote::LivesBonus());
}

std::string ScheduleConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->season_pass_schedule_config, Remote::ScheduleConfig());
}

std::string RulesConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->season_pass_Rules_config, Remote::RulesConfig());
}

} // namespace pitfold::SeasonPassTunables
