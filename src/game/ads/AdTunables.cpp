/*
 * Supplies the two interstitial frequencies that AdManager compares its counters with, each
 * through Select from a local parameter and a remote value.
 */
#include "game/ads/AdTunables.h"

#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/ABTestParameters.h"
#include "game/config/tunables/DVR.h"
#include "game/config/tunables/TunableReading.h"

namespace pitfold::AdTunables {

Observable<int>& Remote::IsFrequencyLevelAttempt() {
    // The default of 2 lets an ad show at every second counted loss or exit.
    return DVR::Int("IS_FREQUENCY_LEVEL_ATTEMPT", 2);
}
Observable<int>& Remote::IsFrequencyLevelCompleted() {
    return DVR::Int("IS_FREQUENCY_LEVEL_COMPLETED", 2);
}

using namespace tunables;

int InterstitialsFrequencyLevelCompleted(const ABTestManager& tunables) {
    // The remote value is passed as an observable and looked up on each call, so callers should
    // ask again rather than keep the number.
    return Select(tunables.LocalParameters->interstitialsFrequencyLevelCompleted, Remote::IsFrequencyLevelCompleted());
}

int InterstitialsFrequencyLevelAttempt(const ABTestManager& tunables) {
    return Select(tunables.LocalParameters->interstitialsFrequencyLevelAttempt, Remote::IsFrequencyLevelAttempt());
}

} // namespace pitfold::AdTunables
