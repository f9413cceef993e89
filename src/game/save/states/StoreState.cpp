/*
 * Keeps the shop's saved state and reconciles purchases made on this device with the server's
 * copy. A purchase enters BoughtHere through AddBought, and JoinBoughtHere folds that record into
 * the offer's own list and mark. OnAfterDeserialize repeats the join on loaded data, so purchases
 * still in BoughtHere outlast a download. Separately, the storage remembers how the offer was set
 * up for each window, and sets aside marks that lie beyond a given limit.
 */
#include "game/save/states/StoreState.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "core/data/ValueBounds.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/files/ISaveGameSerializer.h"

namespace pitfold {
namespace {

/// As many windows as the services take in the list, the latest of them, each once and in order.
constexpr size_t WindowsKept = ValueBounds::MaxItemsOf("Store", "WindowsBought");
/// The windows whose offer is kept as it was set up.
constexpr size_t ShownKept = ValueBounds::MaxItemsOf("Store", "ShownWindows");

// Sorting comes first because unique drops only equal neighbours, and it puts the oldest windows
// at the front, where the excess is cut. With a limit of 3, windows 5, 2, 5, 9, 7 become 2, 5, 7,
// 9 and then 5, 7, 9.
void Keep(std::vector<DateTime>& windows) {
    std::ranges::sort(windows);
    windows.erase(std::ranges::unique(windows).begin(), windows.end());
    if (windows.size() > WindowsKept) windows.erase(windows.begin(), windows.end() - ptrdiff_t(WindowsKept));
}

} // namespace

void TimedSpecialOfferBoughtHere::Describe(Fields& fields) {
    fields("Windows", Windows);
    fields("LatestOnServicesClock", LatestOnServicesClock);
    fields("RealWeekSetAside", RealWeekSetAside, Mark::OmitNull);
}

void TimedSpecialOfferShown::Describe(Fields& fields) {
    fields("Window", Window);
    fields("OffersBoughtAmount", OffersBoughtAmount);
    fields("HasPayedBeforeOffer", HasPayedBeforeOffer);
    fields("PreviousLevel", PreviousLevel);
}

void TimedSpecialOfferStorage::Describe(Fields& fields) {
    fields("WasDailyPopUpOpened", WasDailyPopUpOpened);
    fields("DailyPopUpAutoOpenedTime", DailyPopUpAutoOpenedTime);
    fields("DailyPopUpAutoOpenedTimeAhead", DailyPopUpAutoOpenedTimeAhead, Mark::OmitNull);
    fields("LastOfferDate", LastOfferDate);
    fields("LastPurchaseDate", LastPurchaseDate);
    fields("WindowsBought", WindowsBought);
    fields("LatestWindowBoughtOnServicesClock", LatestWindowBoughtOnServicesClock);
    fields("BoughtHere", BoughtHere, Mark::LocalOnly);
    fields("ShownWindows", ShownWindows, Mark::LocalOnly);
    fields("ShownBeforeAMove", ShownBeforeAMove, Mark::LocalOnly | Mark::OmitNull);
    fields("FirstShowedOfferDate", FirstShowedOfferDate);
    fields("OffersBoughtAmount", OffersBoughtAmount);
    fields("HasPayedBeforeOffer", HasPayedBeforeOffer);
    fields("PreviousLevel", PreviousLevel);
    fields("CurrentLevel", CurrentLevel);
    fields("HighestPurchasedLevel", HighestPurchasedLevel);
    fields("CurrentPayerStatus", CurrentPayerStatus);
}

// The window is listed either way, but only a purchase on the services' clock may advance the
// mark. A second purchase in the same window adds no entry.
void TimedSpecialOfferStorage::AddBought(DateTime windowStart, bool onServicesClock) {
    BoughtHere.Windows.push_back(windowStart);
    if (onServicesClock) BoughtHere.LatestOnServicesClock = std::max(BoughtHere.LatestOnServicesClock, windowStart);
    JoinBoughtHere();
}

// Repeating the join changes nothing, since duplicates fall out and the mark takes a maximum. Data
// flows one way: windows known only to WindowsBought do not enter BoughtHere.
void TimedSpecialOfferStorage::JoinBoughtHere() {
    Keep(BoughtHere.Windows);
    WindowsBought.insert(WindowsBought.end(), BoughtHere.Windows.begin(), BoughtHere.Windows.end());
    Keep(WindowsBought);
    LatestWindowBoughtOnServicesClock = std::max(LatestWindowBoughtOnServicesClock, BoughtHere.LatestOnServicesClock);
}

void TimedSpecialOfferStorage::KeepShown(TimedSpecialOfferShown shown) {
    // This must precede the move below, which gives shown away. The newest set-up replaces an
    // older one for the same window.
    std::erase_if(ShownWindows, [&](const TimedSpecialOfferShown& kept) { return kept.Window == shown.Window; });
    ShownWindows.push_back(std::move(shown));
    // In a full list the earliest window is cut, even if it was just added.
    std::ranges::sort(ShownWindows, {}, &TimedSpecialOfferShown::Window);
    if (ShownWindows.size() > ShownKept)
        ShownWindows.erase(ShownWindows.begin(), ShownWindows.end() - ptrdiff_t(ShownKept));
}

TimedSpecialOfferShown TimedSpecialOfferStorage::SetUpFor(DateTime window) const {
    return {.Window = window,
            .OffersBoughtAmount = OffersBoughtAmount,
            .HasPayedBeforeOffer = HasPayedBeforeOffer,
            .PreviousLevel = PreviousLevel};
}

void TimedSpecialOfferStorage::SetUpAs(const TimedSpecialOfferShown& shown) {
    OffersBoughtAmount = shown.OffersBoughtAmount;
    HasPayedBeforeOffer = shown.HasPayedBeforeOffer;
    PreviousLevel = shown.PreviousLevel;
}

// With a limit of day 10 and marks at days 20 and 17, both marks fall to MinValue, day 20 is set
// aside and the result is true. A mark equal to the limit stays. Both marks are checked because
// JoinBoughtHere would raise the first again from the second.
bool TimedSpecialOfferStorage::ForgetRealWeeksAfter(DateTime limit) {
    bool forgot = false;
    for (DateTime* mark : {&LatestWindowBoughtOnServicesClock, &BoughtHere.LatestOnServicesClock})
        if (*mark > limit) {
            BoughtHere.RealWeekSetAside = std::max(BoughtHere.RealWeekSetAside.value_or(DateTime::MinValue()), *mark);
            *mark = DateTime::MinValue();
            forgot = true;
        }
    return forgot;
}

// With day 20 set aside, window 13 returns false, while window 20 or later raises both marks to at
// least day 20. The exchange empties the slot, so a second call returns false.
bool TimedSpecialOfferStorage::TakeBackRealWeekBy(DateTime window) {
    if (!BoughtHere.RealWeekSetAside || *BoughtHere.RealWeekSetAside > window) return false;
    const DateTime week = *std::exchange(BoughtHere.RealWeekSetAside, std::nullopt);
    LatestWindowBoughtOnServicesClock = std::max(LatestWindowBoughtOnServicesClock, week);
    BoughtHere.LatestOnServicesClock = std::max(BoughtHere.LatestOnServicesClock, week);
    return true;
}

// A set-up in ShownBeforeAMove joins the list only if its window has none there, and is then
// cleared. The last step adds the final entry again just to sort and trim the list; KeepShown
// takes it by value, so erasing the original does no harm.
void StoreState::OnAfterDeserialize() {
    TimedSpecialOfferStorage& offer = TimedSpecialOffer;
    offer.JoinBoughtHere();
    if (offer.ShownBeforeAMove) {
        if (std::ranges::none_of(offer.ShownWindows, [&](const TimedSpecialOfferShown& kept) {
                return kept.Window == offer.ShownBeforeAMove->Window;
            }))
            offer.KeepShown(*offer.ShownBeforeAMove);
        offer.ShownBeforeAMove.reset();
    }
    // However many a damaged or edited file holds.
    if (!offer.ShownWindows.empty()) offer.KeepShown(offer.ShownWindows.back());
}

void StoreState::Describe(Fields& fields) {
    fields("IapHistory", IapHistory);
    fields("PurchasedProducts", PurchasedProducts);
    fields("HasShownAdsChoicePopup", HasShownAdsChoicePopup);
    fields("HasNoAds", HasNoAds);
    fields("LastTimeBeginnerOfferPopupShown", LastTimeBeginnerOfferPopupShown);
    fields("LastTimeBeginnerOfferPopupShownAhead", LastTimeBeginnerOfferPopupShownAhead, Mark::OmitNull);
    fields("TimedSpecialOffer", TimedSpecialOffer);
    fields("LatestPurchaseOnServicesClock", LatestPurchaseOnServicesClock, Mark::LocalOnly | Mark::OmitNull);
}

std::optional<Json> StoreState::CreateServerSnapshot() {
    return PfdSaveGame::CreateSerializer()->Snapshot(*this, true);
}

void StoreState::ProcessServerSnapshot(const std::string& json) {
    if (!PfdSaveGame::Overwrite(*this, json)) throw std::runtime_error("The downloaded store state cannot be read.");
}

void StoreState::TakeServerSnapshotOverWhatWasSent(const std::string& json) {
    // A copy that cannot be read puts the device's own state back whole, these among it.
    const std::optional<DateTime> setAside = TimedSpecialOffer.BoughtHere.RealWeekSetAside;
    // Emptied before the read, because the join in OnAfterDeserialize would add these windows to
    // the downloaded list. The set-aside week is put back so that TakeBackRealWeekBy can still
    // restore it.
    TimedSpecialOffer.BoughtHere = {};
    TimedSpecialOffer.BoughtHere.RealWeekSetAside = setAside;
    ProcessServerSnapshot(json);
}

// Unlike TakeServerSnapshotOverWhatWasSent, this drops the set-aside week too.
void StoreState::TakeServerSnapshotWhole(const std::string& json) {
    // A copy that cannot be read puts the device's own state back whole, these among it.
    TimedSpecialOffer.BoughtHere = {};
    ProcessServerSnapshot(json);
}

} // namespace pitfold
