/*
 * Finds maluses in the configured list and announces the one that the current level introduces.
 * `CheckUnlockMalus` relies on `GetMalusToUnlock` for the choice and on the malus's popup flag to
 * show the notice once; in all other cases it runs the callback directly.
 */
#include "game/levelplay/bonus/MetaMalus.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/levelcontent/items/ItemIds.h"
#include "game/levelplay/bonus/GameBonus.h"
#include "game/levelplay/level/LevelManager.h"
#include "game/levelplay/level/LevelScene.h"
#include "game/levelplay/level/LevelScreens.h"

namespace pitfold {

REGISTER_TYPE(MalusListParameters);
REGISTER_TYPE(MetaMalus);

void MalusListParameters::Describe(Fields& fields) {
    fields("Malus", Malus);
}

void MetaMalus::Describe(Fields& fields) {
    fields("_parameters", _parameters);
}

Ref<GameMalus> MetaMalus::GetMalusWithFallingItemId(std::string_view id) const {
    // The first match wins; an id that no malus carries gives null.
    for (const Prefab<GameMalus>& malus : _parameters->Malus)
        if (malus->FallingItemId == id) return malus.Original();
    return nullptr;
}

Ref<GameMalus> MetaMalus::GetMalusToUnlock() const {
    const bool allMaluses = LevelManager::Instance()->EnableMalus;
    const bool bombsBegin = LevelScene::LevelNumber() == ABTestManager::Instance->BombsUnlockLevel();
    for (const Prefab<GameMalus>& malus : _parameters->Malus) {
        if (malus->Type != GameBonus::TYPE::MALUS) continue;
        // With `EnableMalus` on, each malus follows its own unlock level. With it off, only the
        // bomb can qualify, at the level that the tunable sets: if that is 12, level 12 introduces
        // the bomb whatever its `UnlockAtLevel` says.
        if (allMaluses ? malus->UnlocksNow() : bombsBegin && malus->FallingItemId == ItemIds::Bomb)
            return malus.Original();
    }
    return nullptr;
}

void MetaMalus::CheckUnlockMalus(Action callback) {
    const Ref<GameMalus> malus = GetMalusToUnlock();
    if (malus && malus->ClaimPopup()) {
        // The popup receives only the callback, not the malus that was found.
        LevelScreens::ShowMalusInfos(std::move(callback));
    } else if (callback) {
        callback();
    }
}

} // namespace pitfold
