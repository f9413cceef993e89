#pragma once

#include <optional>

#include "core/async/Task.h"
#include "core/object/Event.h"
#include "game/framework/OwnerSpan.h"
#include "game/util/schedule/EventStartDateAndDuration.h"

namespace pitfold {

class UIIAPTimedSpecialOfferButton;
struct TimedSpecialOfferStorage;

/// What the remote configuration says of the weekly offer, copied once a run.
struct TimedSpecialOfferConfigParameters {
    std::string featureKey;
    bool enabled = false;
    int levelAppearance = 0;
    EventSchedule startDateAndDuration;
    std::vector<int> weekAppearance;
    std::vector<int> weekTheme;
    /// The discount shown for each of the five levels.
    std::vector<int> specialOfferLevels;
    int specialOfferPayerBaseLevel = 1;
    int specialOfferNonPayerBaseLevel = 1;
    int specialOfferAutoDisplayPopupHours = 24;
    bool userwiseEnabled = false;
};

/// The weekly discounted pack: its window, the level of it offered to this player this week, and its daily popup.
/// It lives for the whole run.
class IAPTimedSpecialOfferManager {
public:
    static constexpr const char* EVENT_ID = "TimedSpecialOffer";
    static constexpr const char* DEBUG_PREFIX = "[Timed Special Offer] ";
    static constexpr int Levels = 5;

    static IAPTimedSpecialOfferManager& Instance();

    /// Once a run; later calls do nothing.
    void Initialize();
    /// At each start of the home screen.
    void ConfigureAfterConfigParametersAreCached();
    /// A home check: asks the pop-up manager for the popup, when its day has come.
    Task<> CheckHomeScreen();

    std::string GetCurrentOfferSKU();
    void OnPurchaseComplete(bool success);
    /// An order of one of the offer's levels being delivered: its window is bought in the same change as the goods,
    /// whether or not a popup is still there to tell of it, as none is for an order left from a run that ended first.
    /// Such an order closes the window that `boughtAt` falls in, which may be an earlier one than the clock's.
    void OnDelivered(const std::string& productId, std::optional<DateTime> boughtAt = std::nullopt);
    /// The services refused a level as this window's offer is bought already, on another device or before a reinstall
    /// whose save did not hold it: the window is marked bought here too, and the offer closes.
    void OnRefusedAsOwned(const std::string& productId);
    void OnPurchaseSucceded() { OnPurchaseComplete(true); }
    void OnPurchaseFailed() { OnPurchaseComplete(false); }

    DateTime GetEventStartTime(DateTime time) const;
    DateTime GetEventEndTime(DateTime time) const;
    DateTime GetCurrentEventEndTime() const;
    /// Nothing once the window has closed, even before the next check of the day has switched the offer off.
    TimeSpan TimeLeft(DateTime now) const;
    int GetEventIndex(DateTime time) const;
    static int GetCurrentISOWeekIndex(DateTime time);
    /// ISO weeks from the week of `b` to the week of `a`.
    static int GetDateDifferenceInWeeks(DateTime a, DateTime b);
    int GetCurrentOfferLevelForPlayer();
    bool IsPlayerRegisteredAsPayer();
    void CheckAvailability();
    void CheckConditions(int level);
    /// Whether the window on now sells the offer. On the services' own clock, a week marked as theirs more than a
    /// month ahead of it is let go first: they answered wrong when it was marked.
    bool CheckPurchasingAvailability() const;
    /// Whether the window that starts at `windowStart` may sell the offer: not one already bought, nor one before the
    /// latest window bought, so that a clock set back opens no week the player has had. A window bought on a clock
    /// that ran ahead by more than a month holds back none of the right clock's; one bought on the services' clock
    /// holds back every window before it.
    static bool SellsInWindow(const TimedSpecialOfferStorage& storage, DateTime windowStart);
    void CheckDailyAvailability(DateTime now);
    bool TryOpenDailyPopUpForTSO() const;
    void ToggleHomeButton(bool toggle);

    bool IsEventAvailable() const { return _isEventAvailable && _configParameters.enabled; }
    Event<bool> IsEventAvailableChanged;
    int WeekApperanceValue() const { return _weekApperanceValue; }
    int WeekThemeValue() const { return _weekThemeValue; }
    int CurrentTSODiscount() const { return _currentTSODiscount; }
    const TimedSpecialOfferConfigParameters& Parameters() const { return _configParameters; }

    /// The badge of this boot of the game scene.
    Ref<UIIAPTimedSpecialOfferButton> Badge;

private:
    bool TryCacheConfigParameters();
    void SetIsEventAvailable(bool available);
    void OnEventAvailabilityChanged(bool available);
    static int ValueForWeek(const std::vector<int>& values, int week, int fallback);
    /// The window keyed `window` is bought at `level`; the latest purchase moves only forward unless `latest`. The
    /// window is a real week when `onServicesClock`.
    void RecordPurchase(int level, DateTime window, bool latest, bool onServicesClock);

    TimedSpecialOfferConfigParameters _configParameters;
    int _weekApperanceValue = 0;
    int _weekThemeValue = 1;
    int _currentTSOLevel = 0;
    int _currentTSODiscount = 0;
    bool _isEventAvailable = false;
    bool _availableByLevel = false;
    bool _availableNow = false;
    bool _availableToPurchase = false;
    bool _parametersAlreadyCached = false;
    bool _isInitialized = false;
    /// Hears the level of the player whose availability was last checked.
    OwnerSpan _levelWatch;
    SubscriptionId _timer = SubscriptionId::None;
};

} // namespace pitfold
