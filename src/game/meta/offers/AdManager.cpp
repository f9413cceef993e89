/*
 * Decides from the tunables, the player's level and the no-ads purchase whether an interstitial
 * may show, and gives the caller a task that ends with it. Each win or exit that passes those
 * tests raises a counter, and the one that reaches its frequency calls TryShowInterstitial. The
 * SDK's failed and hidden events then complete that task, so Initialize must have subscribed
 * before a show. The popups and the badge of the no-ads pack go through similar tests, and each
 * popup logs its reason when it refuses.
 */
#include "game/meta/offers/AdManager.h"

#include "engine/scene/FrameLoop.h"
#include "game/backend/ConnectivityManager.h"
#include "game/backend/hosted/PlayfabLoadingModule.h"
#include "game/backend/hosted/PlayfabManager.h"
#include "game/config/SoundManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/UIMetaFeatureBadgeBase.h"
#include "game/gameflow/UIManager.h"
#include "game/meta/offers/NoAdsService.h"
#include "game/meta/offers/noads/UIAdsChoicePopups.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/StoreState.h"
#include "platform/store/IStore.h"
#include "sdk/Nimbra.h"
#include "sdk/ads/Adverts.h"

namespace pitfold {
namespace {

constexpr const char* OnWin = "on_win";
constexpr const char* OnExit = "on_exit";

// Asked afresh at each use and never kept, so ads that come to exist later are found. Null while
// the SDK has none.
IInterstitialAds* Interstitials() {
    IAdverts* ads = Nimbra::Ads();
    return ads ? &ads->Interstitial() : nullptr;
}

// Ends the subscriptions in the frame loop's shutdown phase instead of leaving them to the
// destruction of the static instance.
const FrameHook shutdownHook(FramePhase::Shutdown, [] { AdManager::Instance().Deinitialize(); });

// Serves the log lines only: missing ad info and a missing placement name both give an empty
// string.
std::string PlacementOf(const AdInfoRef& adInfo) {
    return adInfo ? adInfo->PlacementName().value_or("") : "";
}

} // namespace

AdManager& AdManager::Instance() {
    static AdManager instance;
    return instance;
}

AdManager::AdManager() : _logger(LoggerFactory::Create<AdManager>()) {}

void AdManager::Initialize() {
    // A second pass would subscribe both handlers again and run each twice for one event.
    if (_isInitialized) return;
    IInterstitialAds* interstitials = Interstitials();
    // Without the SDK's ads nothing is ever available; the next start of the game scene asks again.
    if (!interstitials) return;
    // The subscriptions are tied to this object, so it has to exist before the two Subscribe
    // calls, and resetting it in Deinitialize ends both.
    _subscriptions = std::make_unique<Object>();
    interstitials->Events().AdShowFailed.Subscribe(
        _subscriptions.get(), [this](const AdInfoRef& adInfo) { OnInterstitialAdShowFailed(adInfo); });
    interstitials->Events().AdHidden.Subscribe(_subscriptions.get(),
                                               [this](const AdInfoRef& adInfo) { OnInterstitialAdClosed(adInfo); });
    _isInitialized = true;
}

void AdManager::Deinitialize() {
    _subscriptions.reset();
    // Lets a later Initialize subscribe anew.
    _isInitialized = false;
}

bool AdManager::IsLevelReached(int level) {
    // The saved level is one behind the level about to be played. With a saved level of 9, a
    // threshold of 10 is reached (9 + 1 >= 10) and one of 11 is not.
    return PfdSaveGame::Get<PlayerState>().Level() + 1 >= level;
}

bool AdManager::AreAllAdsDisabled() {
    return !ABTestManager::Instance->InterstitialsEnabled();
}

// Touches neither counter, so asking does not bring the next interstitial closer.
bool AdManager::CanShowInterstitial() const {
    const ABTestManager& tunables = *ABTestManager::Instance;
    if (!tunables.InterstitialsEnabled()) return false;
    // The player has paid not to see them.
    if (NoAdsService::HasNoAds()) return false;
    if (!IsLevelReached(tunables.InterstitialsLevelAppearance())) return false;
    const IInterstitialAds* interstitials = Interstitials();
    return interstitials && interstitials->IsAdAvailable();
}

Task<> AdManager::TryShowOnWinInterstitial() {
    _logger->LogTrace("TryShowOnWinInterstitial");
    // Every win ends a run of losses, whether or not an ad may show.
    LoseOrQuitToInterstitialCount = 0;
    if (!CanShowInterstitial()) return {};
    // Only wins at which an ad could show are counted. With a frequency of 3, two such wins leave
    // the count at 1 and 2, and the third reaches 3 and shows. The count restarts before the show,
    // so an ad that then fails still costs a full new round of wins.
    if (++WinsToInterstitialCount >= ABTestManager::Instance->InterstitialsFrequencyLevelCompleted()) {
        WinsToInterstitialCount = 0;
        return TryShowInterstitial(OnWin);
    }
    _logger->LogWarning("Can't show interstitial because wins frequency requirement is not met.");
    return {};
}

Task<> AdManager::TryShowOnExitInterstitial() {
    _logger->LogTrace("TryShowOnExitInterstitial");
    if (!CanShowInterstitial()) return {};
    // A win sets this count back to zero, so it measures losses and exits in a row. With a
    // frequency of 2, loss, win, loss gives 1, 0, 1 and no ad, while two losses running show one.
    // An exit leaves the count of wins alone.
    if (++LoseOrQuitToInterstitialCount >= ABTestManager::Instance->InterstitialsFrequencyLevelAttempt()) {
        LoseOrQuitToInterstitialCount = 0;
        return TryShowInterstitial(OnExit);
    }
    _logger->LogWarning("Can't show interstitial because lose/quit frequency requirement is not met.");
    return {};
}

// A non-empty CurrentInterstitialName marks an ad as showing, so the name passed in must not be
// empty. A call during another ad gets a completed task and does not wait for that ad.
Task<> AdManager::TryShowInterstitial(std::string name) {
    if (!CurrentInterstitialName.empty()) {
        _logger->LogError(
            fmt::format("Can't show interstitial \"{}\" because another interstitial \"{}\" is already being "
                        "displayed.",
                        name, CurrentInterstitialName));
        return {};
    }
    IInterstitialAds* interstitials = Interstitials();
    if (!interstitials) return {};
    // The name and the source are both set before ShowAd, because a handler that runs inside that
    // call needs a source to complete and a name to clear.
    CurrentInterstitialName = name;
    _currentInterstitialTcs.emplace();
    // A refused show ends before `ShowAd` returns, and takes the source with it.
    const Task<> ended = _currentInterstitialTcs->GetTask();
    _logger->LogTrace(fmt::format("Showing interstitial \"{}\".", name));
    interstitials->ShowAd(name);
    return ended;
}

// The task completes just as after a closed ad, so the caller goes on with the game and learns of
// the failure only from the log.
void AdManager::OnInterstitialAdShowFailed(const AdInfoRef& adInfo) {
    _logger->LogWarning(fmt::format("Failed to show interstitial \"{}\".", PlacementOf(adInfo)));
    CompleteInterstitial();
}

void AdManager::OnInterstitialAdClosed(const AdInfoRef& adInfo) {
    _logger->LogTrace(fmt::format("Closed interstitial \"{}\".", PlacementOf(adInfo)));
    // The ad had the sound while it showed.
    SoundManager::ReapplyAudioSettings();
    CompleteInterstitial();
}

// Ends the current show for both handlers. Without a pending show there is no source, and nothing
// is completed.
void AdManager::CompleteInterstitial() {
    // The source is moved out and the name cleared before SetResult, so that a continuation
    // running inside SetResult can already start another interstitial without being refused or
    // having its new source wiped.
    const std::optional<CompletionSource<>> source = std::exchange(_currentInterstitialTcs, std::nullopt);
    CurrentInterstitialName.clear();
    if (source) source->SetResult();
}

// On a refusal neither action is called, so a caller that gets false has to go on by itself.
bool AdManager::ShowAdsChoicePopupIfAppropriate(Action onPlayWithAdsChosen, Action onOfferChecked) {
    const auto refuse = [this](std::string_view line) {
        _logger->LogInfo(line);
        return false;
    };
    if (!ABTestManager::Instance->AdChoicePopupEnabled())
        return refuse("Can't show Ads Choice popup because it is not enabled.");
    StoreState& store = PfdSaveGame::Get<StoreState>();
    if (store.HasShownAdsChoicePopup) return refuse("Can't show Ads Choice popup because it has already been shown.");
    // A player who has bought the pack has nothing left to choose.
    if (NoAdsService::HasNoAds()) return refuse("Can't show Ads Choice popup because the player has no ads.");
    // The same threshold as in CanShowInterstitial, so the question is not asked before the level
    // that lets ads show.
    if (!IsLevelReached(ABTestManager::Instance->InterstitialsLevelAppearance()))
        return refuse("Can't show Ads Choice popup because interstitials have not been unlocked yet.");
    if (!UIManager::HasInstance()) return refuse("Can't show Ads Choice popup because UIManager is null.");
    const Ref<UIAdsChoicePopup> popup = UIManager::Instance()->AdsChoicePopup;
    if (!popup) return refuse("Can't show Ads Choice popup because popup is null.");

    // Marked when the popup opens, not when it is answered, so a question left unanswered still
    // counts as asked.
    store.HasShownAdsChoicePopup = true;
    PfdSaveGame::SetDirty<StoreState>();
    popup->Open(std::move(onPlayWithAdsChosen), std::move(onOfferChecked));
    return true;
}

// Skips the tests of level, ownership, connection and store that the automatic offer makes, and
// needs only the tunable and the popup itself.
void AdManager::ShowNoAdsOfferingPopup() {
    const auto refuse = [this](std::string_view line) { _logger->LogInfo(line); };
    if (!ABTestManager::Instance->NoAdsIAPsEnabled())
        return refuse("Can't show NoAds offering popup because it is not enabled.");
    if (!UIManager::HasInstance()) return refuse("Can't show NoAds offering popup because UIManager is null.");
    const Ref<UINoAdsOfferPopup> popup = UIManager::Instance()->NoAdsOfferingPopup;
    if (!popup) return refuse("Can't show NoAds offering popup because popup is null.");
    // Keeps ShowNoAdsOfferingPopupIfAppropriate from offering the pack again in the same run.
    HasShownNoAdsPopup = true;
    popup->Open();
}

Task<bool> AdManager::ShowNoAdsOfferingPopupIfAppropriate() {
    // A refusal is a task already completed with false, so whoever awaits it continues at once.
    const auto refuse = [this](std::string_view line) {
        _logger->LogInfo(line);
        return Task<bool>::Completed(false);
    };
    // Only the first home visit of the run may show it, whatever the tests below decide.
    if (std::exchange(_hasCheckedWhetherToShowNoAdsPopup, true))
        return refuse("Can't show NoAds offering popup because this is not the first time the Player goes to the home "
                      "screen.");
    // Only a failed test refuses. When there is no ConnectivityManager, the check is passed over.
    if (const Ref<ConnectivityManager> connectivity = ConnectivityManager::Instance();
        connectivity && !connectivity->PseudoinstantConnectivityTest())
        return refuse("Can't show NoAds offering popup because there is no connection.");
    const ABTestManager& tunables = *ABTestManager::Instance;
    if (!tunables.NoAdsIAPsEnabled()) return refuse("Can't show NoAds offering popup because it is not enabled.");
    if (NoAdsService::HasNoAds()) return refuse("Can't show NoAds offering popup because the player has no ads.");
    if (HasShownNoAdsPopup)
        return refuse("Can't show NoAds offering popup because it has already been shown this session.");
    if (!IsLevelReached(tunables.NoAdsPackLevelAppearance()))
        return refuse("Can't show NoAds offering popup because it has not been unlocked yet.");
    if (!IStore::Instance || !IStore::Instance->IsReady())
        return refuse("Can't show NoAds offering popup because the store is not ready.");
    // The manager, its loading module and the finished load are tested in this order, since each
    // test relies on the one before.
    if (!PlayfabManager::HasInstance() || !PlayfabManager::Instance()->LoadingModule ||
        !PlayfabManager::Instance()->LoadingModule->IsLoaded())
        return refuse("Can't show NoAds offering popup because PlayfabManager is not loaded.");
    if (!UIManager::HasInstance()) return refuse("Can't show NoAds offering popup because UIManager is null.");
    const Ref<UINoAdsOfferPopup> popup = UIManager::Instance()->NoAdsOfferingPopup;
    if (!popup) return refuse("Can't show NoAds offering popup because popup is null.");
    HasShownNoAdsPopup = true;
    return popup->OpenAsync();
}

void AdManager::UpdateNoAdsButtonVisibility(Ref<UILegacyFeatureBadge> badge) {
    if (!badge) return;
    // The badge is a side matter of the home screen, so an exception stops here and leaves it
    // hidden instead of reaching the caller.
    try {
        const ABTestManager& tunables = *ABTestManager::Instance;
        const bool forSale = tunables.NoAdsIAPsEnabled() && !NoAdsService::HasNoAds() && ConnectivityManager::IsOnline();
        if (!forSale) return badge->SetShouldBeVisible(false);
        // The callback holds its own reference to the badge and tests it again when the answer
        // comes, as the badge may be gone by then.
        badge->LevelUnlock(tunables.NoAdsPackLevelAppearance(), [badge](bool unlocked) {
            if (badge) badge->SetShouldBeVisible(unlocked);
        });
    } catch (...) {
        _logger->LogError("Failed to update no-ads button visibility", std::current_exception());
        if (badge) badge->SetShouldBeVisible(false);
    }
}

} // namespace pitfold
