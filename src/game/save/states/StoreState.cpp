#include "game/save/states/StoreState.h"

namespace pitfold {

void TimedSpecialOfferStorage::Describe(Fields& fields) {
    fields("WasDailyPopUpOpened", WasDailyPopUpOpened);
    fields("DailyPopUpAutoOpenedTime", DailyPopUpAutoOpenedTime);
    fields("DailyPopUpAutoOpenedTimeAhead", DailyPopUpAutoOpenedTimeAhead, Mark::OmitNull);
    fields("LastOfferDate", LastOfferDate);
    fields("LastPurchaseDate", LastPurchaseDate);
    fields("WindowsBought", WindowsBought);
    fields("FirstShowedOfferDate", FirstShowedOfferDate);
    fields("OffersBoughtAmount", OffersBoughtAmount);
    fields("HasPayedBeforeOffer", HasPayedBeforeOffer);
    fields("PreviousLevel", PreviousLevel);
    fields("CurrentLevel", CurrentLevel);
    fields("HighestPurchasedLevel", HighestPurchasedLevel);
    fields("CurrentPayerStatus", CurrentPayerStatus);
}

void StoreState::Describe(Fields& fields) {
    fields("IapHistory", IapHistory);
    fields("PurchasedProducts", PurchasedProducts);
    fields("HasShownAdsChoicePopup", HasShownAdsChoicePopup);
    fields("HasNoAds", HasNoAds);
    fields("LastTimeBeginnerOfferPopupShown", LastTimeBeginnerOfferPopupShown);
    fields("LastTimeBeginnerOfferPopupShownAhead", LastTimeBeginnerOfferPopupShownAhead, Mark::OmitNull);
    fields("TimedSpecialOffer", TimedSpecialOffer);
}

} // namespace pitfold
