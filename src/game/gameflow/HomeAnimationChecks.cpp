#include "game/gameflow/HomeAnimationChecks.h"

#include "core/async/Wait.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/PlayfabRewardsModule.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/states/MetaState.h"
#include "game/config/IApp.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/HomeRequests.h"
#include "game/framework/IHomeTutorialManager.h"
#include "game/framework/IPopupManager.h"
#include "game/framework/MetaFeatureManager.h"
#include "game/gameflow/GameManager.h"
#include "game/gameflow/PlayerRecords.h"
#include "game/levelplay/bonus/GameBonus.h"
#include "game/levelplay/bonus/MetaBonus.h"
#include "game/levelplay/superhole/SBHProxy.h"
#include "game/registry/FeatureRegistration.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/states/GameRecordType.h"
#include "game/ui/home/UIFooter.h"
#include "game/ui/home/UIHome.h"
#include "game/ui/home/UIHomeCollectAnimations.h"
#include "game/ui/screens/HomeHold.h"
#include "game/ui/screens/UIManager.h"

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
    return HomeRequests::Tutorial(std::move(tutorial));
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

/// A screen that a check left open, or that opened meanwhile, may hold home: the next check waits until it lets go,
/// which it does on every way out.
Task<> WaitForHolds(CancellationToken token = {}) {
    if (HomeHold::IsAnyHeld()) Home()->LockStartButton(true);
    while (HomeHold::IsAnyHeld()) {
        co_await NextFrame();
        token.ThrowIfCancelled();
    }
}

/// The slots of the features that follow the feature manager's own screens, in their order.
const char* const ScreensToOpenSlots[] = {"SeasonPass", "DailyRewards", "SoloEvent", "ClassicRace",
                                          "RaceSolo",   "FlashEvent",   "StrikeRush"};
const FeatureSlots ScreensToOpenList(FeatureHookList::ScreensToOpen,
                                     {std::begin(ScreensToOpenSlots), std::end(ScreensToOpenSlots)});

Task<> CheckScreensToOpen() {
    co_await MetaFeatureManager::GetOrCreate().CheckScreensToOpenAsync();
    for (const char* slot : ScreensToOpenSlots) {
        co_await WaitForHolds();
        // A screen that goes with its scene ends its wait, and the features after it have gone too.
        if (HomeRequests::IsHomeOver()) co_return;
        if (const FeatureRegistration* feature =
                FeatureRegistry::Global().Running(FeatureHookList::ScreensToOpen, slot))
            co_await feature->ScreensToOpen.at(slot)();
    }
}

/// Whether the lesson showed: one shown already, as when the game scene has started again after a long time away at
/// the level that it unlocks, shows nothing, and must not keep the visit's popups away.
Task<bool> ShowBoosterTutorial() {
    const bool toShow = IsBoosterUnlockToShow();
    co_await Home()->UnlockBonusAsync(GameBonusType::ACTIVABLE);
    GameManager::LastWonLevelForBonusUnlock = 0;
    co_return toShow;
}

Task<> CheckTutorialBoosters() {
    if (GameManager::LastWonLevelForBonusUnlock > 0 && HasBoosterToUnlock())
        co_await RequestTutorial(ShowBoosterTutorial);
}

Task<> CheckOnBoardingAsync() {
    if (Home()->HasProfileOnboarding()) co_await RequestTutorial([] { return Home()->CheckProfileOnboarding(); });
    if (HomeRequests::IsHomeOver()) co_return;
    if (Footer()->HasTeamOnboarding()) co_await RequestTutorial([] { return Footer()->CheckTeamOnboarding(); });
    if (HomeRequests::IsHomeOver()) co_return;
    if (Footer()->HasLeaderboardOnboarding())
        co_await RequestTutorial([] { return Footer()->CheckOnboardingLeaderboard(); });
    if (HomeRequests::IsHomeOver()) co_return;
    if (SBHProxy::HasSBHActivated()) co_await Played([](Action end) { Home()->ShowSBHActivated(std::move(end)); });
}

/// No automatic popup follows a tutorial.
Task<> CheckTutorialsAndAutoPopupsAsync() {
    // Held for the pass, which a hard reload meanwhile must not pull from under it.
    const std::shared_ptr<IHomeTutorialManager> tutorials = IHomeTutorialManager::Instance;
    const std::shared_ptr<IPopupManager> popups = IPopupManager::Instance;
    if (!tutorials || !popups || HomeRequests::IsHomeOver()) co_return;
    if (co_await tutorials->OnHome())
        popups->Clear();
    else if (!HomeRequests::IsHomeOver())
        co_await popups->OnHomeAsync();
}

struct HomeCheck {
    const char* name;
    /// What the check logs as it begins; most of those that only hand over to a feature log nothing of their own.
    const char* startLine = nullptr;
    /// Null for a slot that a feature fills under the check's name; an empty slot is passed over.
    Task<> (*run)() = nullptr;
};

/// In the order in which the player sees them. The last one shows what the others have queued.
constexpr HomeCheck Checks[] = {
    {"CheckUpdatePrompt", "[Home Animation] CheckUpdatePrompt"},
    {"CheckBattleRoyaleBadge"},
    {"CheckLastWonCoins", "[Home Animation] CheckLastWonCoins", CheckLastWonCoins},
    {"CheckLastWonLevelForWeeklyUnlock", "[Home Animation] CheckLastWonLevelForWeeklyUnlock"},
    {"CheckLadder", "[Home Animation] CheckLadder"},
    {"CheckMetaFeatures", nullptr, CheckMetaFeatures},
    {"CheckSeasonPass", "[Home Animation] CheckSeasonPass"},
    {"CheckStrikeRush", "[Home Animation] CheckStrikeRush"},
    {"CheckStarTournament"},
    {"CheckSubmarine", "[Home Animation] CheckSubmarine"},
    {"CheckCookingParty", "[Home Animation] CheckCookingParty"},
    {"CheckRaceSolo"},
    {"CheckFlashEvent"},
    {"CheckScreensToOpen", "[Home Animation] CheckScreensToOpen", CheckScreensToOpen},
    {"CheckTeamEvent"},
    {"CheckDailyIAPsAsync", "[Home Animation] CheckDailyIAPs"},
    {"CheckChainOffers", "[Home Animation] CheckChainOffers"},
    {"CheckNotificationConsent", "[Home Animation] CheckNotificationConsent"},
    {"CheckRateUs", "[Home Animation] CheckRateUs"},
    {"CheckTutorialBoosters", "[Home Animation] CheckTutorialBoosters", CheckTutorialBoosters},
    {"CheckNoAds", "[Home Animation] CheckNoAds"},
    {"CheckOnBoardingAsync", nullptr, CheckOnBoardingAsync},
    {"CheckBattleRoyaleAutoPopups"},
    {"CheckTutorialsAndAutoPopupsAsync", nullptr, CheckTutorialsAndAutoPopupsAsync},
};

/// The names of the rows that a feature fills.
template <class Row, size_t Count, class Work>
std::vector<std::string> SlotsOf(const Row (&rows)[Count], Work Row::* work) {
    std::vector<std::string> slots;
    for (const Row& row : rows)
        if (!(row.*work)) slots.emplace_back(row.name);
    return slots;
}

const FeatureSlots HomeCheckList(FeatureHookList::HomeCheck, SlotsOf(Checks, &HomeCheck::run));

/// The check's own work, or that of the feature that fills its slot; empty when there is neither.
std::function<Task<>()> WorkOf(const HomeCheck& check) {
    if (check.run) return check.run;
    const FeatureRegistration* feature = FeatureRegistry::Global().Running(FeatureHookList::HomeCheck, check.name);
    return feature ? feature->HomeChecks.at(check.name) : nullptr;
}

struct PlayLock {
    const char* name;
    /// Null for a slot that a feature fills.
    bool (*isLocked)() = nullptr;
};

/// Play is locked between checks while any of these says that something is still to come.
const PlayLock PlayLocks[] = {
    {"BoosterUnlock", IsBoosterUnlockToShow},
    {"ProfileOnboarding", [] { return Home()->HasProfileOnboarding(); }},
    {"TeamOnboarding", [] { return Footer()->HasTeamOnboarding(); }},
    {"LeaderboardOnboarding", [] { return Footer()->HasLeaderboardOnboarding(); }},
    {"Ladder"},
    {"StarTournament"},
    {"ClassicRace"},
    {"SoloEvent"},
    {"RaceSolo"},
    {"TeamEvent"},
    {"DailyRewards"},
    {"RateUs"},
};

const FeatureSlots PlayLockList(FeatureHookList::PlayLock, SlotsOf(PlayLocks, &PlayLock::isLocked));

bool IsLocked(const PlayLock& lock) {
    if (lock.isLocked) return lock.isLocked();
    const FeatureRegistration* feature = FeatureRegistry::Global().Running(FeatureHookList::PlayLock, lock.name);
    return feature && feature->PlayLocks.at(lock.name)();
}

void CheckLockStartButton() {
    Home()->LockStartButton(HomeHold::IsAnyHeld() || std::ranges::any_of(PlayLocks, IsLocked));
}

Task<> CheckRewards() {
    Log::Info("[Home Animation] CheckRewards");
    while (Require(IPlayfabManager::Instance(), "the backend")->Rewards()->HasReward())
        co_await Played([](Action end) {
            Require(IPlayfabManager::Instance(), "the backend")->Rewards()->ClaimRewards(std::move(end));
        });
}

Routine RunCheck(const char* name, const char* startLine, std::function<Task<>()> work, CancellationToken token) {
    if (startLine) Log::Info("{}", startLine);
    try {
        co_await WaitForHolds(token);
        co_await work();
        token.ThrowIfCancelled();
        co_await CheckRewards();
        token.ThrowIfCancelled();
        CheckLockStartButton();
        co_await PfdSaveGame::Checkpoints->TriggerAsync(GameFlowCheckpointKind::HomeAnimationStepCompleted);
    } catch (const TaskCancelled&) {
        // Either the pass was stopped, or what the check waited for is gone.
    } catch (const std::exception& error) {
        Log::Error("Exception during home animation check: {} {}", name, error.what());
    }
}

void ShowWeeklyLeaderboardPosition() {
    constexpr int PodiumPlaces = 3;
    if (Player().Level() < ABTestManager::Instance->WeeklyLeaderboardLevelAppearance()) return;
    const int rank =
        Require(IPlayfabManager::Instance(), "the backend")->SocialEvents()->GetPlayerRank("pooledLeaderboard");
    if (rank <= 0) return;
    const int lastRank = std::exchange(Edit<MetaState>().LastWeeklyRank, rank);
    if (rank <= PodiumPlaces && rank < lastRank) Footer()->ShowRankingPopup(rank);
}

/// The booster that this level introduces must be there to be tried.
void CheckBonusCountBeforeOnboarding(const MetaBonus& catalogue) {
    Ref<GameBonus> bonus = catalogue.GetBonusToUnlock(GameBonusType::ACTIVABLE);
    if (!bonus) bonus = catalogue.GetBonusToUnlock(GameBonusType::EATABLE);
    const int gift = IApp::Settings().BonusNewPlayerGiftCount;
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
    // While the scene is taken down, a check that ends because its feature went must not lead on to the next feature,
    // which may have gone too, nor to the home screen's own parts.
    const auto isGoing = [this] { return !_game || _game->IsLeaving() || _game->GetNode()->IsBeingDestroyed(); };
    for (const HomeCheck& check : Checks) {
        if (isGoing() || pass->IsCancelled() || _game->IsGameStarting || _game->HasGameStarted) break;
        if (std::function<Task<>()> work = WorkOf(check))
            co_await RunCheck(check.name, check.startLine, std::move(work), pass->Token());
    }
    // A newer pass finishes the loop itself.
    if (!isGoing() && pass == _runningPass) FinishHomeAnimations(Time::Real() - start);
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
