#pragma once

#include "engine/scene/Component.h"
#include "game/config/GameSettings.h"

namespace pitfold {

class ActivableGameBonus;

/// The HUD of a running level.
class UIGame : public Component {
public:
    void Show();
    void Hide();
    void Close();
    void SetTime(int seconds, int max);
    void AddTimerSeconds(int currentTime, int seconds);
    void RemoveTimerSeconds(int currentTime, int seconds);
    void HideAllSpecialItemIcons();
    void ShowAnyTutorial();
    void InitializeActivableBonus(std::vector<Ref<ActivableGameBonus>> bonuses);
    void SetReward(GameSettings::RewardType type, int quantity);
};

} // namespace pitfold
