#pragma once

#include "game/ui/screens/CommonPrompts.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class BagBonus;
class Canvas;
class GameMechanicsTutorialManager;
class OffScreenIndicator;
class UIAnimationQueue;
class UIBonusBag;
class UIBonusShopPopup;
class UIBonusUnlockedPopup;
class UICarrousel;
class UIChestReward;
class UIEndOfLevel;
class UIError;
class UIExternalProfile;
class UIFade;
class UIFooter;
class UIGame;
class UIGameOver;
class UIHome;
class UIHomeCollectAnimations;
class UIHomeScreenLeaderboard;
class UILevelComplete;
class UIMalusInfosPopup;
class UINoMoreLives;
class UIPause;
class UIProfile;
class UIProgression;
class UIQuitConfirm;
class UIRefillLives;
class UISBHActivatedPopup;
class UISBHInfoPopup;
class UISettingsPopup;
class UISpecialItemInfoPopup;
class UIStartGame;
class UINotificationsPopup;
class UiEnableNotificationsPopup;
class UITeam;
class UIPopup;
class UITeamCreate;
class UITeamEdit;
class UITeamLogoEdit;
class UITeamPendingLives;

/// Where game code finds the screens, popups and widgets that lie in the game scene. Each field binds to the node of
/// its name (content/scenes/Game.json).
class UIManager final : public SingletonMB<UIManager>, public CommonPrompts {
public:
    void Describe(Fields& fields) override;

    Ref<pitfold::Canvas> Canvas;
    Ref<UIAnimationQueue> AnimationQueue;
    Ref<UIFade> Fade;
    Ref<UIError> Error;

    Ref<UIHome> Home;
    Ref<UICarrousel> HomeCarrousel;
    Ref<UIHomeCollectAnimations> HomeCollectAnimations;
    Ref<UIStartGame> StartGame;
    Ref<UIFooter> Footer;
    Ref<UIProgression> Progression;
    Ref<UIChestReward> ChestRewards;

    Ref<UIGame> Game;
    Ref<UIEndOfLevel> EndOfLevel;
    Ref<UILevelComplete> LevelComplete;
    Ref<UIGameOver> GameOver;
    Ref<UIPause> GamePause;
    Ref<UIQuitConfirm> GameQuitConfirm;
    Ref<GameMechanicsTutorialManager> MechanicsTutorialManager;
    Ref<OffScreenIndicator> compassObject;

    Ref<pitfold::BagBonus> BagBonus;
    Ref<UIBonusBag> TivvysBagPopup;
    Ref<UISBHInfoPopup> SBHInfoPopup;
    Ref<UISBHActivatedPopup> SBHActivatedPopup;
    Ref<UIMalusInfosPopup> MalusInfos;
    Ref<UIBonusUnlockedPopup> BonusUnlockedPopup;
    Ref<UISpecialItemInfoPopup> TreasureItemInfoPopup;
    Ref<UIBonusShopPopup> BonusShopPopup;

    Ref<UINoMoreLives> NoMoreLivesPopup;
    Ref<UIRefillLives> RefillLivesPopup;

    Ref<UIHomeScreenLeaderboard> LeaderBoard;
    Ref<UITeam> Teams;
    Ref<UITeamPendingLives> TeamPendingLives;
    Ref<UIPopup> TeamJoinPopup;
    Ref<UITeamCreate> TeamCreate;
    Ref<UITeamEdit> TeamEdit;
    Ref<UITeamLogoEdit> TeamLogos;
    Ref<UIProfile> Profile;
    Ref<UIExternalProfile> ExternalProfile;
    Ref<UISettingsPopup> Settings;
    Ref<UINotificationsPopup> NotificationsPopup;
    Ref<UiEnableNotificationsPopup> EnableNotificationsPopup;

    /// Sets the counters without animating them.
    void ForceCoinsUI(int coins);
    void ForceLivesUI(int lives);
    /// Keeps an empty animation queue from unlocking the footer and the Play button.
    void DisableAutomaticUnlock(bool disable) { _isAutomaticUnlockDisabled = disable; }

    /// A feature's screen in the game scene: the `T` of the node of that name, which the feature's registration
    /// names among its `SceneScreens`. Empty without the game scene, or when no feature names it.
    template <class T>
    static Ref<T> FeatureScreen(std::string_view name) {
        const Ref<Node> node = FeatureScreenNode(name);
        return node ? node->Get<T>() : nullptr;
    }
    static Ref<Node> FeatureScreenNode(std::string_view name);

private:
    void OnCreate() override;
    void Start() override;
    void OnAnimationQueueEmpty();

    bool _isAutomaticUnlockDisabled = false;
    /// Found once, as the fields are bound, before any copy of a screen can lie in the scene.
    std::map<std::string, Ref<Node>, std::less<>> _featureScreens;
};

} // namespace pitfold
