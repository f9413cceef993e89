/*
 * Runs the store's review as a routine of the calling component, requesting the review info first
 * and launching only if there is some; without it the callback gets false.
 */
#include "sdk/rating/INativePopup.h"

#include "platform/services/StoreReview.h"

namespace pitfold {
namespace {

Routine RunReviewFlow(std::function<void(bool)> callback) {
    const std::optional<StoreReview::ReviewInfo> info = co_await StoreReview::RequestReviewFlow();
    bool hasRun = false;
    if (info) hasRun = co_await StoreReview::LaunchReviewFlow(*info);
    if (callback) callback(hasRun);
}

} // namespace

void AndroidNativePopup::Show(Ref<Component> caller, std::function<void(bool)> callback) {
    caller->StartRoutine(RunReviewFlow(std::move(callback)));
}

} // namespace pitfold
