#pragma once

#include "core/async/Task.h"

namespace pitfold {

struct StoreProduct;

/// Keeps current the attributes by which the services sort players into segments, counts the time played, and records
/// purchases.
class SegmentationManager {
public:
    /// Only the first call of a run does anything.
    static void Initialize();

    static void OnApplicationPause(bool isPaused);
    /// For the ads layer, which also calls it with the state that it starts in.
    static void OnNoAdsChanged(bool hasNoAds);
    static void OnPurchaseSuccessForProduct(const StoreProduct& product);
    static void AddPurchaseToHistory(const StoreProduct& product);

    /// A second later, when what set it off has taken effect.
    static Task<> SendAfterDelay();
    static void SendAttributes();

    /// The level from which the no-ads pack is on sale, which the no-ads offer fills from its folder as the game
    /// starts. Left empty, the pack is never reported unlocked.
    static inline int (*NoAdsPackLevel)() = nullptr;

private:
    static Task<> CountPlayTime();
    static Task<> WaitForBackend();
    static void OnLoaded();

    static inline bool _isSetUp = false;
    static inline bool _isLoaded = false;
    static inline bool _hasNoAds = false;
};

} // namespace pitfold
