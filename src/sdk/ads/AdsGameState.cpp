/*
 * Keeps the facts of the run that ad policies judge by, and supplies the real-time clock behind
 * them. AdsGameStateController listens to analytics and to the two full-screen providers and turns
 * their events into Record calls on AdsGameState. Readers then get the counts and the last
 * impression of each ad type through IAdsGameState.
 */
#include "sdk/ads/AdsGameState.h"

#include "core/async/Wait.h"
#include "core/time/Time.h"
#include "sdk/analytics/AnalyticsEventTracker.h"
#include "sdk/foundation/INetworkInformation.h"
#include "sdk/privacy/Identifiers.h"

namespace pitfold {
namespace {

// Takes its arguments by value because the loop lives on after ScheduleCallback has returned.
Task<> RunScheduled(Owner owner, Action callback, TimeSpan interval, CancellationToken token) {
    while (!token.IsCancelled()) {
        try {
            // The wait comes first, so the first call happens one interval after scheduling. A
            // negative interval counts as zero.
            co_await WaitRealSeconds(std::max(0.0, interval.TotalSeconds()), token);
        } catch (const TaskCancelled&) {
            // Cancelling during the wait arrives as an exception; it is the normal way to end, so
            // nothing is reported.
            co_return;
        }
        // Checked after the wait, since the owner may have ended during it and the callback may
        // use it.
        if (!owner.IsAlive()) co_return;
        if (callback) callback();
    }
}

} // namespace

TimeSpan RuntimeGameClock::TimeSinceStartup() const {
    return TimeSpan::FromSeconds(float(Time::Real()));
}

Task<> RuntimeGameClock::Delay(TimeSpan delay, CancellationToken token) {
    return WaitRealSeconds(std::max(0.0, delay.TotalSeconds()), token);
}

void RuntimeGameClock::ScheduleCallback(Owner owner, Action callback, TimeSpan interval, CancellationToken token) {
    // Nobody keeps the returned task, so the loop has to be stopped through the token or the
    // owner.
    RunScheduled(owner, std::move(callback), interval, std::move(token));
}

bool DeviceConnectivity::IsInternetReachable() const {
    return INetworkInformation::Default()->IsNetworkReachable();
}

// Empty until the first impression of that type, which keeps "never shown" apart from an
// impression at time zero.
std::optional<GameSessionSnapshot> AdsGameState::TryGetLastImpressionGameSnapshot(AdType adType) const {
    const auto found = _lastImpressionSessionSnapshot.find(adType);
    return found == _lastImpressionSessionSnapshot.end() ? std::nullopt : std::optional(found->second);
}

int AdsGameState::GetAdImpressionCount(AdType adType) const {
    const auto found = _impressionCount.find(adType);
    return found == _impressionCount.end() ? 0 : found->second;
}

void AdsGameState::RecordAdImpression(AdType adType) {
    // Replaces the previous snapshot. If it holds 5 levels and the count is now 7, two levels have
    // been completed since the last impression.
    _lastImpressionSessionSnapshot[adType] = {_levelCompletedCount, _gameClock->TimeSinceStartup()};
    ++_impressionCount[adType];
}

AdsGameStateController::AdsGameStateController(IRewardedAdProviderEvents& rewardedEvents,
                                               IInterstitialAdProviderEvents& interstitialEvents)
    : _gameState(std::make_unique<AdsGameState>(std::make_shared<RuntimeGameClock>())) {
    // Set during construction because Adverts reads it right afterwards to build the first
    // policies.
    _gameState->SetIsFirstGameSession(OnboardingSessionInfo::IsOnboardingSession());
    AnalyticsEventTracker::EventTracked.Subscribe(this, [this](const AnalyticsEvent& event) {
        if (event.EventName() == "level_completed") _gameState->RecordLevelCompleted();
    });
    // Counted when the ad is shown, not when it is requested or loaded. Banners have no such
    // event, so this controller records none for them.
    rewardedEvents.AdShown.Subscribe(this, [this] { _gameState->RecordAdImpression(AdType::RewardedVideo); });
    interstitialEvents.AdShown.Subscribe(this, [this] { _gameState->RecordAdImpression(AdType::Interstitial); });
}

} // namespace pitfold
