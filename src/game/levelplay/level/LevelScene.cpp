/*
 * Answers questions about the level in play by asking the game manager, the HUD or the save anew
 * at each call, and keeps no state of its own. Two file-level objects hand these functions to
 * RunningLevel and FrameLoop during static initialisation.
 */
#include "game/levelplay/level/LevelScene.h"

#include "engine/scene/FrameLoop.h"
#include "game/config/IGameManager.h"
#include "game/levelcontent/RunningLevel.h"
#include "game/levelplay/hole/Hole.h"
#include "game/levelplay/level/ILevelHud.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

// Reads one flag through a pointer to member, so that each question shares the same test for a
// missing manager.
bool IsSet(bool IGameManager::* flag) {
    IGameManager* const game = IGameManager::Instance();
    return game && *game.*flag;
}

// The constructor runs before there is a level, so it stores functions only; they look up the
// manager or the HUD when they are called.
const struct FillsRunningLevel {
    FillsRunningLevel() {
        RunningLevel::Hooks& hooks = RunningLevel::Filled();
        hooks.player = [] { return Ref<IPlayerHole>(LevelScene::Player()); };
        hooks.isBreaktime = LevelScene::IsBreaktime;
        hooks.isDebugForced = LevelScene::IsDebugForced;
        hooks.levelNumber = LevelScene::LevelNumber;
        hooks.addGoal = [](const std::string& id, AssetRef<Sprite> icon, int count) {
            LevelScene::Hud()->AddGoal(id, std::move(icon), count);
        };
        hooks.resetGoals = [] { LevelScene::Hud()->ResetGoals(); };
    }
} fillsRunningLevel;

/// Nothing in a paused level moves until the player acts.
const struct RestsWhilePaused {
    RestsWhilePaused() { FrameLoop::RestWhile(LevelScene::IsPaused); }
} restsWhilePaused;

} // namespace

Ref<Hole> LevelScene::Player() {
    IGameManager* const game = IGameManager::Instance();
    return game ? game->LocalPlayer() : nullptr;
}

Ref<ILevelHud> LevelScene::Hud() {
    return ILevelHud::Current();
}

bool LevelScene::IsPaused() {
    return IsSet(&IGameManager::IsPause);
}

bool LevelScene::IsHeld() {
    const Ref<ILevelManager> manager = RunningLevel::Manager();
    // Without a level manager the pause alone decides.
    return IsPaused() || (manager && manager->HoldsItemsForEnd());
}

bool LevelScene::HasEnded() {
    return IsSet(&IGameManager::HasGameEnded);
}

bool LevelScene::IsBreaktime() {
    return IsSet(&IGameManager::IsBreaktimeLevel);
}

bool LevelScene::IsDebugForced() {
    IGameManager* const game = IGameManager::Instance();
    return game && game->DebugForceLevel();
}

bool LevelScene::IsPlayerInControl() {
    const Ref<Hole> hole = Player();
    return hole && hole->CanMove && !IsPaused();
}

int LevelScene::LevelNumber() {
    // The saved level counts from 0, so a saved 4 is level 5 here.
    return PfdSaveGame::Get<PlayerState>().Level() + 1;
}

void LevelScene::FreezeTime(bool frozen) {
    // Unlike the questions above, this needs both a game manager and a HUD to be there.
    IGameManager::Instance()->IsTimeFreeze = frozen;
    if (frozen)
        Hud()->ShowFreezeTime();
    else
        Hud()->HideFreezeTime();
}

} // namespace pitfold
