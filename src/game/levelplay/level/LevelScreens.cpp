/*
 * Passes the level's requests on to the screens through one shared table of functions. Each
 * request tests its own entry, so a partly filled table works too.
 */
#include "game/levelplay/level/LevelScreens.h"

namespace pitfold {

LevelScreens::Hooks& LevelScreens::Filled() {
    // Made at the first call, so it can be filled during another file's static initialisation,
    // whatever the order.
    static Hooks hooks;
    return hooks;
}

Task<> LevelScreens::OpenTutorial(std::string id) {
    if (Filled().openTutorial) co_await Filled().openTutorial(std::move(id));
}

bool LevelScreens::IsEndOfLevelOpen() {
    return Filled().isEndOfLevelOpen && Filled().isEndOfLevelOpen();
}

void LevelScreens::ShowUnlockedBonus(Ref<GameBonus> bonus, Action callback) {
    // Exactly one side is responsible for the callback: the hook if it is filled, otherwise this
    // function.
    if (Filled().showUnlockedBonus)
        Filled().showUnlockedBonus(std::move(bonus), std::move(callback));
    else if (callback)
        callback();
}

void LevelScreens::ShowMalusInfos(Action callback) {
    if (Filled().showMalusInfos)
        Filled().showMalusInfos(std::move(callback));
    else if (callback)
        callback();
}

void LevelScreens::WarnOfSuperHoleLoss() {
    if (Filled().warnOfSuperHoleLoss) Filled().warnOfSuperHoleLoss();
}

void LevelScreens::ShowCompass(bool shown) {
    if (Filled().showCompass) Filled().showCompass(shown);
}

} // namespace pitfold
