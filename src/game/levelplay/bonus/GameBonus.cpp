/*
 * Answers what the player has and may use of a bonus, from the saved state and the current level
 * number. `Id` ties it together: it is the key for the inventory count, for consumption and for
 * the popup flag, so changing it detaches a bonus from existing saves.
 */
#include "game/levelplay/bonus/GameBonus.h"

#include "engine/ui/Sprite.h"
#include "game/backend/sync/UnsentProgress.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/resources/IGameResourcesManager.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {

REGISTER_TYPE(GameMalus);

void GameBonus::Describe(Fields& fields) {
    fields("Id", Id);
    fields("Name", Name);
    fields("Description", Description);
    fields("DescriptionTuto", DescriptionTuto);
    fields("Icon", Icon);
    fields("Type", Type);
    fields("UnlockAtLevel", UnlockAtLevel);
}

int GameBonus::GetCount() const {
    return PfdSaveGame::Get<PlayerState>().GetBonusInventoryCount(Id);
}

bool GameBonus::IsUnlocked() const {
    // With `UnlockAtLevel` 5, level 5 satisfies both this and `UnlocksNow`, and level 6 only this.
    // The default of 0 means unlocked from the start and never newly unlocked.
    return LevelScene::LevelNumber() >= UnlockAtLevel;
}

bool GameBonus::UnlocksNow() const {
    return LevelScene::LevelNumber() == UnlockAtLevel;
}

bool GameBonus::ClaimPopup() const {
    PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // Testing before adding keeps the flag from being listed twice, and lets only the first caller
    // show the popup.
    if (player.HasFlag(PopupFlag())) return false;
    // That the notice was shown is nothing for another device's progress to lack.
    UnsentProgress::Bookkeeping(player, [&] {
        player.Flags.push_back(PopupFlag());
        PfdSaveGame::SetDirty<PlayerState>();
    });
    return true;
}

void GameBonus::ConsumeBonus() const {
    // Takes exactly one, and does not check the count first.
    IGameResourcesManager::Instance->ConsumeBoosterReward(Id, 1, "in-game");
}

void GameMalus::Describe(Fields& fields) {
    GameBonus::Describe(fields);
    fields("MalusBombId", MalusBombId);
    fields("FallingItemId", FallingItemId);
}

} // namespace pitfold
