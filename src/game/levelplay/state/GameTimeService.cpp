#include "game/levelplay/state/GameTimeService.h"

#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

void GameTimeService::AddNextLevelExtraTime(int seconds) {
    PfdSaveGame::Get<PlayerState>().NextLevelExtraTime += seconds;
    PfdSaveGame::SetDirty<PlayerState>();
}

int GameTimeService::GetNextLevelExtraTime() const {
    return PfdSaveGame::Get<PlayerState>().NextLevelExtraTime;
}

void GameTimeService::ResetNextLevelExtraTime() {
    PfdSaveGame::Get<PlayerState>().NextLevelExtraTime = 0;
    PfdSaveGame::SetDirty<PlayerState>();
}

} // namespace pitfold
