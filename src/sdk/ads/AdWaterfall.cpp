/*
 * Loads an ad by offering configured ad units to a loader callback, one by one, until one
 * succeeds. LoadAd repeats whole passes, RunWaterfallAdLoadOnce keeps the count of failed passes
 * in a row, and GetFirstAdConfigThatLoads makes one pass and turns an exception into a failed one.
 * The failure count belongs to the object, so it carries over from one load to the next.
 */
#include "sdk/ads/AdWaterfall.h"

namespace pitfold {

AdWaterfall::AdWaterfall(AdLoader adLoader, std::shared_ptr<IWaterfallConfigSource> configHandle,
                         std::shared_ptr<ILogger> logger, std::shared_ptr<IGameClock> gameClock)
    : _adLoader(std::move(adLoader)),
      _configHandle(std::move(configHandle)),
      _logger(std::move(logger)),
      _gameClock(std::move(gameClock)) {
    if (!_adLoader) throw std::invalid_argument("Value cannot be null. (Parameter 'adLoader')");
}

Task<std::optional<AdPlacementConfig>> AdWaterfall::LoadAd(CancellationToken token) {
    _configHandle->UpdateConfig();
    // A counter and not a flag, so that when two loads overlap, the first to finish does not hide
    // the other.
    ++_adLoadInProgress;
    std::optional<AdPlacementConfig> loaded;
    for (int attempt = 0; attempt < _configHandle->Config().MaxWaterfallAttempts && !loaded; ++attempt)
        loaded = co_await RunWaterfallAdLoadOnce(token);
    --_adLoadInProgress;
    co_return loaded;
}

Task<std::optional<AdPlacementConfig>> AdWaterfall::RunWaterfallAdLoadOnce(CancellationToken token) {
    if (_failedWaterfallAttempts >= _configHandle->Config().MaxWaterfallAttempts) co_return std::nullopt;
    std::optional<AdPlacementConfig> loaded = co_await GetFirstAdConfigThatLoads(token);
    // With a limit of 3, two failures and a success take the count through 1, 2 and 0; three
    // failures leave it at 3, and the check above then stops further passes.
    _failedWaterfallAttempts = loaded ? 0 : _failedWaterfallAttempts + 1;
    co_return loaded;
}

Task<std::optional<AdPlacementConfig>> AdWaterfall::GetFirstAdConfigThatLoads(CancellationToken token) {
    try {
        // A copy: a configuration update may come while a load waits.
        const AdWaterfallConfig config = _configHandle->Config();
        if (config.Ads.empty()) co_return std::nullopt;
        for (const AdPlacementConfig& ad : config.Ads)
            if (co_await _adLoader(ad.AdUnitId)) co_return ad;
        // Needs a non-empty list, which the early return above ensures.
        const AdPlacementConfig& last = config.Ads.back();
        for (int i = 0; i < config.ExtraLoadAttempts; ++i) {
            // The cast drops the fraction: 500 with a rate of 0.5 gives waits of 500, 750, 1125
            // and then 1687, from 1687.5.
            const auto milliseconds = int64_t(config.ExtraLoadDelay.GetExponentialGrowth(i));
            co_await _gameClock->Delay(TimeSpan::FromMilliseconds(double(milliseconds)), token);
            if (co_await _adLoader(last.AdUnitId)) co_return last;
        }
    } catch (...) {
        _logger->LogError(std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace pitfold
