#include "game/framework/IPopupManager.h"

#include "core/async/Wait.h"
#include "core/data/CountLimits.h"
#include "game/backend/ITime.h"
#include "game/framework/popups/PopupManagerAnalyticsHandler.h"
#include "game/framework/popups/PopupManagerConfigService.h"
#include "game/framework/popups/PopupManagerState.h"
#include "game/save/ISaveGame.h"

namespace pitfold {
namespace {

int ValidateResetHour(int hour) {
    constexpr int DefaultResetHour = 8;
    return hour >= 0 && hour <= 23 ? hour : DefaultResetHour;
}

int64_t UnixNow() {
    return ITime::Default->UtcNow().ToUnixSeconds();
}

bool ComesBefore(const AutoPopupRequest& a, const AutoPopupRequest& b) {
    const auto rank = [](const AutoPopupContext& context) {
        return std::pair(context.IsEssential, context.Priority.value_or(-1));
    };
    return rank(*a.Context) > rank(*b.Context);
}

bool IsRested(const AutoPopupContext& context, const TriggerState& state) {
    if (context.ViewLimit != 0 && state.ShowCounter >= context.ViewLimit) return false;
    return context.Cooldown <= 0 || !state.CooldownTimestamp ||
           double(UnixNow()) - double(*state.CooldownTimestamp) >= context.Cooldown * 60.0;
}

/// Whether the home screen is free for an automatic popup. One that the player has opened from a badge, or a popup
/// still closing, comes first: a request waits for it to close, and is not lost.
struct HomeWatch {
    explicit HomeWatch(std::function<bool()> isScreenShowing) : IsScreenShowing(std::move(isScreenShowing)) {}

    /// False if the game scene has started again meanwhile: the feature that asked decides again at its next home
    /// check, and what it asked for belongs to a home that has gone.
    Task<bool> WaitUntilFree() {
        if (!IsScreenShowing || !IsScreenShowing()) co_return true;
        const uint64_t visit = Visit;
        co_await WaitUntil([this, visit] { return Visit != visit || !IsScreenShowing(); });
        co_return Visit == visit;
    }

    std::function<bool()> IsScreenShowing;
    /// Counts the starts of the game scene.
    uint64_t Visit = 0;
};

/// Shows the mandatory requests; or, if none of those showed, the best of the others. A mandatory request is shown
/// without the limits of the visit, and without limits of its own unless the configuration gives its trigger a rule:
/// then it comes back no more often than that rule allows, as a question that the player closed without answering.
class PopupManager final : public Service, public IPopupManager {
public:
    explicit PopupManager(const PopupManagerInitializationParameters& parameters)
        : _configService(parameters.Config, parameters.Schedule, parameters.PopupConfig),
          _saveGame(parameters.SaveGame),
          _viewCounterResetHour(ValidateResetHour(parameters.ViewCounterResetHour)),
          _home(std::make_shared<HomeWatch>(parameters.IsScreenShowing)) {}

    Task<> RegisterRequest(AutoPopupRequest request) override {
        StateOf(request);
        _requests.push_back(std::move(request));
        return {};
    }

    void Clear() override { _requests.clear(); }
    /// A request that came after the last pass belongs to the home that has gone: its feature asks again.
    void BeginHomeVisit() override {
        ++_home->Visit;
        Clear();
    }

    Task<> OnHomeAsync() override {
        const std::shared_ptr<void> forgetRequests(nullptr, [this](void*) { Clear(); });
        _homeLeft = false;
        if (!co_await ShowMandatoryPopupsAsync() && !_homeLeft) co_await ShowAutoPopupsAsync();
    }

private:
    /// Marked dirty, since every caller may change it. Not to be kept across a wait: a sync may replace the state.
    TriggerState& StateOf(const AutoPopupRequest& request) const {
        _saveGame->SetDirty<PopupManagerState>();
        return Require(_saveGame->Get<PopupManagerState>(), "the pop-up manager's state")->GetTriggerState(request);
    }

    bool MayComeBack(const AutoPopupRequest& request) const {
        const PopupConfig* rule = _configService.RuleOf(request.Entry());
        if (!rule) return true;
        ResetPopupViewCounter(request);
        return IsRested({.Cooldown = rule->Cooldown, .ViewLimit = rule->ViewLimit}, StateOf(request));
    }

    Task<bool> ShowMandatoryPopupsAsync() {
        bool anyShown = false;
        for (const AutoPopupRequest& request : std::vector(_requests)) {
            if (_homeLeft) break;
            if (request.IsMandatory() && MayComeBack(request)) anyShown |= co_await Show(request);
        }
        std::erase_if(_requests, [](const AutoPopupRequest& request) { return request.IsMandatory(); });
        co_return anyShown;
    }

    Task<> ShowAutoPopupsAsync() {
        std::vector<AutoPopupRequest> requests = _requests;
        _configService.PopulateRequestContexts(requests, _placement, ITime::Default->UtcNow().DayOfWeek());
        std::erase_if(requests, [](const AutoPopupRequest& request) { return !request.Context; });
        std::ranges::stable_sort(requests, ComesBefore);
        for (const AutoPopupRequest& request : requests)
            ResetPopupViewCounter(request);

        _currentPlacementCounter = 0;
        for (const AutoPopupRequest& request : requests) {
            if (!request.Context->IsEssential && AreViewLimitsReached()) continue;
            if (!IsRested(*request.Context, StateOf(request)) || !co_await Show(request)) continue;
            ++_perSessionViewCounter;
            ++_currentPlacementCounter;
        }
        if (_homeLeft) co_return;
        if (std::exchange(_placement, PlacementType::PostLevel) == PlacementType::PostLevel)
            ++_totalLevelPlayedThisSession;
    }

    void ResetPopupViewCounter(const AutoPopupRequest& request) const {
        const int64_t resetMoment = ITime::Default->UtcNow().Date().AddHours(_viewCounterResetHour).ToUnixSeconds();
        TriggerState& state = StateOf(request);
        if (state.LastResetCounterTimestamp >= resetMoment) return;
        state.ShowCounter = 0;
        state.LastResetCounterTimestamp = resetMoment;
    }

    bool AreViewLimitsReached() const {
        const PopupManagerConfig& limits = _configService.Config;
        if (_perSessionViewCounter >= limits.PerSessionLimit) return true;
        if (_placement == PlacementType::SessionStart) return _currentPlacementCounter >= limits.SessionStartLimit;
        const std::vector<int>& turns = limits.PostLevelLimit;
        return turns.empty() || _currentPlacementCounter >= turns[_totalLevelPlayedThisSession % turns.size()];
    }

    /// Waits first for a screen that shows to close. If the game scene starts again meanwhile, the pass ends there.
    Task<bool> Show(AutoPopupRequest request) {
        if (_homeLeft || !request.TryShowPopupCallback) co_return false;
        if (!co_await _home->WaitUntilFree()) {
            _homeLeft = true;
            co_return false;
        }
        const TriggerState before = StateOf(request);
        const float minutesSinceLast =
            before.CooldownTimestamp ? float(double(UnixNow()) - double(*before.CooldownTimestamp)) / 60 : 0;
        PopupManagerAnalyticsHandler analytics;
        if (!co_await request.TryShowPopupCallback()) co_return false;

        TriggerState& state = StateOf(request);
        state.CooldownTimestamp = UnixNow();
        state.ShowCounter = CountLimits::OneMore(state.ShowCounter);
        // The records of a mandatory popup carry the count from before this show.
        analytics.TrackPopupOpenAndClose(request, _placement, request.IsMandatory() ? before : state, minutesSinceLast);
        co_return true;
    }

    PopupManagerConfigService _configService;
    std::shared_ptr<ISaveGame> _saveGame;
    int _viewCounterResetHour;
    std::shared_ptr<HomeWatch> _home;
    std::vector<AutoPopupRequest> _requests;
    PlacementType _placement = PlacementType::SessionStart;
    int _perSessionViewCounter = 0;
    int _currentPlacementCounter = 0;
    size_t _totalLevelPlayedThisSession = 0;
    /// The game scene started again while the pass waited for a screen to close.
    bool _homeLeft = false;
};

/// What one home visit has shown so far, and who asked in it.
struct HomeVisit {
    bool Taken = false;
    bool Showing = false;
    /// The visit's last check has come, so that who did not ask had nothing to show.
    bool ChecksEnded = false;
    std::set<AutoPopupStateEntry> Asked;
    std::set<AutoPopupStateEntry> TurnedDown;
    /// Held back for a request that has waited long and had not asked yet. If that one does not come after all, the
    /// first of these shows at the end of the visit's checks.
    std::vector<AutoPopupRequest> Held;
};

/// The requests that were turned down, and the visit under way. Kept apart from the manager, which a show may outlive.
struct PopupTurns {
    /// A request turned down at this many visits goes before those that have not waited as long.
    static constexpr int VisitsBeforeItsTurn = 2;

    struct Wait {
        /// The order in which requests were first turned down.
        uint64_t Since = 0;
        int Visits = 0;

        bool IsLong() const { return Visits >= VisitsBeforeItsTurn; }
    };

    std::map<AutoPopupStateEntry, Wait> Waiting;
    uint64_t Count = 0;
    std::shared_ptr<HomeVisit> Visit = std::make_shared<HomeVisit>();

    void TurnDown(const AutoPopupRequest& request) {
        Wait& wait = Waiting.try_emplace(request.Entry(), Wait{.Since = Count++}).first->second;
        if (Visit->TurnedDown.insert(request.Entry()).second) ++wait.Visits;
    }

    /// Those that have waited long first, the longest of them first; the others in the order in which they come.
    std::pair<int, uint64_t> TurnOf(const AutoPopupRequest& request) const {
        const auto found = Waiting.find(request.Entry());
        if (found == Waiting.end() || !found->second.IsLong()) return {1, 0};
        return {0, found->second.Since};
    }

    /// Whether a request that has waited longer may still ask on this visit.
    bool IsBehindAnother(const AutoPopupRequest& request) const {
        const std::pair<int, uint64_t> turn = TurnOf(request);
        return std::ranges::any_of(Waiting, [&](const auto& waiting) {
            return waiting.second.IsLong() && std::pair(0, waiting.second.Since) < turn &&
                   !Visit->Asked.contains(waiting.first);
        });
    }

    void BeginVisit() {
        // A request that did not ask on a whole visit has nothing left to show, and must not hold the others back.
        if (Visit->ChecksEnded)
            std::erase_if(Waiting, [this](const auto& waiting) { return !Visit->Asked.contains(waiting.first); });
        Visit = std::make_shared<HomeVisit>();
    }
};

/// A second popup, and a third, each closed only to find the next, reads as nagging; and one that jumps over a screen
/// which the player has just opened takes the place of what they asked for. The features that are turned down decide
/// again at the next visit, and ask again if they still have something to show. One that has been turned down at a few
/// visits goes first, so that a request that asks late in the checks, as the notifications question does, is not
/// turned down for ever by the events that ask before it.
Task<> Show(std::shared_ptr<PopupTurns> turns, std::shared_ptr<HomeVisit> visit, AutoPopupRequest request) {
    visit->Showing = true;
    const std::shared_ptr<void> shown(nullptr, [visit](void*) { visit->Showing = false; });
    const bool opened = co_await request.TryShowPopupCallback();
    // Opened, or declined at the last moment: either way it waits no longer.
    turns->Waiting.erase(request.Entry());
    if (opened) visit->Taken = true;
}

Task<> ShowOrTurnDown(std::shared_ptr<PopupTurns> turns, AutoPopupRequest request,
                      std::function<bool()> isScreenShowing) {
    const std::shared_ptr<HomeVisit> visit = turns->Visit;
    if (!request.TryShowPopupCallback) co_return;
    visit->Asked.insert(request.Entry());
    if (visit->Taken || visit->Showing || (isScreenShowing && isScreenShowing())) co_return turns->TurnDown(request);
    if (turns->IsBehindAnother(request)) {
        turns->TurnDown(request);
        visit->Held.push_back(std::move(request));
        co_return;
    }
    co_await Show(turns, visit, std::move(request));
}

/// At the end of the checks, or before a tutorial: the first of the held requests in their turns, if the visit has
/// shown nothing.
Task<> ShowHeld(std::shared_ptr<PopupTurns> turns, std::function<bool()> isScreenShowing) {
    const std::shared_ptr<HomeVisit> visit = turns->Visit;
    std::vector<AutoPopupRequest> held = std::exchange(visit->Held, {});
    if (isScreenShowing && isScreenShowing()) co_return;
    std::ranges::stable_sort(held, {}, [&](const AutoPopupRequest& request) { return turns->TurnOf(request); });
    for (AutoPopupRequest& request : held) {
        if (visit->Taken || visit->Showing) break;
        co_await Show(turns, visit, std::move(request));
    }
}

/// Shows a request the moment that it comes, the first of a home visit only.
class PopupManagerDisabled final : public IPopupManager {
public:
    explicit PopupManagerDisabled(std::function<bool()> isScreenShowing)
        : _isScreenShowing(std::move(isScreenShowing)) {}

    Task<> OnHomeAsync() override {
        _turns->Visit->ChecksEnded = true;
        return ShowHeld(_turns, _isScreenShowing);
    }
    Task<> BeforeTutorial() override { return ShowHeld(_turns, _isScreenShowing); }
    Task<> RegisterRequest(AutoPopupRequest request) override {
        return ShowOrTurnDown(_turns, std::move(request), _isScreenShowing);
    }
    void Clear() override {
        _turns->Visit->ChecksEnded = true;
        _turns->Visit->Held.clear();
    }
    void BeginHomeVisit() override { _turns->BeginVisit(); }
    void NoteTutorialShown() override { _turns->Visit->Taken = true; }

private:
    std::function<bool()> _isScreenShowing;
    std::shared_ptr<PopupTurns> _turns = std::make_shared<PopupTurns>();
};

} // namespace

void IPopupManager::InitializeInstance(const PopupManagerInitializationParameters& parameters) {
    if (Instance) return;
    if (parameters.IsEnabled)
        Instance = std::make_shared<PopupManager>(parameters);
    else
        Instance = std::make_shared<PopupManagerDisabled>(parameters.IsScreenShowing);
}

} // namespace pitfold
