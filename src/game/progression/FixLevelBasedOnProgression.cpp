/*
 * Repairs a saved level of zero or less by deriving a level from the player's pack entries, then
 * reports and stores the correction.
 */
#include "game/progression/FixLevelBasedOnProgression.h"

#include "core/Log.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/progression/PlayerProgressionHelper.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/GameRecordType.h"
#include "game/save/states/PlayerState.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold::FixLevelBasedOnProgression {

void FixLevelIfNeeded() {
    constexpr size_t MaxEntriesToTrust = 11;
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // Eleven entries are still examined; with twelve or more the level is left as it is.
    if (player.Level() > 0 || player.ProgressionData().size() > MaxEntriesToTrust) return;
    const int implied = PlayerProgressionHelper::GuessLevelFromProgressionData();
    if (implied == player.Level()) return;

    // Logging and analytics come before `SetLevel`, because both read the old level from the
    // player.
    Log::Error("Level {} is not the same as calculated {}, this error should never happen", player.Level(), implied);
    Analytics::DesignEvent("LevelMismatchError", {std::to_string(player.Level()), std::to_string(implied)});
    player.SetLevel(implied);
    player.AddToRecordData(GameRecordType::UpdateScore, IPlayfabManager::GetSecuredDateTime());
    // The state is marked as changed after both the level and the record have been updated.
    PfdSaveGame::SetDirty<PlayerState>();
}

} // namespace pitfold::FixLevelBasedOnProgression
