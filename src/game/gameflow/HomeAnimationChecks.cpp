#include "game/gameflow/HomeAnimationChecks.h"

#include "game/backend/hosted/PlayfabManager.h"
#include "game/backend/hosted/PlayfabRewardsModule.h"
#include "game/backend/hosted/social/PlayfabSocialEventsModule.h"
#include "game/config/App.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/gameflow/Bootstrapper.h"
#include "game/gameflow/GameManager.h"
#include "game/gameflow/PlayerRecords.h"
#include "game/gameflow/UIManager.h"
#include "game/gameflow/proxies/SBHProxy.h"
#include "game/levelplay/bonus/GameBonus.h"
#include "game/levelplay/bonus/MetaBonus.h"
#include "game/meta/framework/IHomeTutorialManager.h"
#include "game/meta/framework/IPopupManager.h"
#include "game/meta/framework/MetaFeatureManager.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/states/MetaState.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/updateprompt/UpdatePromptController.h"

namespace pitfold {

using namespace PlayerRecords;

namespace {

constexpr const char* FooterLockName = "Home Animation";

Ref<UIHome> Home() {
    return UIManager::Instance()->Home;
}

Ref<UIFooter> Footer() {
    return UIManager::Instance()->Footer;
}

/// Starts something that ends in a callback, and gives that end as a task.
Task<> Played(const std::function<void(Action end)>& play) {
    const CompletionSource<> ended;
    play([ended] { ended.SetResult(); });
    return ended.GetTask();
}

Task<> RequestTutorial(std::function<Task<bool>()> tutorial) {
    return IHomeTutorialManager::Instance->RegisterRequest(std::move(tutorial));
}

bool HasBoosterToUnlock() {
    return GameManager::Instance()->MetaBonus->HasBonusToUnlock(GameBonusType::ACTIVABLE);
}

/// Whether the booster that the level just won unlocks has still to show its popup. At the level that unlocks it, but
/// with its popup shown, as after a reload or a lost level, nothing is to come, and play is not held.
bool IsBoosterUnlockToShow() {
    const Ref<GameBonus> bonus = GameManager::Instance()->MetaBonus->GetBonusToUnlock(GameBonusType::ACTIVABLE);
    return bonus && GameManager::LastWonLevelForBonusUnlock > 0 && !Player().HasFlag(bonus->PopupFlag());
}

Task<> CheckUpdatePrompt() {
    const auto controller = Bootstrapper::Instance()->UpdatePromptController();
    if (controller) co_await controller->CheckAutoPopup();
}

Task<> CheckLastWonCoins() {
    const int coins = Home()->PendingCoins;
    if (coins < 1) co_return;
    const Vec2 source(0, 50);
    co_await Played([&](Action end) {
        UIManager::Instance()->HomeCollectAnimations->GiveCoins(source, coins, {}, std::move(end));
    });
    GameManager::LastWonCoins = 0;
}

Task<> CheckMetaFeatures() {
    return MetaFeatureManager::GetOrCreate().OnHomeScreenEnterAsync();
}

Task<> CheckScreensToOpen() {
    return MetaFeatureManager::GetOrCreate().CheckScreensToOpenAsync();
}

Task<bool> ShowBoosterTutorial() {
    co_await Home()->UnlockBonusAsync(GameBonusType::ACTIVABLE);
    GameManager::LastWonLevelForBonusUnlock = 0;
    co_return true;
}

Task<> CheckTutorialBoosters() {
    if (GameManager::LastWonLevelForBonusUnlock > 0 && HasBoosterToUnlock())
        co_await RequestTutorial(ShowBoosterTutorial);
}

Task<> CheckOnBoardingAsync() {
    if (Home()->HasProfileOnboarding()) co_await RequestTutorial([] { return Home()->CheckProfileOnboarding(); });
    if (Footer()->HasLeaderboardOnboarding())
        co_await RequestTutorial([] { return Footer()->CheckOnboardingLeaderboard(); });
    if (SBHProxy::HasSBHActivated()) co_await Played([](Action end) { Home()->ShowSBHActivated(std::move(end)); });
}

/// No automatic popup follows a tutorial.
Task<> CheckTutorialsAndAutoPopupsAsync() {
    if (co_await IHomeTutorialManager::Instance->OnHome())
        IPopupManager::Instance->Clear();
    else
        co_await IPopupManager::Instance->OnHomeAsync();
}

struct HomeCheck {
    const char* name;
    Task<> (*run)();
};

/// In the order in which the player sees them. The last one shows what the others have queued.
constexpr HomeCheck Checks[] = {
    {"CheckUpdatePrompt", CheckUpdatePrompt},
    {"CheckLastWonCoins", CheckLastWonCoins},
    {"CheckMetaFeatures", CheckMetaFeatures},
    {"CheckScreensToOpen", CheckScreensToOpen},
    {"CheckTutorialBoosters", CheckTutorialBoosters},
    {"CheckOnBoardingAsync", CheckOnBoardingAsync},
    {"CheckTutorialsAndAutoPopupsAsync", CheckTutorialsAndAutoPopupsAsync},
};

/// Play is locked between checks while any of these says that something is still to come.
constexpr bool (*PlayLocks[])() = {
    IsBoosterUnlockToShow,
    [] { return Home()->HasProfileOnboarding(); },
    [] { return Footer()->HasLeaderboardOnboarding(); },
};

void CheckLockStartButton() {
    Home()->LockStartButton(std::ranges::any_of(PlayLocks, [](auto isLocked) { return isLocked(); }));
}

Task<> CheckRewards() {
    Log::Info("[Home Animation] CheckRewards");
    while (PlayfabManager::Instance()->RewardsModule->HasReward())
        co_await Played([](Action end) { PlayfabManager::Instance()->RewardsModule->ClaimRewards(std::move(end)); });
}

Routine RunCheck(HomeCheck check, CancellationToken token) {
    Log::Info("[Home Animation] {}", check.name);
    try {
        co_await check.run();
        token.ThrowIfCancelled();
        co_await CheckRewards();
        token.ThrowIfCancelled();
        CheckLockStartButton();
        co_await PfdSaveGame::Checkpoints->TriggerAsync(GameFlowCheckpointKind::HomeAnimationStepCompleted);
    } catch (const TaskCancelled&) {
        // Either the pass was stopped, or what the check waited for is gone.
    } catch (const std::exception& error) {
        Log::Error("Exception during home animation check: {} {}", check.name, error.what());
    }
}

void ShowWeeklyLeaderboardPosition() {
    constexpr int PodiumPlaces = 3;
    if (Player().Level() < ABTestManager::Instance->WeeklyLeaderboardLevelAppearance()) return;
    const int rank = PlayfabManager::Instance()->SocialEventsModule->GetPlayerRank("pooledLeaderboard");
    if (rank <= 0) return;
    const int lastRank = std::exchange(Edit<MetaState>().LastWeeklyRank, rank);
    if (rank <= PodiumPlaces && rank < lastRank) Footer()->ShowRankingPopup(rank);
}

/// The booster that this level introduces must be there to be tried.
void CheckBonusCountBeforeOnboarding(const MetaBonus& catalogue) {
    Ref<GameBonus> bonus = catalogue.GetBonusToUnlock(GameBonusType::ACTIVABLE);
    if (!bonus) bonus = catalogue.GetBonusToUnlock(GameBonusType::EATABLE);
    const int gift = App::Settings().BonusNewPlayerGiftCount;
    if (!bonus || bonus->GetCount() >= gift) return;
    Player().SetInventoryCount(bonus->Id, gift);
    Record(GameRecordType::UpdateInventory);
}

} // namespace

void HomeAnimationChecks::Prepare() {
    Footer()->AddFooterLock(FooterLockName);
    ShowWeeklyLeaderboardPosition();
    CheckBonusCountBeforeOnboarding(*_game->MetaBonus);
}

void HomeAnimationChecks::Start() {
    Log::Info("<color=yellow>[Home Animation] CheckHomeAnimation</color>");
    Log::Info(
        _runningPass
            ? "<color=yellow>[Home Animation] StartHomeAnimations already started, restarting. Is it intended ?</color>"
            : "<color=yellow>[Home Animation] StartHomeAnimations: Started </color>");
    if (_runningPass) _runningPass->Cancel();
    _runningPass = std::make_shared<CancellationSource>();
    ProcessNextHomeAnimationCheck(_runningPass);
}

void HomeAnimationChecks::Stop() {
    Log::Info("<color=yellow>[Home Animation] StopHomeAnimations</color>");
    if (_runningPass) _runningPass->Cancel();
}

Task<> HomeAnimationChecks::ProcessNextHomeAnimationCheck(std::shared_ptr<CancellationSource> pass) {
    const double start = Time::Real();
    for (const HomeCheck& check : Checks) {
        if (!_game || pass->IsCancelled() || _game->IsGameStarting || _game->HasGameStarted) break;
        co_await RunCheck(check, pass->Token());
    }
    // A newer pass finishes the loop itself.
    if (_game && pass == _runningPass) FinishHomeAnimations(Time::Real() - start);
}

void HomeAnimationChecks::FinishHomeAnimations(double seconds) {
    Log::Info("<color=yellow>[Home Animation] Home Animations Finished - Time: {}ms.</color>",
              Math::RoundToInt(seconds * 1000));
    _runningPass.reset();
    _hasFinished = true;
    Home()->LockStartButton(false);
    Footer()->RemoveFooterLock(FooterLockName);
}

} // namespace pitfold
