#pragma once

#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class EatableGameBonus;
enum class LevelDifficulty;

/// The popup in which boosters are chosen before a level.
class UIStartGame : public UIPopup {
public:
    void SetLevel(int level, LevelDifficulty type);
    void AddGameBonus(Ref<EatableGameBonus> bonus);
    void UpdateGameBonus();
    void SetWaitingForGameLoad(bool waiting);
};

} // namespace pitfold
