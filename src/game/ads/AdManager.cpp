/*
 * Counts wins and losses and shows an interstitial when enough have gathered. The two entry points
 * for a win and an exit check that an ad may show, raise their counter, and hand over to
 * TryShowInterstitial, which returns a task. The SDK's failed and hidden events both lead to
 * CompleteInterstitial, which ends that task. Initialize must have subscribed to these events,
 * since they are what completes it.
 */
#include "game/ads/AdManager.h"

#include "engine/scene/FrameLoop.h"
#include "game/ads/AdTunables.h"
#include "game/ads/NoAdsService.h"
#include "game/config/ISoundManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/ApplicationState.h"
#include "game/save/states/PlayerState.h"
#include "sdk/Nimbra.h"
#include "sdk/ads/Adverts.h"

namespace pitfold {
namespace {

constexpr const char* OnWin = "on_win";
constexpr const char* OnExit = "on_exit";

IInterstitialAds* Interstitials() {
    IAdverts* ads = Nimbra::Ads();
    return ads ? &ads->Interstitial() : nullptr;
}

const FrameHook shutdownHook(FramePhase::Shutdown, [] { AdManager::Instance().Deinitialize(); });

std::string PlacementOf(const AdInfoRef& adInfo) {
    // An ad without info or placement gives an empty name, which only goes into the log.
    return adInfo ? adInfo->PlacementName().value_or("") : "";
}

} // namespace

AdManager& AdManager::Instance() {
    static AdManager instance;
    return instance;
}

AdManager::AdManager() : _logger(LoggerFactory::Create<AdManager>()) {}

void AdManager::Initialize() {
    // Repeated calls are harmless: a second subscription would handle every event twice.
    if (_isInitialized) return;
    IInterstitialAds* interstitials = Interstitials();
    // Without the SDK's ads nothing is ever available; the next start of the game scene asks again.
    if (!interstitials) return;
    // This object owns both subscriptions, so Deinitialize ends them by destroying it.
    _subscriptions = std::make_unique<Object>();
    interstitials->Events().AdShowFailed.Subscribe(
        _subscriptions.get(), [this](const AdInfoRef& adInfo) { OnInterstitialAdShowFailed(adInfo); });
    interstitials->Events().AdHidden.Subscribe(_subscriptions.get(),
                                               [this](const AdInfoRef& adInfo) { OnInterstitialAdClosed(adInfo); });
    _isInitialized = true;
}

void AdManager::Deinitialize() {
    _subscriptions.reset();
    _isInitialized = false;
}

bool AdManager::IsLevelReached(int level) {
    // With a saved level of 9 the player is about to play 10, so a threshold of 10 is reached.
    return PfdSaveGame::Get<PlayerState>().Level() + 1 >= level;
}

bool AdManager::AreAllAdsDisabled() {
    return !ABTestManager::Instance->InterstitialsEnabled();
}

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
    // Only wins at which an ad could show are counted. With a frequency of 2 the first such win
    // makes the count 1 and shows nothing, and the second resets it and shows the ad.
    if (++WinsToInterstitialCount >= AdTunables::InterstitialsFrequencyLevelCompleted(*ABTestManager::Instance)) {
        WinsToInterstitialCount = 0;
        return TryShowInterstitial(OnWin);
    }
    _logger->LogWarning("Can't show interstitial because wins frequency requirement is not met.");
    return {};
}

Task<> AdManager::TryShowOnExitInterstitial() {
    _logger->LogTrace("TryShowOnExitInterstitial");
    if (!CanShowInterstitial()) return {};
    // This counter works like that for wins, but a win also sets it back, so it measures losses
    // and exits in a row. An exit leaves the count of wins alone.
    if (++LoseOrQuitToInterstitialCount >= AdTunables::InterstitialsFrequencyLevelAttempt(*ABTestManager::Instance)) {
        LoseOrQuitToInterstitialCount = 0;
        return TryShowInterstitial(OnExit);
    }
    _logger->LogWarning("Can't show interstitial because lose/quit frequency requirement is not met.");
    return {};
}

Task<> AdManager::TryShowInterstitial(std::string name) {
    // The name doubles as the mark that an ad is showing. A second request completes at once and
    // leaves the first one's task untouched.
    if (!CurrentInterstitialName.empty()) {
        _logger->LogError(
            fmt::format("Can't show interstitial \"{}\" because another interstitial \"{}\" is already being "
                        "displayed.",
                        name, CurrentInterstitialName));
        return {};
    }
    // This method can be called directly, without the checks of CanShowInterstitial, so the ads
    // may be absent here.
    IInterstitialAds* interstitials = Interstitials();
    if (!interstitials) return {};
    // Name and source must be in place before ShowAd, because the failure event can arrive during
    // that call and has to find them.
    CurrentInterstitialName = name;
    _currentInterstitialTcs.emplace();
    // A refused show ends before `ShowAd` returns, and takes the source with it.
    const Task<> ended = _currentInterstitialTcs->GetTask();
    _logger->LogTrace(fmt::format("Showing interstitial \"{}\".", name));
    interstitials->ShowAd(name);
    return ended;
}

void AdManager::OnInterstitialAdShowFailed(const AdInfoRef& adInfo) {
    _logger->LogWarning(fmt::format("Failed to show interstitial \"{}\".", PlacementOf(adInfo)));
    CompleteInterstitial();
}

void AdManager::OnInterstitialAdClosed(const AdInfoRef& adInfo) {
    _logger->LogTrace(fmt::format("Closed interstitial \"{}\".", PlacementOf(adInfo)));
    // The ad had the sound while it showed.
    if (const auto settings = PfdSaveGame::TryGet<ApplicationState>())
        ISoundManager::ReapplyAudioSettings(settings->IsMusicEnabled, settings->IsSoundsEnabled);
    // The sound settings are back before the task completes, so whoever waited for the ad
    // continues with them applied.
    CompleteInterstitial();
}

void AdManager::CompleteInterstitial() {
    // The state is emptied before the result is set, so code that continues from the task can ask
    // for another interstitial at once. A further event for the same ad finds no source and
    // completes nothing.
    const std::optional<CompletionSource<>> source = std::exchange(_currentInterstitialTcs, std::nullopt);
    CurrentInterstitialName.clear();
    if (source) source->SetResult();
}

} // namespace pitfold
