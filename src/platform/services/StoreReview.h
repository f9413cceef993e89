#pragma once

#include <functional>

#include "core/async/Task.h"

namespace pitfold {

/// The store's in-app review, in its two steps. The desktop has no store: the game gives a sheet of its own that
/// stands in for the store's, and without one the flow shows nothing and succeeds whenever there is a network.
class StoreReview {
public:
    struct ReviewInfo {
        int RequestNumber = 0;
    };

    /// Nothing when the store cannot be asked.
    static Task<std::optional<ReviewInfo>> RequestReviewFlow();
    static Task<bool> LaunchReviewFlow(ReviewInfo info);

    /// Shows the stand-in sheet, and tells once it has closed whether a review was given.
    static inline std::function<Task<bool>()> Sheet;

    static inline int RequestCount = 0;
    static inline int LaunchCount = 0;
};

} // namespace pitfold
