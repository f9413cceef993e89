#pragma once

#include <optional>
#include <vector>

#include "core/time/DateTime.h"
#include "game/save/IGameState.h"
#include "game/save/ISnapshotGameState.h"
#include "game/save/states/IapHistory.h"
#include "game/util/schedule/ClockSetBack.h"

namespace pitfold {

/// The weekly offer's weeks bought on this device, as they stand here.
struct TimedSpecialOfferBoughtHere {
    std::vector<DateTime> Windows;
    DateTime LatestOnServicesClock;
    /// The latest real week let go because an answer of the services' clock stood more than a month before it: one
    /// of their answers was wrong, that one or the one it was marked on. It comes back once their clock stands in it
    /// or after it, when it closes only weeks that are over.
    std::optional<DateTime> RealWeekSetAside;

    void Describe(Fields& fields);
};

/// The weekly offer as it was set up when a window first showed it: which window, the level offered there, and what
/// the levels of the windows after it go by.
struct TimedSpecialOfferShown {
    DateTime Window;
    int OffersBoughtAmount = 0;
    bool HasPayedBeforeOffer = false;
    int PreviousLevel = 0;

    void Describe(Fields& fields);
};

/// Where the player stands with the weekly offer.
struct TimedSpecialOfferStorage {
    bool WasDailyPopUpOpened = false;
    DateTime DailyPopUpAutoOpenedTime;
    /// That moment as it stood while the clock stands set back before it.
    std::optional<StampAheadOfTheClock> DailyPopUpAutoOpenedTimeAhead;
    DateTime LastOfferDate;
    /// The start of the window of the latest purchase, which the levels of the weeks after it go by.
    DateTime LastPurchaseDate;
    /// The starts of the windows in which the offer was bought, as `PaidWindows` keeps them. The device's clock is the
    /// player's to move: a window bought on a clock that ran ahead, or before one set back, must not sell again when
    /// the clock comes round to it, and `LastPurchaseDate` holds only the latest.
    std::vector<DateTime> WindowsBought;
    /// The start of the latest window bought while the game's clock was the services' own, or that the services said
    /// an order was bought in: a real week, so that a clock that stands before it, however far, has been set back and
    /// sells nothing there.
    DateTime LatestWindowBoughtOnServicesClock;
    /// Kept on the device: another device's copy comes down over the two members above, and may not hold what was
    /// bought here yet. What is read is joined into them, and goes up with them.
    TimedSpecialOfferBoughtHere BoughtHere;
    /// Kept on the device: the windows that showed the offer lately, each as it was set up there, the latest few of
    /// them. A clock moved for a start or two and put right finds a window's offer as it left it rather than set up
    /// again, and a window that shows for the first time goes by the latest window before it, not by one that a clock
    /// moved ahead or back showed last.
    std::vector<TimedSpecialOfferShown> ShownWindows;
    /// The window left last before the one shown last, as an earlier build kept it: read into `ShownWindows`.
    std::optional<TimedSpecialOfferShown> ShownBeforeAMove;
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
    /// Marks the window bought, here and in what goes up; `onServicesClock` when it is a real week.
    void AddBought(DateTime windowStart, bool onServicesClock);
    /// Joins what was bought here into what another device's copy brought, and keeps the latest windows.
    void JoinBoughtHere();
    /// Keeps the window's offer as it was set up, in place of what was kept for that window before.
    void KeepShown(TimedSpecialOfferShown shown);
    /// The offer as it stands, set up for `window`.
    TimedSpecialOfferShown SetUpFor(DateTime window) const;
    /// Stands as the offer was set up in a window.
    void SetUpAs(const TimedSpecialOfferShown& shown);
    /// Lets go of the real weeks marked after `limit`, here and in what goes up, setting the latest aside, and says
    /// whether there were any: the services' clock, standing before them, answered wrong once, now or when they were
    /// marked.
    bool ForgetRealWeeksAfter(DateTime limit);
    /// Brings back the real week set aside once the services' clock stands in the window `window` or after it, and
    /// says whether it did.
    bool TakeBackRealWeekBy(DateTime window);
};

/// Purchases and offers.
class StoreState : public IGameState, public IGameStateSerializationListener, public ISnapshotGameState {
public:
    std::string_view ServerStateKey() const override { return "Store"; }
    void Describe(Fields& fields) override;
    void OnBeforeSerialize() override {}
    /// After a file or a download: what this device bought stays bought, and the weeks are kept as the game keeps them,
    /// however many a damaged or edited copy holds.
    void OnAfterDeserialize() override;
    /// The saved form, without what stays on the device.
    std::optional<Json> CreateServerSnapshot() override;
    /// Takes a downloaded copy in place of this one; what stays on the device stays. Throws for a copy that cannot be
    /// read, leaving this one.
    void ProcessServerSnapshot(const std::string& json) override;
    /// The same with the copy that the player chose over this device's progress, but for the weekly offer's weeks
    /// bought here: their goods went with the rest of this device's progress, and those weeks are to be had again.
    void TakeServerSnapshotWhole(const std::string& json) override;
    /// The weeks bought as the copy has them, as above; a real week set aside here stays.
    void TakeServerSnapshotOverWhatWasSent(const std::string& json) override;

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
    /// Kept on the device: when the latest purchase was stamped in `IapHistory` while the game's clock was the
    /// services' own. A stamp no later than it is a real moment, so that a clock that stands before it, however far,
    /// has been set back; one further on may come from a clock that ran ahead. None before such a purchase.
    std::optional<DateTime> LatestPurchaseOnServicesClock;
};

} // namespace pitfold
