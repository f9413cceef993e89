#pragma once

#include "engine/scene/Component.h"

namespace pitfold {

class GameBonus;
enum class GameBonusType;
enum class LevelDifficulty;

/// The home page.
class UIHome : public Component {
public:
    void Show(LevelDifficulty difficulty);
    void Hide();
    void SetCoins(int coins, int change);
    void SetLives(int lives);
    void OpenStartGamePopup();
    void SetUnlimitedLives(bool unlimited);
    void SetLivesTimer(int seconds);
    void RefreshSettingsSocialNotification();
    void LockStartButton(bool locked);
    void OpenUnlockBonusPopup(Ref<GameBonus> bonus, Action callback);
    Task<> UnlockBonusAsync(GameBonusType type);
    bool HasProfileOnboarding() const;
    Task<bool> CheckProfileOnboarding();
    void ShowSBHActivated(Action onComplete);
    /// Granted and saved, but not yet flown into their counters, which show that much less. The timer is in seconds.
    static inline int PendingCoins = 0;
    static inline int PendingLives = 0;
    static inline int PendingLivesTimer = 0;
};

} // namespace pitfold
