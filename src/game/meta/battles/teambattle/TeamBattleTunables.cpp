/*
 * Turns the JSON texts of the player and team leaderboards' prizes into a LeaderboardConfig. Both
 * getters pick their text, the editor's local entry or else the remote document, and pass it to
 * Read, which parses it afresh at each call.
 */
#include "game/meta/battles/teambattle/TeamBattleTunables.h"

#include "game/config/LeaderboardConfig.h"
#include "game/config/UnknownRewards.h"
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
    // An empty text counts as no prizes rather than as an error, so nothing is logged.
    if (text.empty()) return config;
    try {
        Json json = Json::Parse(text);
        // A bare `null` is valid JSON and parses without an error; throwing here sends it to the
        // same log as a broken document.
        if (json.IsNull()) throw JsonError("the value is null");
        // One reward of a kind this build does not know costs that reward, not every rank's prize.
        LeaveOutUnknownRewards(
            json, [](std::string_view type) { Log::Error("TeamBattle: Unidentified reward of type \"{}\".", type); });
        // Assigned only after the whole conversion succeeds, so a throw leaves the default config
        // to be returned.
        config = FromJson<pitfold::LeaderboardConfig>(json);
    } catch (const std::exception& error) {
        Log::Error("Error deserializing LeaderboardConfig: {}", error.what());
    }
    return config;
}

} // namespace

pitfold::LeaderboardConfig TeamBattlePlayerLeaderboardConfig(const ABTestManager& tunables) {
    const auto* entry = EditorEntry(tunables);
    // The entry wins by being there, even when its text is empty.
    return Read(entry ? entry->leaderboard_config : Remote::LeaderboardConfig().Value());
}

pitfold::LeaderboardConfig TeamBattleTeamLeaderboardConfig(const ABTestManager& tunables) {
    const auto* entry = EditorEntry(tunables);
    return Read(entry ? entry->team_leaderboard_config : Remote::TeamLeaderboardConfig().Value());
}

} // namespace pitfold::TeamBattleTunables
