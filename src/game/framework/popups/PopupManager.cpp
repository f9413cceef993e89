#include "game/framework/IPopupManager.h"

#include <optional>
#include <span>

#include "core/async/Wait.h"
#include "core/data/CountLimits.h"
#include "game/config/IGameManager.h"
#include "game/framework/popups/PopupManagerAnalyticsHandler.h"
#include "game/framework/popups/PopupManagerConfigService.h"
#include "game/framework/popups/PopupManagerState.h"
#include "game/save/ISaveGame.h"
#include "game/util/ITime.h"
#include "game/util/schedule/ClockSetBack.h"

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

bool IsLevelUnderWay() {
    const IGameManager* const game = IGameManager::Instance();
    return game && (game->IsGameStarting || game->HasGameStarted);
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

/// Shows the mandatory requests; or, if none of those showed, the best of the others. A mandatory request has no
/// limits, neither the visit's nor its own: the feature that asks for it decides how often it comes, and asks no more
/// once the player has given the answer that it waits for, or has seen it once.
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
        FollowTheClock();
        BeginPassOfThisVisit();
        if (co_await ShowMandatoryPopupsAsync()) _visitAsked = true;
        if (!_visitAsked && !_homeLeft) co_await ShowAutoPopupsAsync();
    }

private:
    /// Marked dirty, since every caller may change it. Not to be kept across a wait: a sync may replace the state.
    TriggerState& StateOf(const AutoPopupRequest& request) const {
        _saveGame->SetDirty<PopupManagerState>();
        return Require(_saveGame->Get<PopupManagerState>(), "the pop-up manager's state")->GetTriggerState(request);
    }

    Task<bool> ShowMandatoryPopupsAsync() {
        bool anyShown = false;
        for (const AutoPopupRequest& request : std::vector(_requests)) {
            if (_homeLeft) break;
            if (request.IsMandatory()) anyShown |= co_await Show(request);
        }
        std::erase_if(_requests, [](const AutoPopupRequest& request) { return request.IsMandatory(); });
        co_return anyShown;
    }

    Task<> ShowAutoPopupsAsync() {
        std::vector<AutoPopupRequest> requests = _requests;
        _configService.PopulateRequestContexts(requests, _placement, ITime::Default->UtcNow().DayOfWeek());
        std::erase_if(requests, [](const AutoPopupRequest& request) { return !request.Context; });
        std::ranges::stable_sort(requests, ComesBefore);
        ResetPopupViewCounters(requests);

        for (const AutoPopupRequest& request : requests) {
            if (!request.Context->IsEssential && !request.KeepsItsPlace && AreViewLimitsReached()) continue;
            if (!IsRested(*request.Context, StateOf(request)) || !co_await Show(request)) continue;
            ++_perSessionViewCounter;
            ++_currentPlacementCounter;
        }
        if (!_homeLeft) _visitPassed = true;
    }

    /// The limits are those of a home visit, which starts with the game scene. The checks may run again within it, as
    /// when the popup of an event that is over lets the next one begin: that pass goes on with the visit's count, and
    /// after a question asked opens none of the others, rather than open a second popup over the same home.
    void BeginPassOfThisVisit() {
        if (_countedVisit == _home->Visit) return;
        // A visit left for a level before its pass was through keeps its placement for the next one.
        if (std::exchange(_visitPassed, false) &&
            std::exchange(_placement, PlacementType::PostLevel) == PlacementType::PostLevel)
            ++_totalLevelPlayedThisSession;
        _countedVisit = _home->Visit;
        _currentPlacementCounter = 0;
        _visitAsked = false;
    }

    int64_t TodaysResetMoment() const {
        return ITime::Default->UtcNow().Date().AddHours(_viewCounterResetHour).ToUnixSeconds();
    }

    /// Stamps from a clock that has since been set back count as made now, and the shows of a later day as today's,
    /// whether or not their popup asks on this visit: none waits for that day to come round again, nor shows more
    /// often than its rule says. What they stood at is kept, and stands again once the clock is back there within a
    /// day of standing behind it, so that a clock set back and put right shows none again early on the right clock.
    void FollowTheClock() const {
        // Looked for among the loaded states, since a start-up that has not loaded it yet asks for nothing.
        std::shared_ptr<PopupManagerState> saved;
        for (const std::shared_ptr<IGameState>& state : _saveGame->GetAll())
            if (auto found = std::dynamic_pointer_cast<PopupManagerState>(state)) saved = std::move(found);
        if (!saved) return;
        const int64_t now = UnixNow();
        const int64_t resetMoment = TodaysResetMoment();
        bool changed = false;
        for (auto& [entry, state] : saved->AutoPopupStates)
            changed |= FollowTheClock(state, now, resetMoment);
        if (changed) _saveGame->SetDirty<PopupManagerState>();
    }

    static bool FollowTheClock(TriggerState& state, int64_t now, int64_t resetMoment) {
        bool changed = false;
        if (state.Ahead) {
            const TriggerStateAhead& ahead = *state.Ahead;
            if (ahead.CooldownTimestamp <= now && ahead.LastResetCounterTimestamp <= resetMoment) {
                state.CooldownTimestamp = std::max(state.CooldownTimestamp, ahead.CooldownTimestamp);
                // Back on the day that the kept count is of, the shows of that day count again, and those that the
                // clock set back saw as well.
                if (ahead.LastResetCounterTimestamp == resetMoment) {
                    state.LastResetCounterTimestamp = resetMoment;
                    state.ShowCounter = std::max(state.ShowCounter, ahead.ShowCounter);
                }
                state.Ahead.reset();
                changed = true;
            } else if (ahead.FoundAt <= now - int64_t(ClockSetBack::LongestStay().TotalSeconds())) {
                state.Ahead.reset();
                changed = true;
            }
        }
        if (state.CooldownTimestamp <= now && state.LastResetCounterTimestamp <= resetMoment) return changed;
        if (!state.Ahead) {
            state.Ahead = TriggerStateAhead{.ShowCounter = state.ShowCounter,
                                            .LastResetCounterTimestamp = state.LastResetCounterTimestamp,
                                            .CooldownTimestamp = state.CooldownTimestamp,
                                            .FoundAt = now};
        } else {
            TriggerStateAhead& ahead = *state.Ahead;
            if (state.LastResetCounterTimestamp > ahead.LastResetCounterTimestamp) {
                ahead.LastResetCounterTimestamp = state.LastResetCounterTimestamp;
                ahead.ShowCounter = state.ShowCounter;
            } else if (state.LastResetCounterTimestamp == ahead.LastResetCounterTimestamp) {
                ahead.ShowCounter = std::max(ahead.ShowCounter, state.ShowCounter);
            }
            ahead.CooldownTimestamp = std::max(ahead.CooldownTimestamp, state.CooldownTimestamp);
        }
        state.CooldownTimestamp = std::min(state.CooldownTimestamp, std::optional(now));
        state.LastResetCounterTimestamp = std::min(state.LastResetCounterTimestamp, std::optional(resetMoment));
        return true;
    }

    /// Once a day, at the reset hour, each trigger may show again as often as its rule allows.
    void ResetPopupViewCounters(std::span<const AutoPopupRequest> requests) const {
        const int64_t resetMoment = TodaysResetMoment();
        for (const AutoPopupRequest& request : requests) {
            TriggerState& state = StateOf(request);
            if (state.LastResetCounterTimestamp >= resetMoment) continue;
            state.ShowCounter = 0;
            state.LastResetCounterTimestamp = resetMoment;
        }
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
        // A popup that waited does not open over a level that the player started meanwhile from the screen before it.
        if (!co_await _home->WaitUntilFree() || IsLevelUnderWay()) {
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
    /// The home visit that the counts and the placement are those of, whether its popups have had their turn, and
    /// whether it asked a question.
    std::optional<uint64_t> _countedVisit;
    bool _visitPassed = false;
    bool _visitAsked = false;
    size_t _totalLevelPlayedThisSession = 0;
    /// The game scene started again while the pass waited for a screen to close.
    bool _homeLeft = false;
};

/// Shows a request the moment that it comes, inside the home check that asks, which waits until it has closed.
class PopupManagerDisabled final : public IPopupManager {
public:
    explicit PopupManagerDisabled(std::function<bool()> isScreenShowing)
        : _home(std::make_shared<HomeWatch>(std::move(isScreenShowing))) {}

    Task<> OnHomeAsync() override { return {}; }
    Task<> RegisterRequest(AutoPopupRequest request) override { return ShowWhenFree(_home, std::move(request)); }
    void Clear() override {}
    void BeginHomeVisit() override { ++_home->Visit; }

private:
    static Task<> ShowWhenFree(std::shared_ptr<HomeWatch> home, AutoPopupRequest request) {
        if (!request.TryShowPopupCallback || !co_await home->WaitUntilFree()) co_return;
        co_await request.TryShowPopupCallback();
    }

    std::shared_ptr<HomeWatch> _home;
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
