#pragma once

#include <functional>
#include <string>

#include "core/async/Task.h"
#include "core/object/Event.h"

namespace pitfold {

class GameBonus;

/// What the level asks of the screens around it. The screens fill it in as they start; until they have, no screen
/// opens, none counts as open, and a callback runs at once.
class LevelScreens {
public:
    struct Hooks {
        std::function<Task<>(std::string)> openTutorial;
        std::function<bool()> isEndOfLevelOpen;
        std::function<void(Ref<GameBonus>, Action)> showUnlockedBonus;
        std::function<void(Action)> showMalusInfos;
        std::function<void()> warnOfSuperHoleLoss;
        std::function<void(bool)> showCompass;
    };

    /// Opens a mechanic's tutorial, whose id is its screen's.
    static Task<> OpenTutorial(std::string id);
    /// The screens at the end of a level show.
    static bool IsEndOfLevelOpen();
    /// Tells the player of a bonus that unlocks now; `callback` runs once the player has seen it.
    static void ShowUnlockedBonus(Ref<GameBonus> bonus, Action callback);
    /// Tells the player of the maluses that unlock now; `callback` runs once the player has seen them.
    static void ShowMalusInfos(Action callback);
    /// Quitting the level would lose the super hole: the confirmation says so.
    static void WarnOfSuperHoleLoss();
    /// Shows or hides the arrows at the screen's edge that point at the level's items.
    static void ShowCompass(bool shown);

    /// For the screens to fill.
    static Hooks& Filled();
};

} // namespace pitfold
