#pragma once

#include <map>

#include "core/async/Cancellation.h"
#include "core/time/TimeSpan.h"
#include "sdk/ads/AdProviders.h"

namespace pitfold {

/// What the ads wait on. Real time: it runs on in the background.
class IGameClock {
public:
    virtual ~IGameClock() = default;
    virtual TimeSpan TimeSinceStartup() const = 0;
    virtual Task<> Delay(TimeSpan delay, CancellationToken token) = 0;
    /// Calls `callback` every `interval` until `token` is cancelled or `owner` has ended; returns at once.
    virtual void ScheduleCallback(Owner owner, Action callback, TimeSpan interval, CancellationToken token) = 0;
};

class RuntimeGameClock final : public IGameClock {
public:
    TimeSpan TimeSinceStartup() const override;
    Task<> Delay(TimeSpan delay, CancellationToken token) override;
    void ScheduleCallback(Owner owner, Action callback, TimeSpan interval, CancellationToken token) override;
};

class IConnectivity {
public:
    virtual ~IConnectivity() = default;
    virtual bool IsInternetReachable() const = 0;
};

/// Reachable unless the device says that there is no network at all.
class DeviceConnectivity final : public IConnectivity {
public:
    bool IsInternetReachable() const override;
};

/// When an impression happened, in levels and in time.
struct GameSessionSnapshot {
    int LevelsCompleted = 0;
    TimeSpan TimeSinceGameLaunch;
};

/// The facts of this run that the ad policies judge by. Nothing of it is kept between runs.
class IAdsGameState {
public:
    virtual ~IAdsGameState() = default;
    virtual bool IsFirstGameSession() const = 0;
    virtual IGameClock& GameClock() const = 0;
    virtual int LevelCompletedCount() const = 0;
    virtual std::optional<GameSessionSnapshot> TryGetLastImpressionGameSnapshot(AdType adType) const = 0;
    virtual int GetAdImpressionCount(AdType adType) const = 0;
};

class AdsGameState final : public IAdsGameState {
public:
    explicit AdsGameState(std::shared_ptr<IGameClock> gameClock) : _gameClock(std::move(gameClock)) {}

    bool IsFirstGameSession() const override { return _isFirstGameSession; }
    void SetIsFirstGameSession(bool isFirst) { _isFirstGameSession = isFirst; }
    IGameClock& GameClock() const override { return *_gameClock; }
    std::shared_ptr<IGameClock> SharedClock() const { return _gameClock; }
    int LevelCompletedCount() const override { return _levelCompletedCount; }
    std::optional<GameSessionSnapshot> TryGetLastImpressionGameSnapshot(AdType adType) const override;
    int GetAdImpressionCount(AdType adType) const override;
    /// Never cancelled: the process ends first.
    CancellationToken GameQuitCancellationToken() const { return _gameQuitCancellationTokenSource.Token(); }

    void RecordLevelCompleted() { ++_levelCompletedCount; }
    void RecordAdImpression(AdType adType);

private:
    bool _isFirstGameSession = false;
    std::shared_ptr<IGameClock> _gameClock;
    int _levelCompletedCount = 0;
    std::map<AdType, int> _impressionCount;
    std::map<AdType, GameSessionSnapshot> _lastImpressionSessionSnapshot;
    CancellationSource _gameQuitCancellationTokenSource;
};

/// Feeds the game state from the SDK's analytics and the providers' impressions.
class AdsGameStateController final : public Object {
public:
    AdsGameStateController(IRewardedAdProviderEvents& rewardedEvents,
                           IInterstitialAdProviderEvents& interstitialEvents);

    AdsGameState& GameState() { return *_gameState; }

private:
    std::unique_ptr<AdsGameState> _gameState;
};

} // namespace pitfold
