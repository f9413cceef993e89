/*
 * Answers the difficulty lookup from the service's singleton, so the header needs only a forward
 * declaration.
 */
#include "game/meta/battleroyale/BattleRoyaleServices.h"

#include "game/levelplay/balance/DynamicDifficultyService.h"

namespace pitfold {

DynamicDifficultyService& BattleRoyaleServices::Difficulty() {
    return DynamicDifficultyService::Instance();
}

} // namespace pitfold
