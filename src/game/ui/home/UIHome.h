#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Template.h"
#include "game/ui/home/HomePending.h"

namespace pitfold {

class GameBonus;
class OnboardingPopup;
class TextLabel;
class UIAvatar;
class UIHomeBadgeManager;
class UINotificationPin;
class UIPlayHomeButton;
class UiCoinsCounterWidget;
enum class GameBonusType;
enum class LevelDifficulty;

/// The middle page of the home screen: Play, the lives and coins, and the ways to the profile and the settings.
class UIHome : public Component, public HomePending {
public:
    /// "Player 123", as new accounts are called.
    static bool IsDefaultName(std::string_view name);

    void Describe(Fields& fields) override;

    void Show(LevelDifficulty levelType);
    void Hide();
    /// Also stops the pages from turning. While a `HomeSequence` runs, home is held all the same, but Play is not.
    void LockStartButton(bool locked);
    bool IsStartButtonLocked() const { return _startLocked; }
    /// Shows the lock anew as a `HomeSequence` begins or ends.
    void RefreshStartButtonLock();

    void SetCoins(int coins, int change);
    void SetLives(int lives);
    void SetUnlimitedLives(bool unlimited);
    /// Negative when the lives are full.
    void SetLivesTimer(int seconds);
    void DoBumpLives();
    void DoBumpCoins();
    void SetPendingLivesNotification(int count);
    void RefreshSettingsSocialNotification();
    void SetAvatarPictureId(const std::string& id);
    void SetAvatarPictureFrameId(const std::string& id);

    bool HasProfileOnboarding() const;
    /// True once the player has followed it; false if it was not shown.
    Task<bool> CheckProfileOnboarding();
    Task<> UnlockBonusAsync(GameBonusType type);
    void OpenUnlockBonusPopup(Ref<GameBonus> bonus, Action callback);
    void ShowSBHActivated(Action onComplete);

    void OpenStartGamePopup();
    void OnClickLivesBar();
    void OnClickCoinsBar();
    void OnClickProfile();
    void ToggleSettings();

    Ref<UIPlayHomeButton> PlayButton() const { return _startButton; }
    Ref<UIHomeBadgeManager> BadgeManager() const { return _badgeManager; }
    Ref<Node> LivesIconTransform() const { return _livesIconTransform; }
    Ref<Node> CoinTransform() const { return _coinTransform; }
    Ref<Node> SettingsNotification() const { return _settingsNotificationObject; }

private:
    void OnEnable() override;
    void DoOpenStartGamePopup();
    Task<> PlayAfterHomeChecks();
    static bool HasOpenedProfile();

    Ref<UIPlayHomeButton> _startButton;
    Ref<Node> _raycastBlockerObject;
    /// Below Play, which stays pressable while home plays its own animations.
    Ref<Node> _sequenceBlockerObject;
    Ref<UIHomeBadgeManager> _badgeManager;
    Ref<Node> _topContainer;
    Ref<Node> _bottomContainer;
    Ref<UIAvatar> _avatar;
    Ref<UINotificationPin> _profileNotificationPin;
    Ref<TextLabel> _livesText;
    Ref<TextLabel> _livesTimerText;
    Ref<Node> _infiniteLivesObject;
    Ref<Node> _refillLivesButtonIcon;
    Ref<Node> _livesIconTransform;
    Ref<UINotificationPin> _livesBankPin;
    Ref<Node> _coinTransform;
    Ref<UiCoinsCounterWidget> _coinsCounterWidget;
    Ref<Node> _settingsNotificationObject;
    Prefab<OnboardingPopup> _profileOnboarding;

    bool _hasProfileOnboardingPending = false;
    bool _startLocked = false;
    /// A press on Play that waits for home's checks to end.
    bool _playPressWaits = false;
};

} // namespace pitfold
