/*
 * Describes the hearts by whether one was spent, whether they are unlimited, and how many are
 * left.
 */
#include "game/telemetry/handlers/LivesInfoAnalyticsHandler.h"

#include "game/config/IGameManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/PlayerBonusesHelper.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

Json LivesInfoAnalyticsHandler::GetBoosterAnalytics() const {
    const bool isInfinite = PlayerBonusesHelper::HasInfiniteLives();
    // A heart counts as used only if LastWonLevel is 0 and hearts are not infinite, so the first
    // two fields are never both 1.
    return Json::Object({
        {"hearts_used", int(IGameManager::LastWonLevel == 0 && !isInfinite)},
        {"hearts_infinite_activated", int(isInfinite)},
        {"hearts_balance_end", PfdSaveGame::Get<PlayerState>().Lives()},
    });
}

} // namespace pitfold
