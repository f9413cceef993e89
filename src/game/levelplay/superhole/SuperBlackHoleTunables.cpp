/*
 * Resolves each setting by handing a local parameter and its remote counterpart to a selector that
 * picks one. The remote getters hold the keys and defaults, so each is written once. The
 * configuration goes through the document variant, because it is JSON text and not a plain value.
 */
#include "game/levelplay/superhole/SuperBlackHoleTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::SuperBlackHoleTunables {

Observable<std::string>& Remote::Config() {
    return DVR::Document("SBH_CONFIG");
}
Observable<bool>& Remote::FeatureEnabled() {
    return DVR::Bool("SBH_FEATURE_ENABLED", true);
}
Observable<int>& Remote::LevelWin() {
    return DVR::Int("SBH_LEVEL_WIN", 250);
}
Observable<int>& Remote::WinNeeded() {
    return DVR::Int("SBH_WIN_NEEDED", 10);
}

using namespace tunables;

// The local parameter is read before Select chooses, so LocalParameters must be set even where the
// remote value wins. The same holds for the getters below.
bool Enabled(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->super_black_hole_enabled, Remote::FeatureEnabled());
}

int LevelAppearance(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->super_black_hole_level_appearance, Remote::LevelWin());
}

int SupperBlackHoleWinStreak(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->super_black_hole_win_streak, Remote::WinNeeded());
}

std::string Config(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->super_black_hole_config, Remote::Config());
}

} // namespace pitfold::SuperBlackHoleTunables
