#include "game/meta/offers/beginneroffer/IAPBeginnerOfferManager.h"

#include "core/Log.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/offers/beginneroffer/BeginnerOfferTunables.h"
#include "game/meta/offers/beginneroffer/UIIAPBeginnerOffer.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/StoreState.h"
#include "game/ui/screens/UIManager.h"
#include "game/util/ITime.h"

namespace pitfold {

IAPBeginnerOfferManager& IAPBeginnerOfferManager::Instance() {
    static IAPBeginnerOfferManager instance;
    return instance;
}

void IAPBeginnerOfferManager::SetIsOfferActive(bool value) {
    _isOfferActive = value;
    ToggleHomeButton(value);
}

void IAPBeginnerOfferManager::ToggleHomeButton(bool toggle) {
    if (Badge)
        Badge->Show(toggle && ABTestManager::Instance && BeginnerOfferTunables::Enabled(*ABTestManager::Instance));
}

bool IAPBeginnerOfferManager::TryOpenDailyPopUpForBO() const {
    const ABTestManager* tunables = ABTestManager::Instance.get();
    if (!tunables) {
        Log::Error("BeginnerOffer: ABManager not found.");
        return false;
    }
    if (!BeginnerOfferTunables::Enabled(*tunables) || !_isOfferActive) return false;
    if (PfdSaveGame::Get<PlayerState>().Level() + 1 < BeginnerOfferTunables::IconLevelAppearance(*tunables))
        return false;
    const DateTime last = PfdSaveGame::Get<StoreState>().LastTimeBeginnerOfferPopupShown;
    return last == DateTime::MinValue() || ITime::Default->UtcNow().DayOfYear() != last.DayOfYear();
}

Task<> IAPBeginnerOfferManager::CheckHomeScreen() {
    if (!TryOpenDailyPopUpForBO() || !UIManager::HasInstance()) co_return;
    const Ref<UIIAPBeginnerOffer> popup = UIIAPBeginnerOffer::InScene();
    if (!popup) co_return;
    co_await HomeRequests::Popup({TriggerSource::BeginnerOffer, TriggerType::Offer,
                                  [popup] { return popup ? popup->OpenAsync() : Task<bool>::Completed(false); }});
}

} // namespace pitfold
