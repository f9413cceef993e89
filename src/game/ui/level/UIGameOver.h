#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class EatableGameBonus;

/// Shown when a level is lost for good.
class UIGameOver : public UIPopup {
public:
    void AddGameBonus(Ref<EatableGameBonus> bonus);
    void SetWinStreak(int winStreak);
};

} // namespace pitfold
