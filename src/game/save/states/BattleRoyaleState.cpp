/*
 * Lists the event's saved fields and takes over the copy that the services send. That copy arrives
 * as JSON text inside the player's data, is read into a new state, and then replaces the one in
 * the open save.
 */
#include "game/save/states/BattleRoyaleState.h"

#include "core/Log.h"
#include "game/save/PfdSaveGame.h"

namespace pitfold {

void BattleRoyaleState::Describe(Fields& fields) {
    fields("LastEnrollPopupOpenedTime", LastEnrollPopupOpenedTime);
    fields("LastEnrollmentTime", LastEnrollmentTime);
    fields("LastBattleRoyaleResultTime", LastBattleRoyaleResultTime);
    fields("LastClaimedRewardTime", LastClaimedRewardTime);
    fields("LastBotSystemSeed", LastBotSystemSeed);
    fields("LevelStartTime", LevelStartTime);
    fields("LastResult", LastResult);
    fields("LastConsecutiveWins", LastConsecutiveWins);
    fields("LastDisplayedResult", LastDisplayedResult);
    fields("LastDisplayedConsecutiveWins", LastDisplayedConsecutiveWins);
    fields("TotalEventsPlayed", TotalEventsPlayed);
    fields("LastBadgeProgression", LastBadgeProgression);
    fields("LastAttemptTime", LastAttemptTime);
    fields("AttemptsToday", AttemptsToday);
    fields("ShownFinishedState", ShownFinishedState);
    // Marked as local only, unlike the fields above.
    fields("EventEndTime", EventEndTime, Mark::LocalOnly);
}

void BattleRoyaleState::SetFromBackend(const OrderedMap<std::string, std::string>& playerData) {
    // Without an entry the present state stays as it is.
    const auto entry = playerData.find("battleRoyaleState");
    if (entry == playerData.end()) return;
    try {
        Log::Info("Setting Battle Royale state from backend: " + entry->second);
        // Filled apart from the state in use, so that text that fails to parse is logged and
        // leaves that state whole, not half overwritten.
        auto state = std::make_shared<BattleRoyaleState>();
        ReadJson(Json::Parse(entry->second), *state);
        PfdSaveGame::Instance->Replace<BattleRoyaleState>(std::move(state));
    } catch (const std::exception& error) {
        Log::Error(error.what());
    }
}

} // namespace pitfold
