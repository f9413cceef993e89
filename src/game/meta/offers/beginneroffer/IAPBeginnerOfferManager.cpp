/*
 * Decides when the beginner pack may be seen. The active flag set here drives the home badge, and
 * the home check reads the same flag, the player's level and the saved time of the last showing
 * before it asks for the popup. That time is written by the popup when it really opens, so a
 * request that shows nothing does not use up the day.
 */
#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"

#include "core/Log.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/offers/DailyOffersServices.h"
#include "game/meta/offers/beginneroffer/BeginnerOfferTunables.h"
#include "game/meta/offers/beginneroffer/UIIAPBeginnerOffer.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/StoreState.h"
#include "game/util/ITime.h"
#include "game/util/schedule/ClockSetBack.h"

namespace pitfold {

IAPBeginnerOfferManager& IAPBeginnerOfferManager::Instance() {
    static IAPBeginnerOfferManager instance;
    return instance;
}

void IAPBeginnerOfferManager::SetIsOfferActive(bool value) {
    // The flag is kept as well as passed on, because a badge created later reads it in its Init.
    _isOfferActive = value;
    ToggleHomeButton(value);
}

void IAPBeginnerOfferManager::ToggleHomeButton(bool toggle) {
    const std::shared_ptr<ABTestManager>& tunables = DailyOffersServices::Tunables();
    if (Badge) Badge->Show(toggle && tunables && BeginnerOfferTunables::Enabled(*tunables));
}

bool IAPBeginnerOfferManager::TryOpenDailyPopUpForBO() const {
    const ABTestManager* tunables = DailyOffersServices::Tunables().get();
    if (!tunables) {
        Log::Error("BeginnerOffer: ABManager not found.");
        return false;
    }
    if (!BeginnerOfferTunables::Enabled(*tunables) || !_isOfferActive) return false;
    // Level counts completed levels, so one is added for the level being played: with a threshold
    // of 40, 39 completed levels pass and 38 do not.
    if (PfdSaveGame::Get<PlayerState>().Level() + 1 < BeginnerOfferTunables::IconLevelAppearance(*tunables))
        return false;
    const DateTime now = DailyOffersServices::Clock()->UtcNow();
    StoreState& store = PfdSaveGame::Get<StoreState>();
    // A reference, so the comparison below sees the stored time as it stands after the clock
    // check, which may have changed it.
    const DateTime& last = store.LastTimeBeginnerOfferPopupShown;
    if (ClockSetBack::Follow(store.LastTimeBeginnerOfferPopupShown, store.LastTimeBeginnerOfferPopupShownAhead, now))
        PfdSaveGame::SetDirty<StoreState>();
    // The whole date: a popup shown on this day of last year does not hold back today's.
    return last == DateTime::MinValue() || last.Date() != now.Date();
}

Task<> IAPBeginnerOfferManager::CheckHomeScreen() {
    if (!TryOpenDailyPopUpForBO() || !DailyOffersServices::HasScreens()) co_return;
    const Ref<UIIAPBeginnerOffer> popup = UIIAPBeginnerOffer::InScene();
    if (!popup) co_return;
    // The popup is tested again inside the callback, as the scene may have ended before the
    // request gets its turn.
    co_await HomeRequests::Popup({TriggerSource::BeginnerOffer, TriggerType::Offer,
                                  [popup] { return popup ? popup->OpenAsync() : Task<bool>::Completed(false); }});
}

} // namespace pitfold
