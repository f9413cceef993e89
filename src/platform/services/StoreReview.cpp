/*
 * Runs the review in two steps tied by a counter: a request hands out a number, and a launch must
 * bring the latest one back.
 */
#include "platform/services/StoreReview.h"

#include "core/async/Wait.h"
#include "platform/http/HttpTransport.h"

namespace pitfold {

Task<std::optional<StoreReview::ReviewInfo>> StoreReview::RequestReviewFlow() {
    co_await NextFrame();
    if (!HttpTransport::IsNetworkReachable()) co_return std::nullopt;
    // After requests 1 and 2, launching with 1 returns false.
    co_return ReviewInfo{++RequestCount};
}

Task<bool> StoreReview::LaunchReviewFlow(ReviewInfo info) {
    co_await NextFrame();
    // Only the latest request can be launched.
    if (info.RequestNumber != RequestCount) co_return false;
    ++LaunchCount;
    if (Sheet) co_return co_await Sheet();
    co_return true;
}

} // namespace pitfold
