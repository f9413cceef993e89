/*
 * Decides when to ask the player for a rating and keeps the answer in preferences, so that it
 * holds across runs. `TryShow` checks the conditions first, while `Show` needs only an instance in
 * the scene. The view's `OnRate` leads to `Rate`, which records the rating and then either ends
 * directly or goes through the native popup; both paths meet in `OnNativeFlowEnded`.
 */
#include "sdk/rating/RatingPopup.h"

#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "engine/scene/Handlers.h"
#include "platform/device/Preferences.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/foundation/INetworkInformation.h"
#include "sdk/rating/RatingPopupView.h"

namespace pitfold {
namespace {

constexpr const char* PlayTimeKey = "TARVO_RP_CumulatedPlayTime";
constexpr const char* RatedKey = "TARVO_RP_Rated";
constexpr const char* RatedVersionKey = "TARVO_RP_LastRatedAppVersion";
constexpr const char* RatedValueKey = "TARVO_RP_RatedValue";
constexpr const char* PostponedTimeKey = "TARVO_RP_PostponedTime";
constexpr const char* OptedOutKey = "TARVO_RP_OptedOut";
constexpr int MaxRating = 5;

bool IsInScene() {
    if (!RatingPopup::Instance()) Log::Error("No instance of RatingPopup was present in the scene. Cannot show Popup.");
    return bool(RatingPopup::Instance());
}

} // namespace

REGISTER_TYPE(RatingPopup);
REGISTER_HANDLER(RatingPopup, Later);
REGISTER_HANDLER(RatingPopup, Never);

void RatingPopup::Describe(Fields& fields) {
    fields("ratingPopupView", ratingPopupView);
    fields("askAgainAfterUpdate", askAgainAfterUpdate);
    fields("minRatingToPublish", minRatingToPublish);
    fields("postPoneTimeInHours", postPoneTimeInHours);
    fields("totalPlayTimeBeforeShowingInSeconds", totalPlayTimeBeforeShowingInSeconds);
    fields("sessionPlayTimeBeforeShowingInSeconds", sessionPlayTimeBeforeShowingInSeconds);
    fields("appStoreID", appStoreID);
}

void RatingPopup::OnCreate() {
    // A second popup returns before it touches `_instance` or subscribes to a view, so the first
    // one stays in charge.
    if (_instance) {
        Log::Error("RatingPopup twice in the scene, deleting ...");
        return Remove();
    }
    _instance = this;
    Log::Info(LastRatedAppVersion());
    _nativePopup.Init(appStoreID);
    ratingPopupView->OnRate.Subscribe(this, &RatingPopup::Rate);
}

void RatingPopup::OnQuit() {
    // `TotalPlayTime` adds this run to the stored sum, so this write belongs at the very end. With
    // 100 s stored and a run of 50 s it saves 150; asking again afterwards would count the 50
    // twice.
    Preferences::SetFloat(PlayTimeKey, TotalPlayTime());
    Preferences::Save();
}

bool RatingPopup::TryShow() {
    if (!IsInScene() || !CanShowPopup()) return false;
    Show();
    return true;
}

void RatingPopup::Show() {
    if (IsInScene()) _instance->ratingPopupView->Show();
}

float RatingPopup::TotalPlayTime() {
    return Preferences::GetFloat(PlayTimeKey) + float(Time::Real());
}

bool RatingPopup::Rated() {
    // With `askAgainAfterUpdate`, a rating given in 1.2 no longer counts once the app is 1.3. The
    // instance is read only after a rating was stored.
    return Preferences::GetInt(RatedKey) == 1 &&
           (!_instance->askAgainAfterUpdate || LastRatedAppVersion() == ApplicationInfo::ApplicationVersion());
}

int RatingPopup::RatedValue() {
    return Preferences::GetInt(RatedValueKey);
}
std::string RatingPopup::LastRatedAppVersion() {
    return Preferences::GetString(RatedVersionKey);
}
bool RatingPopup::Postponed() {
    return Clock::UtcNow() < PostponedTime();
}

DateTime RatingPopup::PostponedTime() {
    // Text that does not parse gives zero ticks, a time long past, so nothing counts as postponed.
    return DateTime(Text::ParseInt64(Preferences::GetString(PostponedTimeKey)).value_or(0), DateTimeKind::Utc);
}

bool RatingPopup::OptedOut() {
    return Preferences::GetInt(OptedOutKey) == 1;
}
bool RatingPopup::PlayedEnoughInSession() {
    return Time::Real() > _instance->sessionPlayTimeBeforeShowingInSeconds;
}

bool RatingPopup::CanShowPopup() {
    // This run counts towards the total too. With the default limits of 240 and 120 s, a first run
    // must pass 240 s, but with 200 s stored it is enough to pass 120 s.
    return INetworkInformation::Default()->IsNetworkReachable() && !OptedOut() && !Rated() && !Postponed() &&
           TotalPlayTime() > _instance->totalPlayTimeBeforeShowingInSeconds && PlayedEnoughInSession();
}

void RatingPopup::Later() {
    // The 64-bit tick count is stored as text, which `PostponedTime` parses back.
    Preferences::SetString(PostponedTimeKey, std::to_string(Clock::UtcNow().AddHours(postPoneTimeInHours).Ticks()));
    ratingPopupView->Hide();
}

void RatingPopup::Never() {
    Preferences::SetInt(OptedOutKey, 1);
    ratingPopupView->Hide();
}

void RatingPopup::Rate(int rating) {
    // Raised before anything is stored, so a handler that reads `RatedValue` still gets the
    // previous rating. It also receives the number unclamped.
    onInGameRated.Raise(rating);
    Preferences::SetInt(RatedKey, 1);
    Preferences::SetInt(RatedValueKey, Math::Clamp(rating, 0, MaxRating));
    Preferences::SetString(RatedVersionKey, ApplicationInfo::ApplicationVersion());
    // With a minimum of 4, a 3 ends here and a 4 goes on to the store. The default of 0 sends
    // every rating from the view there. The popup is hidden whether or not the review flow ran.
    if (rating < minRatingToPublish)
        OnNativeFlowEnded();
    else
        _nativePopup.Show(this, [this](bool) { OnNativeFlowEnded(); });
}

void RatingPopup::OnNativeFlowEnded() {
    onNativeFlowCompleted.Raise();
    ratingPopupView->Hide();
}

} // namespace pitfold
