/*
 * Decides when a player is asked to rate the game, and keeps what they answered in the saved
 * `SystemsState`. The registration hooks the feature into the home checks and the play locks, and
 * both rest on `WillShowPopup`. When that says yes, `DisplayPopupIfAppropriate` queues a request
 * whose callback, `ShowPopup`, opens the popup and counts the showing. The popup then reports back
 * through `SetHasRated`, `SetHasGivenFeedback` and `RegisterRateLaterSelected`, and those saved
 * values steer the next decision.
 */
#include "game/rateus/RateUsManager.h"

#include "game/config/IGameManager.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/HomeRequests.h"
#include "game/rateus/RateUsPopup.h"
#include "game/rateus/RateUsTunables.h"
#include "game/rateus/UIStoreReviewSheet.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SystemsState.h"
#include "game/ui/screens/UIManager.h"
#include "platform/services/StoreReview.h"

namespace pitfold {
namespace {

SystemsState& Systems() {
    return PfdSaveGame::Get<SystemsState>();
}

// Also guards the null case: callers may dereference `ABTestManager::Instance` once this has
// answered true.
bool IsEnabled() {
    return ABTestManager::Instance && RateUsTunables::Enabled(*ABTestManager::Instance);
}

Ref<RateUsPopup> Popup() {
    return UIManager::FeatureScreen<RateUsPopup>(RateUsPopup::SceneName);
}

Task<> CheckRateUs() {
    if (IsEnabled() && RateUsManager::Instance()) co_await RateUsManager::DisplayPopupIfAppropriate();
}

// Built during static initialisation, so it only hands over lambdas; nothing here reads the save
// or the tunables until the game calls them.
const FeatureRegistrar Registered({
    .Name = "RateUs",
    .Boot = [] { return std::make_shared<RateUsManager>(); },
    // Thumbs up leads to the store's review, whose sheet the desktop has only as the game's stand-in.
    .CreateServices = [] { StoreReview::Sheet = UIStoreReviewSheet::Ask; },
    .Screens = {{UIStoreReviewSheet::Id, "screens/rating/review_sheet"}},
    .SceneScreens = {RateUsPopup::SceneName},
    .HomeChecks = {{"CheckRateUs", CheckRateUs}},
    .PlayLocks = {{"RateUs",
                   [] { return IsEnabled() && RateUsManager::Instance() && RateUsManager::WillShowPopup(); }}},
});

} // namespace

RateUsManager::RateUsManager() {
    _instance = this;
}

// Clears the pointer only if it is still this object's, so that disposing of an old manager after
// a new one was made leaves the new one in place.
void RateUsManager::Dispose() {
    if (_instance == this) _instance = nullptr;
}

bool RateUsManager::DidPlayerJustWin() {
    return IGameManager::LastWonLevel != 0;
}

// Has no side effects, so the play lock and the home check can both ask it and get the same
// answer. The order matters: `IsEnabled` must pass before the tunables manager is dereferenced
// further down.
bool RateUsManager::WillShowPopup() {
    const SystemsState& systems = Systems();
    if (systems.HasPlayerRated || systems.HasPlayerGivenFeedback) return false;
    if (!DidPlayerJustWin() || !IsEnabled()) return false;
    const PlayerState& player = PfdSaveGame::Get<PlayerState>();
    // With a first level of 15, a `Level()` of 14 passes and 13 does not.
    if (player.Level() + 1 < RateUsTunables::FirstLevelAppearance(*ABTestManager::Instance)) return false;
    // Without the popup's node in the scene nothing is due, so the play lock does not answer true
    // for a popup that cannot open.
    if (!Popup()) return false;

    const int shown = systems.RateUsPopupShownTimesCount;
    if (shown < 1) return true;
    // The days count from the first "later", not from the previous showing. With postponements
    // 1_3_5_7 and a first "later" on played day 10, the second showing is due from day 11 and the
    // third from day 13.
    const std::vector<int>& postponed = RateUsTunables::PostponedAppearance(*ABTestManager::Instance);
    // The size is cast to int before the subtraction, so an empty list gives -1 and refuses, where
    // an unsigned size would wrap to a huge number.
    if (shown - 1 >= int(postponed.size()) - 1) return false;
    return player.DaysPlayedCount() >= systems.FirstTimeRateLaterSelectedDay + postponed[size_t(shown - 1)];
}

Task<> RateUsManager::DisplayPopupIfAppropriate() {
    if (!WillShowPopup()) return Task<>::Completed();
    return HomeRequests::Popup({
        .TriggerEvent = TriggerSource::RateUs,
        .TriggerType = TriggerType::Mandatory,
        .TryShowPopupCallback = ShowPopup,
    });
}

Task<bool> RateUsManager::ShowPopup() {
    const Ref<RateUsPopup> popup = Popup();
    if (!popup) return Task<bool>::Completed(false);
    const CompletionSource<bool> closed;
    // The callback holds its own copy of the completion source, as it runs long after this call
    // has returned.
    DoOpenPopup(*popup, [closed] { closed.SetResult(true); });
    return closed.GetTask();
}

// Counts showings, not answers: the number goes up as soon as the popup opens, whichever button is
// pressed later.
void RateUsManager::DoOpenPopup(RateUsPopup& popup, Action onCloseCallback) {
    popup.Open(std::move(onCloseCallback));
    ++Systems().RateUsPopupShownTimesCount;
    PfdSaveGame::SetDirty<SystemsState>();
}

void RateUsManager::RegisterRateLaterSelected() {
    SystemsState& systems = Systems();
    // A negative day means that no "later" has been chosen yet.
    if (systems.FirstTimeRateLaterSelectedDay >= 0) return;
    systems.FirstTimeRateLaterSelectedDay = PfdSaveGame::Get<PlayerState>().DaysPlayedCount();
    PfdSaveGame::SetDirty<SystemsState>();
}

void RateUsManager::SetHasRated(bool value) {
    Systems().HasPlayerRated = value;
    PfdSaveGame::SetDirty<SystemsState>();
}

void RateUsManager::SetHasGivenFeedback(bool value) {
    Systems().HasPlayerGivenFeedback = value;
    PfdSaveGame::SetDirty<SystemsState>();
}

} // namespace pitfold
