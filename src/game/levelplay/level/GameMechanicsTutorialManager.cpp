/*
 * Opens the tutorials whose flags the player lacks, and can clear those flags again.
 */
#include "game/levelplay/level/GameMechanicsTutorialManager.h"

#include "game/levelplay/level/LevelScreens.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

REGISTER_TYPE(GameMechanicsTutorialManager);

// The list is taken by value, so it outlives the waits between screens.
Task<> GameMechanicsTutorialManager::CheckTutorials(std::vector<std::string> possibleTutorials) {
    for (const std::string& id : possibleTutorials)
        if (!PfdSaveGame::Get<PlayerState>().HasFlag(id)) co_await LevelScreens::OpenTutorial(id);
}

void GameMechanicsTutorialManager::ResetTutorialFlags(const std::vector<std::string>& tutorials) {
    // An empty list must not mark the save as changed.
    if (tutorials.empty()) return;
    for (const std::string& id : tutorials)
        std::erase(PfdSaveGame::Get<PlayerState>().Flags, id);
    PfdSaveGame::SetDirty<PlayerState>();
}

} // namespace pitfold
