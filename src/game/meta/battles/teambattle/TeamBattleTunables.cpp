#include "game/meta/battles/teambattle/TeamBattleTunables.h"

#include "game/config/LeaderboardConfig.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::TeamBattleTunables {

Observable<std::string>& Remote::LeaderboardConfig() {
    return DVR::Document("TEAM_BATTLE_LEADERBOARD_CONFIG");
}
Observable<std::string>& Remote::TeamLeaderboardConfig() {
    return DVR::Document("TEAM_BATTLE_TEAM_LEADERBOARD_CONFIG");
}

namespace {

const TeamBattleTestParameters* EditorEntry(const ABTestManager& tunables) {
    if (!ABTestManager::IsEditorEnvironment()) return nullptr;
    return tunables.LocalParameters->TryGetMetaFeatureConfig<TeamBattleTestParameters>(FeatureId::TeamBattle);
}

pitfold::LeaderboardConfig Read(const std::string& text) {
    pitfold::LeaderboardConfig config;
    if (!text.empty()) tunables::TryRead(text, config, "Error deserializing LeaderboardConfig");
    return config;
}

} // namespace

pitfold::LeaderboardConfig TeamBattlePlayerLeaderboardConfig(const ABTestManager& tunables) {
    const auto* entry = EditorEntry(tunables);
    return Read(entry ? entry->leaderboard_config : Remote::LeaderboardConfig().Value());
}

pitfold::LeaderboardConfig TeamBattleTeamLeaderboardConfig(const ABTestManager& tunables) {
    const auto* entry = EditorEntry(tunables);
    return Read(entry ? entry->team_leaderboard_config : Remote::TeamLeaderboardConfig().Value());
}

} // namespace pitfold::TeamBattleTunables
