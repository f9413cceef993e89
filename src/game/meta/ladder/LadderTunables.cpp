#include "game/meta/ladder/LadderTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::LadderTunables {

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
