/*
 * Pairs each remote value, declared once with its key and default, with a getter that returns its
 * present value. Some getters let a local parameter stand in through `Select` or `SelectDocument`;
 * the two prices read the remote value alone.
 */
#include "game/ui/ScreenTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::ScreenTunables {

Observable<int>& Remote::CreateTeamPrice() {
    return DVR::Int("CREATE_TEAM_PRICE", 100);
}
Observable<int>& Remote::EolFailMaxScreens() {
    return DVR::Int("EOL_FAIL_MAX_SCREENS", 3);
}
Observable<std::string>& Remote::HelpshiftIapSegment() {
    return DVR::String("HELPSHIFT_IAP_SEGMENT", "F2P");
}
Observable<int>& Remote::RevivePrice() {
    return DVR::Int("REVIVE_PRICE", 900);
}
Observable<bool>& Remote::StartGamePopupBeforeBoosters() {
    return DVR::Bool("START_GAME_POPUP_BEFORE_BOOSTERS", true);
}
Observable<std::string>& Remote::ThematicOverrideConfig() {
    // Unlike the others, this one names no default here. `ThematicOverrideManager::ParseConfig`
    // takes an empty text to mean no rules.
    return DVR::Document("THEMATIC_OVERRIDE_CONFIG");
}

using namespace tunables;

// The tunables go unused, so a local parameter has no effect on this price.
int RevivePrice(const ABTestManager&) {
    return Remote::RevivePrice();
}

int EolFailMaxScreens(const ABTestManager& tunables) {
    // `LocalParameters` is dereferenced before `Select` makes its choice, so it must be set even
    // where the remote value wins.
    return Select(tunables.LocalParameters->eol_fail_max_screens, Remote::EolFailMaxScreens());
}

int CreateTeamPrice(const ABTestManager&) {
    return Remote::CreateTeamPrice();
}

std::string HelpshiftIapSegment(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->helpshiftIapSegment, Remote::HelpshiftIapSegment());
}

bool StartGamePopupBeforeBoosters(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->startGamePopupBeforeBoosters, Remote::StartGamePopupBeforeBoosters());
}

std::string ThematicOverrideConfig(const ABTestManager& tunables) {
    return SelectDocument(tunables.LocalParameters->thematicOverrideConfig, Remote::ThematicOverrideConfig());
}

} // namespace pitfold::ScreenTunables
