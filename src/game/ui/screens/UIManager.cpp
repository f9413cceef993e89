/*
 * Joins code that knows no screens to the game's UI. Two static objects fill the hook tables of
 * `RunningGame` and `LevelScreens` during static initialisation, so their lambdas look up
 * `UIManager::Instance()` at each call instead of holding on to one. The manager holds the
 * references to the screens, gathers those of the features by name in `OnCreate`, and from `Start`
 * on listens to the animation queue, to release the footer and Play once it runs empty.
 * `CommonPrompts` gives other code short ways to alert the player or to lead them to the team
 * page.
 */
#include "game/ui/screens/UIManager.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/text/Strings.h"
#include "game/backend/RunningGame.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/config/App.h"
#include "game/config/ChestType.h"
#include "game/config/GameSettings.h"
#include "game/config/HeldRewardList.h"
#include "game/config/IGameManager.h"
#include "game/levelplay/bonus/BagBonus.h"
#include "game/levelplay/compass/OffScreenIndicator.h"
#include "game/levelplay/level/GameMechanicsTutorialManager.h"
#include "game/levelplay/level/LevelScreens.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/ui/home/UICarrousel.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/home/UIHomeScreenLeaderboard.h"
#include "game/ui/home/UIStartGame.h"
#include "game/ui/home/collect/UIChestReward.h"
#include "game/ui/home/packs/UIProgression.h"
#include "game/ui/home/profile/UIExternalProfile.h"
#include "game/ui/home/profile/UIProfile.h"
#include "game/ui/level/InfoPopups.h"
#include "game/ui/level/UIEndOfLevel.h"
#include "game/ui/level/UIGame.h"
#include "game/ui/level/UIGameOver.h"
#include "game/ui/level/UINoMoreLives.h"
#include "game/ui/level/UIPause.h"
#include "game/ui/level/UIQuitConfirm.h"
#include "game/ui/level/UIRefillLives.h"
#include "game/ui/level/boosters/UIBonusShopPopup.h"
#include "game/ui/level/boosters/UIBonusUnlockedPopup.h"
#include "game/ui/level/end/UILevelComplete.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"
#include "game/ui/notifications/UINotificationsPopup.h"
#include "game/ui/screens/UIAnimationQueue.h"
#include "game/ui/screens/UIPopup.h"
#include "game/ui/screens/UIScreensTracker.h"
#include "game/ui/settings/UISettingsPopup.h"
#include "game/ui/team/UITeam.h"
#include "game/ui/team/UITeamForms.h"
#include "game/ui/team/UITeamPendingLives.h"
#include "game/ui/widgets/AlertMessage.h"
#include "game/ui/widgets/UIError.h"
#include "game/ui/widgets/UIFade.h"

namespace pitfold {
namespace {

// Takes the key of a text in `Strings`, not the text itself. The `AlertMessage` instance is used
// without a test, so it has to exist by then.
void ShowAlert(std::string_view key) {
    AlertMessage::Instance()->ShowMessage(Strings::Get(key));
}

/// The backend's gifts open in the star chest, its errors rise and fade, and its teams, chat and leaderboards keep
/// their pages and badges up to date.
const struct FillsRunningGame {
    // Runs when `fillsRunningGame` is constructed, before `main`. It may therefore only store the
    // lambdas: no screen, setting or save can be touched here, only inside them, when they are
    // called.
    FillsRunningGame() {
        // Turns the held rewards into chest contents, one entry for each amount with the sprite
        // that the settings give its type. The task of the chest screen is handed back, so the
        // caller can wait for it. Unlike the hooks below, this one needs the manager and its
        // `ChestRewards` to be there.
        RunningGame::Filled().showRewards = [](HeldRewardList rewards, std::string title) {
            std::vector<Chest::RewardObject> contents;
            for (const RewardAmount& reward : RewardAmountsOf(rewards))
                contents.push_back({.Type = reward.Type,
                                    .Sprite = App::Settings().GetRewardSprite(reward.Type),
                                    .Quantity = reward.Quantity});
            return UIManager::Instance()->ChestRewards->ShowAsync(ChestType::STAR_CHEST, std::move(contents),
                                                                  std::move(title), true, true);
        };
        // Pays without leaving a trace in the three pending values. With `PendingCoins` at 20
        // before the call and 70 after it, it is 20 again at the end, while what `pay` did to the
        // player's own totals stands.
        RunningGame::Filled().payAsShown = [](const std::function<void()>& pay) {
            const int coins = HomePending::PendingCoins;
            const int lives = HomePending::PendingLives;
            const int livesTimer = HomePending::PendingLivesTimer;
            pay();
            HomePending::PendingCoins = coins;
            HomePending::PendingLives = lives;
            HomePending::PendingLivesTimer = livesTimer;
            // Setting a total to what it is has the counters show it again, and the lives' badge its timer.
            if (const std::shared_ptr<PlayerState> player = PfdSaveGame::TryGet<PlayerState>()) {
                // This must come after the pending values are put back, or the counters would be
                // refreshed while those still hold what `pay` left in them.
                player->SetCoins(player->Coins());
                player->SetLives(player->Lives());
            }
            // The timer is raised by hand only when both the game manager and the home screen
            // exist.
            const Ref<UIManager> ui = UIManager::Instance();
            if (IGameManager* const game = IGameManager::Instance(); game && ui && ui->Home)
                game->OnLivesTimer(IPlayfabManager::GetSecuredDateTime());
        };
        // The pointer is borrowed from the manager's reference and is null when there is no
        // manager or no such page. A caller has to test it, and to ask again rather than keep it,
        // since the page may go with its scene.
        RunningGame::Filled().teamPage = []() -> ITeamPage* {
            const Ref<UIManager> ui = UIManager::Instance();
            return ui ? ui->Teams.Get() : nullptr;
        };
        RunningGame::Filled().teamLivesBank = []() -> ITeamLivesBank* {
            const Ref<UIManager> ui = UIManager::Instance();
            return ui ? ui->TeamPendingLives.Get() : nullptr;
        };
        // From here on, a call that finds no manager or no such screen does nothing: the count or
        // text is dropped, not kept for later.
        RunningGame::Filled().clearChatBadge = [] {
            if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->Footer)
                ui->Footer->SetChatNotification(0, 0);
        };
        RunningGame::Filled().showLives = [](int lives) {
            if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->Home) ui->Home->SetLives(lives);
        };
        RunningGame::Filled().leaderboardPage = []() -> ILeaderboardPage* {
            const Ref<UIManager> ui = UIManager::Instance();
            return ui ? ui->LeaderBoard.Get() : nullptr;
        };
        RunningGame::Filled().showLeaderboardBadge = [](int count) {
            if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->Footer)
                ui->Footer->SetLeaderboardNotification(count);
        };
        RunningGame::Filled().showError = [](const std::string& text) {
            if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->Error) ui->Error->Show(text);
        };
    }
} fillsRunningGame;

/// The level asks whether it has ended on screen, tells of what unlocks, warns on quitting of the super hole and shows
/// its compass.
const struct FillsLevelScreens {
    // These hooks use the manager and its screens without a test, so they may be called only while
    // both exist, as during a level.
    FillsLevelScreens() {
        LevelScreens::Hooks& hooks = LevelScreens::Filled();
        hooks.isEndOfLevelOpen = [] { return UIManager::Instance()->EndOfLevel->IsOpen(); };
        hooks.showUnlockedBonus = [](Ref<GameBonus> bonus, Action callback) {
            UIManager::Instance()->Home->OpenUnlockBonusPopup(std::move(bonus), std::move(callback));
        };
        hooks.showMalusInfos = [](Action callback) { UIManager::Instance()->MalusInfos->Show(std::move(callback)); };
        // The item gets a view model made for this one call, shared with nothing else here.
        hooks.warnOfSuperHoleLoss = [] {
            UIManager::Instance()->GameQuitConfirm->InitializeLossInfoItem<UISBHLossWarningInfoItem>(
                std::make_shared<EndOfLevelViewModelBase>());
        };
        hooks.showCompass = [](bool shown) { UIManager::Instance()->compassObject->SetActive(shown); };
    }
} fillsLevelScreens;

} // namespace

REGISTER_TYPE(UIManager);

// The strings are the names under which the references are described to the engine, apart from the
// C++ names. Renaming a member leaves its string as it is; a new screen needs its line here as
// well as its member.
void UIManager::Describe(Fields& fields) {
    fields("Canvas", Canvas);
    fields("AnimationQueue", AnimationQueue);
    fields("Fade", Fade);
    fields("Error", Error);
    fields("Settings", Settings);

    fields("Home", Home);
    fields("HomeCollectAnimations", HomeCollectAnimations);
    fields("StartGame", StartGame);
    fields("Footer", Footer);
    fields("HomeCarrousel", HomeCarrousel);
    fields("Progression", Progression);
    fields("ChestRewards", ChestRewards);
    fields("LeaderBoard", LeaderBoard);
    fields("Teams", Teams);
    fields("TeamPendingLives", TeamPendingLives);
    fields("TeamJoinPopup", TeamJoinPopup);
    fields("TeamCreate", TeamCreate);
    fields("TeamEdit", TeamEdit);
    fields("TeamLogos", TeamLogos);
    fields("Profile", Profile);
    fields("ExternalProfile", ExternalProfile);

    fields("Game", Game);
    fields("EndOfLevel", EndOfLevel);
    fields("LevelComplete", LevelComplete);
    fields("GameOver", GameOver);
    fields("GamePause", GamePause);
    fields("GameQuitConfirm", GameQuitConfirm);
    fields("MechanicsTutorialManager", MechanicsTutorialManager);
    fields("compassObject", compassObject);

    fields("BagBonus", BagBonus);

    fields("TivvysBagPopup", TivvysBagPopup);
    fields("SBHInfoPopup", SBHInfoPopup);
    fields("SBHActivatedPopup", SBHActivatedPopup);
    fields("MalusInfos", MalusInfos);
    fields("BonusUnlockedPopup", BonusUnlockedPopup);
    fields("TreasureItemInfoPopup", TreasureItemInfoPopup);
    fields("BonusShopPopup", BonusShopPopup);
    fields("NoMoreLivesPopup", NoMoreLivesPopup);
    fields("RefillLivesPopup", RefillLivesPopup);
    fields("NotificationsPopup", NotificationsPopup);
    fields("EnableNotificationsPopup", EnableNotificationsPopup);
}

void UIManager::OnCreate() {
    // The `else` belongs to the inner `if`: a name that the scene lacks is logged and left out of
    // the map, and the loop goes on to the rest. `FeatureScreenNode` then gives null for that
    // name. A name listed twice simply takes the later result.
    for (const FeatureRegistration& feature : FeatureRegistry::Global().Features())
        for (const std::string& name : feature.SceneScreens)
            if (const Ref<Node> screen = GetNode()->Find(name))
                _featureScreens[name] = screen;
            else
                Log::Error("The game scene has no screen {} of {}.", name, feature.Name);
}

void UIManager::Start() {
    compassObject->Initalize();
    // Subscribed with the manager as owner. The event comes from the queue's `Update` after a step
    // has ended with none waiting, so a queue that never had a step does not raise it.
    AnimationQueue->QueueEmpty.Subscribe(this, &UIManager::OnAnimationQueueEmpty);
}

void UIManager::OnAnimationQueueEmpty() {
    // This flag holds back both releases, the footer's and Play's.
    if (_isAutomaticUnlockDisabled) return;
    // With a popup still open the footer stays as it is, but the code goes on: Play is decided
    // below without regard to open popups. The footer is also released during the home checks,
    // which hold back Play alone.
    if (UIScreensTracker::OpenedScreensCount() == 0) Footer->ForceFooterUnlock();
    // While the home checks run, they say after each one whether Play waits for a screen still to come, and let it go
    // when they end: an animation that ends in the middle of a check must not free it meanwhile.
    const IGameManager* const game = IGameManager::Instance();
    // With no game manager there are no checks to wait for, so Play is released.
    if (game && game->IsInHomeAnimationsLoop()) return;
    Home->LockStartButton(false);
}

// Changes only what is shown; the player's saved total is not set here. The team page is optional,
// the home screen is not. Features that show coins themselves are told last, through their hooks.
void UIManager::ForceCoinsUI(int coins) {
    Home->SetCoins(coins, 0);
    if (Teams) Teams->SetCoins(coins);
    for (const auto& forced : FeatureHooks(&FeatureRegistration::CoinsForced))
        forced(coins);
}

void CommonPrompts::SendPlayerToTeamPageWithPopup() {
    const Ref<UIManager> ui = UIManager::Instance();
    // Without a popup to show, the player goes to the team page at once.
    if (!ui || !ui->TeamJoinPopup) return SendPlayerToTeamPage();
    // Heard once: the popup's opening ends with the close that it tells of.
    ui->TeamJoinPopup->Open();
    // Comes after `Open`, because `WhileOpen()` outside an opening gives an owner that has ended
    // already, and the close would not be heard.
    ui->TeamJoinPopup->OnClose.Subscribe(ui->TeamJoinPopup->WhileOpen(), [] { SendPlayerToTeamPage(); });
}

// Skipped without a word when home's collect animations are not there, so nothing may depend on
// the flight having taken place.
void CommonPrompts::FlyCoinsHome(int quantity) {
    if (const Ref<UIManager> ui = UIManager::Instance(); ui && ui->HomeCollectAnimations)
        ui->HomeCollectAnimations->GiveCoins(Vec2(0, 0), quantity);
}

void CommonPrompts::SendPlayerToTeamPage() {
    const Ref<UIManager> ui = UIManager::Instance();
    if (!ui) return;
    // The lock is removed by name, so this string has to match the one it was set with. It goes
    // before the move, so that it does not stand in the way of it.
    ui->Footer->RemoveFooterLock("Home Animation");
    ui->Footer->MoveToTeam();
}

// As with the coins, only the display changes, and here only home's: neither the team page nor the
// features are told.
void UIManager::ForceLivesUI(int lives) {
    Home->SetLives(lives);
}

void CommonPrompts::ShowNoInternetMessageAsync() {
    ShowAlert("no_internet_connection");
}

void CommonPrompts::ShowGenericEventNoInternetMessageAsync() {
    ShowAlert("generic_event_error_no_connection");
}

void CommonPrompts::ShowInsufficientTeamSizeMessage(int minTeamCount) {
    AlertMessage::Instance()->ShowMessage(Strings::Format("insufficient_team_size", minTeamCount));
}

// The features are asked in turn, and the first whose hook returns true ends the search. If the
// first returns false and the second true, a third is not asked and no alert appears. The alert is
// for when none of them opened anything, which includes there being no hooks at all.
void CommonPrompts::ShowNotEnoughCoinsMessage() {
    for (const auto& open : FeatureHooks(&FeatureRegistration::ShopOverScreen))
        if (open()) return;
    ShowAlert("not_enough_coins");
}

// Knows only the names gathered in `OnCreate`. Null can mean that there is no manager, that
// `OnCreate` has not run yet, or that the name is unknown, and the caller cannot tell which.
Ref<Node> UIManager::FeatureScreenNode(std::string_view name) {
    const Ref<UIManager> ui = Instance();
    if (!ui) return nullptr;
    const auto found = ui->_featureScreens.find(name);
    return found != ui->_featureScreens.end() ? found->second : nullptr;
}

} // namespace pitfold
