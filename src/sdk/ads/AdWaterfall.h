#pragma once

#include "sdk/ads/AdsConfigs.h"
#include "sdk/ads/AdsGameState.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {

/// One load attempt of one ad unit.
using AdLoader = std::function<Task<bool>(std::string adUnitId)>;

class IAdWaterfall {
public:
    virtual ~IAdWaterfall() = default;
    virtual int FailedWaterfallAttempts() const = 0;
    virtual bool IsInProgress() const = 0;
    virtual Task<std::optional<AdPlacementConfig>> LoadAd(CancellationToken token) = 0;
};

/// Tries the units of a configuration in order, the last one a few more times, and the whole pass a few times. After
/// as many failed passes in a row as a load may make, it gives up for the rest of the run.
class AdWaterfall final : public Service, public IAdWaterfall {
public:
    AdWaterfall(AdLoader adLoader, std::shared_ptr<IWaterfallConfigSource> configHandle,
                std::shared_ptr<ILogger> logger, std::shared_ptr<IGameClock> gameClock);

    int FailedWaterfallAttempts() const override { return _failedWaterfallAttempts; }
    bool IsInProgress() const override { return _adLoadInProgress > 0; }
    Task<std::optional<AdPlacementConfig>> LoadAd(CancellationToken token) override;
    const std::vector<AdPlacementConfig>& AdPlacements() const { return _configHandle->Config().Ads; }

private:
    Task<std::optional<AdPlacementConfig>> RunWaterfallAdLoadOnce(CancellationToken token);
    Task<std::optional<AdPlacementConfig>> GetFirstAdConfigThatLoads(CancellationToken token);

    AdLoader _adLoader;
    std::shared_ptr<IWaterfallConfigSource> _configHandle;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IGameClock> _gameClock;
    int _failedWaterfallAttempts = 0;
    int _adLoadInProgress = 0;
};

} // namespace pitfold
