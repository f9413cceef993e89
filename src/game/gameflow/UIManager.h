#pragma once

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
class UIAdsChoicePopup;
class UIIAPBeginnerOffer;
class UIIAPShop;
class UIIAPTimedSpecialOffer;
class UINoAdsOfferPopup;
class UILevelComplete;
class UIMalusInfosPopup;
class UINoMoreLives;
class UIPause;
class UIProfile;
class UIPurchaseCanceled;
class UIPurchaseSuccess;
class UIProgression;
class UIQuitConfirm;
class UIRefillLives;
class UISBHActivatedPopup;
class UISBHInfoPopup;
class UISettingsPopup;
class UISpecialItemInfoPopup;
class UIStartGame;
class UIUpdatePromptPopup;
class RateUsPopup;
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
class UIManager final : public SingletonMB<UIManager> {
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

    /// The shop page of the home screen, and where its copy opens over other screens.
    Ref<UIIAPShop> IAP;
    Ref<Node> PopupShop;
    Ref<UIPurchaseSuccess> PurchaseSuccessPopup;
    Ref<UIPurchaseCanceled> PurchaseCanceledPopup;
    Ref<UIIAPBeginnerOffer> IAPBeginnerOffer;
    Ref<UIIAPTimedSpecialOffer> IAPTimedSpecialOffer;
    Ref<UIAdsChoicePopup> AdsChoicePopup;
    Ref<UINoAdsOfferPopup> NoAdsOfferingPopup;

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
    Ref<UIUpdatePromptPopup> UpdatePromptPopup;
    Ref<pitfold::RateUsPopup> RateUsPopup;
    Ref<UINotificationsPopup> NotificationsPopup;
    Ref<UiEnableNotificationsPopup> EnableNotificationsPopup;

    /// Sets the counters without animating them.
    void ForceCoinsUI(int coins);
    void ForceLivesUI(int lives);
    /// Keeps an empty animation queue from unlocking the footer and the Play button.
    void DisableAutomaticUnlock(bool disable) { _isAutomaticUnlockDisabled = disable; }

    static void ShowNoInternetMessageAsync();
    static void ShowGenericEventNoInternetMessageAsync();
    /// For an event that the player's team is too small to join.
    static void ShowInsufficientTeamSizeMessage(int minTeamCount);
    /// For whatever the player cannot afford: the shop, over the current screen.
    static void ShowNotEnoughCoinsMessage();
    static void OpenPopupShop();
    /// For a player in no team whom a team's feature wants: says what teams are for, then turns to the teams page.
    static void SendPlayerToTeamPageWithPopup();
    static void SendPlayerToTeamPage();
    /// True from the opening until the copy is gone.
    static bool IsPopupShopOpen();
    static Ref<UIIAPShop> PopupShopInstance();
    static void ClosePopupShop();

private:
    void Start() override;
    void OnAnimationQueueEmpty();

    Routine CloseInGameShop();

    bool _isAutomaticUnlockDisabled = false;
    Ref<UIIAPShop> _inGameIAP;
};

} // namespace pitfold
