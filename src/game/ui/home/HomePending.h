#pragma once

namespace pitfold {

/// What was granted and saved but has not yet flown into the home's counters, which show that much less; the timer is
/// in seconds. Code that grants or flies it needs only this; `UIHome` has these too.
struct HomePending {
    static inline int PendingCoins = 0;
    static inline int PendingLives = 0;
    static inline int PendingLivesTimer = 0;
    static void ResetPendingCoins() { PendingCoins = 0; }
    static void ResetPendingLives() { PendingLives = 0; }
};

} // namespace pitfold
