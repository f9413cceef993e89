#include "game/meta/offers/timedoffer/IAPTimedSpecialOfferManager.h"

#include <algorithm>
#include <ranges>

#include "core/Log.h"
#include "core/text/Text.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/framework/HomeRequests.h"
#include "game/meta/offers/DailyOffersServices.h"
#include "game/meta/offers/IAPCatalogService.h"
#include "game/meta/offers/StoreProducts.h"
#include "game/meta/offers/timedoffer/TimedSpecialOfferTunables.h"
#include "game/meta/offers/timedoffer/UIIAPTimedSpecialOffer.h"
#include "game/meta/shared/KeptEntry.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/save/states/SegmentationState.h"
#include "game/save/states/StoreState.h"
#include "game/util/ITime.h"
#include "game/util/schedule/ClockSetBack.h"
#include "platform/store/StoreEvents.h"

namespace pitfold {
namespace {

constexpr int HoursBeforeStart = 2;
constexpr int SecondsPerHour = 3600;

TimedSpecialOfferStorage& Storage() {
    return PfdSaveGame::Get<StoreState>().TimedSpecialOffer;
}

void Changed() {
    PfdSaveGame::SetDirty<StoreState>();
}

/// The products of the offer's levels, less the level's number.
std::string LevelSkuPrefix() {
    return StoreProducts::Id("special_offer_level_");
}

std::string LevelSku(int level) {
    return LevelSkuPrefix() + std::to_string(level);
}

/// Whether the clock that the offer goes by is the services' own, as they last answered, so that a window it falls in
/// is a real week.
bool OnServicesClock() {
    const std::shared_ptr<ITime>& clock = DailyOffersServices::Clock();
    return clock && clock->IsTheBackendsTime() && !clock->HasTheDevicesClockMoved();
}

/// The Monday of the ISO week that holds the day.
DateTime WeekMonday(DateTime time) {
    const int fromMonday = (int(time.DayOfWeek()) + 6) % 7;
    return time.Date().AddDays(-fromMonday);
}

} // namespace

IAPTimedSpecialOfferManager& IAPTimedSpecialOfferManager::Instance() {
    static IAPTimedSpecialOfferManager instance;
    return instance;
}

void IAPTimedSpecialOfferManager::Initialize() {
    if (std::exchange(_isInitialized, true)) return;
    IsEventAvailableChanged.Subscribe(Forever, this, &IAPTimedSpecialOfferManager::OnEventAvailabilityChanged);
    StoreEvents::PurchaseFailed.Subscribe(Forever, [this](const StoreProduct& product, PurchaseFailureReason reason) {
        if (reason == PurchaseFailureReason::AlreadyOwned) OnRefusedAsOwned(product.Id);
    });
    if (TryCacheConfigParameters()) {
        _parametersAlreadyCached = true;
        ConfigureAfterConfigParametersAreCached();
    }
    ToggleHomeButton(false);
}

bool IAPTimedSpecialOfferManager::TryCacheConfigParameters() {
    const ABTestManager* tunables = DailyOffersServices::Tunables().get();
    if (!tunables) {
        Log::Warning("{}Can not cache config parameters because could not find ABTestManager.", DEBUG_PREFIX);
        return false;
    }
    TimedSpecialOfferConfigParameters& parameters = _configParameters;
    parameters.featureKey = EVENT_ID;
    parameters.enabled = TimedSpecialOfferTunables::Enabled(*tunables);
    parameters.levelAppearance = TimedSpecialOfferTunables::LevelAppearance(*tunables);
    try {
        parameters.startDateAndDuration = EventStartDateAndDurationHelper::GetSerializableStartDatesAndDurations(
            TimedSpecialOfferTunables::StartDateAndDuration(*tunables));
    } catch (const std::exception& error) {
        Log::Error("{}The schedule cannot be read: {}", DEBUG_PREFIX, error.what());
        parameters.startDateAndDuration.clear();
    }
    parameters.weekAppearance = TimedSpecialOfferTunables::WeekAppearance(*tunables);
    parameters.weekTheme = TimedSpecialOfferTunables::WeekTheme(*tunables);
    parameters.specialOfferPayerBaseLevel = TimedSpecialOfferTunables::PayerBaseLevel(*tunables);
    parameters.specialOfferNonPayerBaseLevel = TimedSpecialOfferTunables::NonPayerBaseLevel(*tunables);
    parameters.specialOfferAutoDisplayPopupHours = TimedSpecialOfferTunables::AutoDisplayPopupHours(*tunables);
    parameters.userwiseEnabled = TimedSpecialOfferTunables::UserwiseEnabled(*tunables);
    parameters.specialOfferLevels.clear();
    const std::shared_ptr<IIAPCatalogService>& catalogue = DailyOffersServices::Catalogue();
    for (int level = 1; level <= Levels; ++level) {
        const std::shared_ptr<StoreItemCustomData> custom =
            catalogue ? catalogue->GetBundleCustomData(LevelSku(level)) : nullptr;
        parameters.specialOfferLevels.push_back(custom ? custom->discount : 0);
    }
    return true;
}

int IAPTimedSpecialOfferManager::ValueForWeek(const std::vector<int>& values, int week, int fallback) {
    return week >= 0 && week < int(values.size()) ? values[size_t(week)] : fallback;
}

int IAPTimedSpecialOfferManager::GetEventIndex(DateTime time) const {
    return EventStartDateAndDurationHelper::GetActiveEventIndex(_configParameters.startDateAndDuration, time);
}

DateTime IAPTimedSpecialOfferManager::GetEventStartTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index < 0) {
        Log::Info(
            "{}Could not find start time for TimedSpecialOffer because it is not available at {}. Returning default.",
            DEBUG_PREFIX, time.ToIso());
        return DateTime::MinValue();
    }
    const EventStartDateAndDuration& window = _configParameters.startDateAndDuration[size_t(index)];
    // A start before two o'clock has no week start on its own day, so the week starts at midnight.
    const int hour = std::max(window.StartHour - HoursBeforeStart, 0);
    return EventStartDateAndDurationHelper::GetPreviousDayOfWeekAtTime(time, window.StartDay, hour, window.StartMinute);
}

DateTime IAPTimedSpecialOfferManager::GetEventEndTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index < 0) {
        Log::Error(
            "{}Could not find end time for TimedSpecialOffer because it is not available at {}. Returning default, "
            "and something might be broken.",
            DEBUG_PREFIX, time.ToIso());
        return DateTime::MinValue();
    }
    const EventStartDateAndDuration& window = _configParameters.startDateAndDuration[size_t(index)];
    return EventStartDateAndDurationHelper::GetNextDayOfWeekAtTime(time, window.EndDay(), window.EndHour(),
                                                                   window.EndMinute());
}

TimeSpan IAPTimedSpecialOfferManager::TimeLeft(DateTime now) const {
    return IsEventAvailable() && GetEventIndex(now) >= 0 ? GetEventEndTime(now) - now : TimeSpan();
}

DateTime IAPTimedSpecialOfferManager::GetCurrentEventEndTime() const {
    return GetEventEndTime(DailyOffersServices::ServerTime());
}

int IAPTimedSpecialOfferManager::GetCurrentISOWeekIndex(DateTime time) {
    return time == DateTime::MinValue() ? 0 : time.IsoWeek();
}

int IAPTimedSpecialOfferManager::GetDateDifferenceInWeeks(DateTime a, DateTime b) {
    return int(std::lround((WeekMonday(a) - WeekMonday(b)).TotalDays() / 7));
}

void IAPTimedSpecialOfferManager::ConfigureAfterConfigParametersAreCached() {
    ToggleHomeButton(false);
    if (_parametersAlreadyCached) CheckAvailability();
}

void IAPTimedSpecialOfferManager::CheckAvailability() {
    _isEventAvailable = false;
    const int week = GetCurrentISOWeekIndex(GetEventStartTime(DailyOffersServices::ServerTime()));
    _weekApperanceValue = week != 0 ? ValueForWeek(_configParameters.weekAppearance, week, 0) : 0;
    if (!_configParameters.enabled || _weekApperanceValue == 0) return ToggleHomeButton(false);
    const std::shared_ptr<PlayerState> player = PfdSaveGame::TryGet<PlayerState>();
    if (!player) return;
    player->LevelChanged.Subscribe(_levelWatch.Begin(), this, &IAPTimedSpecialOfferManager::CheckConditions);
    // A player already past the offer's level has it from the start, not only once the next level is won.
    CheckConditions(player->Level());
}

void IAPTimedSpecialOfferManager::CheckConditions(int level) {
    _availableByLevel = level + 1 >= _configParameters.levelAppearance;
    _availableToPurchase = CheckPurchasingAvailability();
    IPlayfabManager* backend = DailyOffersServices::Backend();
    if (backend) backend->UnregisterTimerCallback(std::exchange(_timer, SubscriptionId::None));
    if (_availableByLevel && _availableToPurchase && _parametersAlreadyCached && backend) {
        _timer = backend->RegisterTimerCallback(Forever, [this](DateTime now) { CheckDailyAvailability(now); });
    } else if (_isEventAvailable) {
        SetIsEventAvailable(false);
    }
}

bool IAPTimedSpecialOfferManager::CheckPurchasingAvailability() const {
    const DateTime window = GetEventStartTime(DailyOffersServices::ServerTime());
    // A real week further ahead of the services' own clock than any clock set back comes to was marked on an answer
    // of theirs that was wrong: kept, it would close every week until then, on every device that it went up to. Or
    // this answer is the wrong one, as one a year behind: the week is set aside, and comes back once their clock
    // stands in it or after it, where it closes no week still to come.
    if (window != DateTime::MinValue() && OnServicesClock()) {
        TimedSpecialOfferStorage& storage = Storage();
        const bool tookBack = storage.TakeBackRealWeekBy(window);
        if (storage.ForgetRealWeeksAfter(window + KeptEntry::JoinedAheadSlack()) || tookBack) Changed();
    }
    return SellsInWindow(Storage(), window);
}

bool IAPTimedSpecialOfferManager::SellsInWindow(const TimedSpecialOfferStorage& storage, DateTime windowStart) {
    // A save of an earlier build holds only the latest purchase.
    std::vector<DateTime> bought = storage.WindowsBought;
    if (storage.LastPurchaseDate != DateTime::MinValue()) bought.push_back(storage.LastPurchaseDate);
    if (bought.empty()) return true;
    // Whole weeks, counted across the year's end: a week number alone comes round again a year later, and the days of
    // one window may fall in two years.
    const auto weeksAfter = [windowStart](DateTime window) { return GetDateDifferenceInWeeks(window, windowStart); };
    if (std::ranges::any_of(bought, [&](DateTime window) { return weeksAfter(window) == 0; })) return false;
    // A week that the services' clock bought is a real one: a clock that stands before it has been set back, however
    // far, and the week it shows is one the player has lived through.
    if (storage.LatestWindowBoughtOnServicesClock != DateTime::MinValue() &&
        weeksAfter(storage.LatestWindowBoughtOnServicesClock) > 0)
        return false;
    const DateTime latest = std::ranges::max(bought);
    return weeksAfter(latest) < 0 || latest > windowStart + KeptEntry::JoinedAheadSlack();
}

void IAPTimedSpecialOfferManager::CheckDailyAvailability(DateTime now) {
    if (!_configParameters.enabled) return;
    _availableNow = GetEventIndex(now) >= 0;
    SetIsEventAvailable(_availableToPurchase && _availableByLevel && _availableNow && _parametersAlreadyCached);
}

void IAPTimedSpecialOfferManager::SetIsEventAvailable(bool available) {
    if (available == _isEventAvailable) return;
    _isEventAvailable = available;
    IsEventAvailableChanged.Raise(available);
}

void IAPTimedSpecialOfferManager::OnEventAvailabilityChanged(bool available) {
    const std::shared_ptr<StoreState> store = PfdSaveGame::TryGet<StoreState>();
    if (!store) return;
    TimedSpecialOfferStorage& storage = store->TimedSpecialOffer;
    if (available) {
        const DateTime start = GetEventStartTime(DailyOffersServices::Clock()->UtcNow());
        if (storage.LastOfferDate == DateTime::MinValue() || storage.LastOfferDate != start) {
            const auto shownIn = [&](DateTime window) {
                return std::ranges::find(storage.ShownWindows, window, &TimedSpecialOfferShown::Window);
            };
            // The window left, as it stands, unless it is kept already: a save of an earlier build kept none.
            if (storage.LastOfferDate != DateTime::MinValue() &&
                shownIn(storage.LastOfferDate) == storage.ShownWindows.end())
                storage.KeepShown(storage.SetUpFor(storage.LastOfferDate));
            storage.LastOfferDate = start;
            if (const auto kept = shownIn(start); kept != storage.ShownWindows.end()) {
                // The clock put back to a window that showed the offer before it moved: its offer stands as it was.
                storage.SetUpAs(*kept);
                _currentTSOLevel = storage.PreviousLevel;
            } else {
                // A new window goes by the latest one before it that showed the offer, wherever the clock stood last.
                const auto before =
                    std::ranges::find_if(storage.ShownWindows | std::views::reverse,
                                         [&](const TimedSpecialOfferShown& kept) { return kept.Window < start; });
                if (before != (storage.ShownWindows | std::views::reverse).end()) storage.SetUpAs(*before);
                const int count = PfdSaveGame::Get<SegmentationState>().NumberOfIapPurchased;
                storage.HasPayedBeforeOffer = count != storage.OffersBoughtAmount;
                storage.OffersBoughtAmount = count;
                _currentTSOLevel = GetCurrentOfferLevelForPlayer();
                storage.PreviousLevel = _currentTSOLevel;
                storage.KeepShown(storage.SetUpFor(start));
            }
        }
        _weekThemeValue = ValueForWeek(_configParameters.weekTheme, GetCurrentISOWeekIndex(start), 1);
    } else {
        storage.WasDailyPopUpOpened = false;
    }
    Changed();
    ToggleHomeButton(available);
}

bool IAPTimedSpecialOfferManager::IsPlayerRegisteredAsPayer() {
    TimedSpecialOfferStorage& storage = Storage();
    if (storage.CurrentPayerStatus == 0) {
        storage.CurrentPayerStatus = PfdSaveGame::Get<SegmentationState>().NumberOfIapPurchased != 0 ? 2 : 1;
        Changed();
    }
    return storage.CurrentPayerStatus == 2;
}

int IAPTimedSpecialOfferManager::GetCurrentOfferLevelForPlayer() {
    TimedSpecialOfferStorage& storage = Storage();
    const bool payer = IsPlayerRegisteredAsPayer();
    const int base =
        payer ? _configParameters.specialOfferPayerBaseLevel : _configParameters.specialOfferNonPayerBaseLevel;
    const DateTime start = GetEventStartTime(DailyOffersServices::Clock()->UtcNow());
    if (storage.CurrentLevel != 0) {
        const int weeks = GetDateDifferenceInWeeks(start, storage.LastPurchaseDate);
        if (weeks == 1) return std::min(storage.CurrentLevel + 1, Levels);
        if (weeks >= 2) return std::max({storage.CurrentLevel - weeks + 1, storage.HighestPurchasedLevel, 1});
        // The latest purchase was made on a clock that had run ahead, and the right clock has not come to its week:
        // the level last bought stays on offer.
        if (weeks < 0) return std::clamp(storage.CurrentLevel, 1, Levels);
        Log::Error("{} GetCurrentOfferLevelForPlayer: + incongruent last purchase data! Returning offerBaseLevel {}",
                   DEBUG_PREFIX, base);
        return base;
    }
    if (storage.FirstShowedOfferDate == DateTime::MinValue()) {
        storage.FirstShowedOfferDate = DailyOffersServices::Clock()->UtcNow();
        Changed();
        return base;
    }
    const int weeks = GetDateDifferenceInWeeks(start, storage.FirstShowedOfferDate);
    if (weeks == 0) return base;
    if (weeks < 0) return _configParameters.specialOfferNonPayerBaseLevel;
    if (payer) return std::max(storage.PreviousLevel - 1, 1);
    return storage.HasPayedBeforeOffer ? std::min(storage.PreviousLevel + 1, Levels)
                                       : std::max(storage.PreviousLevel - 1, 1);
}

std::string IAPTimedSpecialOfferManager::GetCurrentOfferSKU() {
    int level = Storage().PreviousLevel;
    _currentTSOLevel = level;
    if (level == 0) {
        Log::Error(
            "[Timed Special Offer]  Trying to get PreviousTSOLevel before correct event enabling flow! Returning "
            "base offer tiers");
        level = IsPlayerRegisteredAsPayer() ? _configParameters.specialOfferPayerBaseLevel
                                            : _configParameters.specialOfferNonPayerBaseLevel;
        _currentTSOLevel = level;
    }
    if (level >= 1 && level <= int(_configParameters.specialOfferLevels.size()))
        _currentTSODiscount = _configParameters.specialOfferLevels[size_t(level - 1)];
    const std::string id = LevelSku(level);
    if (const std::shared_ptr<IIAPCatalogService>& catalogue = DailyOffersServices::Catalogue();
        catalogue && catalogue->HasBundleId(id)) {
        _availableToPurchase = true;
        return id;
    }
    Log::Error("{} GetCurrentOfferSKU: NOT FOUND! GetCurrentOfferLevelForPlayer: {}, target SKU: {}", DEBUG_PREFIX,
               level, id);
    _availableToPurchase = false;
    return {};
}

void IAPTimedSpecialOfferManager::OnPurchaseComplete(bool success) {
    // A failure puts the offer back on sale, unless the failure was that this window was bought already.
    _availableToPurchase = !success && CheckPurchasingAvailability();
    if (success)
        RecordPurchase(_currentTSOLevel, GetEventStartTime(DailyOffersServices::Clock()->UtcNow()), true,
                       OnServicesClock());
}

void IAPTimedSpecialOfferManager::OnDelivered(const std::string& productId, std::optional<DateTime> boughtAt) {
    const std::string prefix = LevelSkuPrefix();
    if (!productId.starts_with(prefix)) return;
    const std::optional<int> level = Text::ParseInt(productId.substr(prefix.size()));
    if (!level || *level < 1 || *level > Levels) return;
    // An order left from before may be delivered at a start before the offer has read its schedule.
    if (!_parametersAlreadyCached) _parametersAlreadyCached = TryCacheConfigParameters();
    const DateTime current = GetEventStartTime(DailyOffersServices::Clock()->UtcNow());
    if (!boughtAt) {
        _availableToPurchase = false;
        return RecordPurchase(*level, current, true, OnServicesClock());
    }
    // An order that waited from an earlier window is that window's purchase: the one on now was never bought.
    const DateTime window = GetEventStartTime(*boughtAt);
    if (current == DateTime::MinValue() ||
        (window != DateTime::MinValue() && GetDateDifferenceInWeeks(window, current) == 0))
        _availableToPurchase = false;
    // The services' time of the order: its window is a real week whatever the device's clock showed.
    RecordPurchase(*level, window, false, true);
}

void IAPTimedSpecialOfferManager::OnRefusedAsOwned(const std::string& productId) {
    if (!productId.starts_with(LevelSkuPrefix())) return;
    const DateTime window = GetEventStartTime(DailyOffersServices::Clock()->UtcNow());
    if (window == DateTime::MinValue()) return;
    // The levels are the buying device's to tell, and come down with its copy; only the week is known here, and it is
    // the one the services refused for when the clock is theirs.
    Storage().AddBought(window, OnServicesClock());
    Changed();
    _availableToPurchase = false;
    SetIsEventAvailable(false);
}

void IAPTimedSpecialOfferManager::RecordPurchase(int level, DateTime window, bool latest, bool onServicesClock) {
    TimedSpecialOfferStorage& storage = Storage();
    storage.HighestPurchasedLevel = std::max(storage.HighestPurchasedLevel, level);
    // An order delivered once its window has closed leaves the weeks as they were: that window sells no more anyway.
    if (window != DateTime::MinValue()) {
        if (latest || window >= storage.LastPurchaseDate) {
            storage.CurrentLevel = std::min(level, Levels);
            storage.LastPurchaseDate = window;
        }
        storage.AddBought(window, onServicesClock);
    } else if (latest) {
        storage.CurrentLevel = std::min(level, Levels);
    }
    Changed();
}

bool IAPTimedSpecialOfferManager::TryOpenDailyPopUpForTSO() const {
    if (!IsEventAvailable()) return false;
    const DateTime now = DailyOffersServices::Clock()->UtcNow();
    TimedSpecialOfferStorage& storage = Storage();
    const DateTime& last = storage.DailyPopUpAutoOpenedTime;
    if (last == DateTime::MinValue()) return true;
    if (ClockSetBack::Follow(storage.DailyPopUpAutoOpenedTime, storage.DailyPopUpAutoOpenedTimeAhead, now))
        PfdSaveGame::SetDirty<StoreState>();
    return (now - last).TotalSeconds() > double(_configParameters.specialOfferAutoDisplayPopupHours) * SecondsPerHour;
}

Task<> IAPTimedSpecialOfferManager::CheckHomeScreen() {
    if (!TryOpenDailyPopUpForTSO() || !DailyOffersServices::HasScreens()) co_return;
    const Ref<UIIAPTimedSpecialOffer> popup = UIIAPTimedSpecialOffer::InScene();
    if (!popup) co_return;
    co_await HomeRequests::Popup({TriggerSource::TimedOffer, TriggerType::Offer,
                                  [popup] { return popup ? popup->OpenAsync() : Task<bool>::Completed(false); }});
}

void IAPTimedSpecialOfferManager::ToggleHomeButton(bool toggle) {
    if (Badge) Badge->SetShouldBeVisible(toggle);
}

} // namespace pitfold
