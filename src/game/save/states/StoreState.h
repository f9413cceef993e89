#pragma once

#include "core/time/DateTime.h"
#include "game/save/IGameState.h"
#include "game/save/states/IapHistory.h"
#include "game/util/schedule/ClockSetBack.h"

namespace pitfold {

/// Where the player stands with the weekly offer.
struct TimedSpecialOfferStorage {
    bool WasDailyPopUpOpened = false;
    DateTime DailyPopUpAutoOpenedTime;
    /// That moment as it stood while the clock stands set back before it.
    std::optional<StampAheadOfTheClock> DailyPopUpAutoOpenedTimeAhead;
    DateTime LastOfferDate;
    DateTime LastPurchaseDate;
    DateTime FirstShowedOfferDate;
    int OffersBoughtAmount = 0;
    bool HasPayedBeforeOffer = false;
    /// The level on offer this week.
    int PreviousLevel = 0;
    /// The level last bought.
    int CurrentLevel = 0;
    int HighestPurchasedLevel = 0;
    /// 0 undecided, 1 non-payer, 2 payer.
    int CurrentPayerStatus = 0;

    void Describe(Fields& fields);
};

/// Purchases and offers.
class StoreState : public IGameState {
public:
    std::string_view ServerStateKey() const override { return "Store"; }
    void Describe(Fields& fields) override;

    pitfold::IapHistory IapHistory;
    /// Each product ever bought, once.
    std::vector<std::string> PurchasedProducts;
    bool HasShownAdsChoicePopup = false;
    /// Bought with a no-ads bundle: no advertisement shows again.
    bool HasNoAds = false;
    DateTime LastTimeBeginnerOfferPopupShown;
    /// That moment as it stood while the clock stands set back before it.
    std::optional<StampAheadOfTheClock> LastTimeBeginnerOfferPopupShownAhead;
    TimedSpecialOfferStorage TimedSpecialOffer;
};

} // namespace pitfold
