#include "game/meta/framework/IPopupManager.h"

#include "game/backend/ITime.h"
#include "game/meta/framework/popups/PopupManagerAnalyticsHandler.h"
#include "game/meta/framework/popups/PopupManagerConfigService.h"
#include "game/meta/framework/popups/PopupManagerState.h"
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

/// Shows the mandatory requests, without limits; or, if none of those showed, the best of the others.
class PopupManager final : public Service, public IPopupManager {
public:
    explicit PopupManager(const PopupManagerInitializationParameters& parameters)
        : _configService(parameters.Config, parameters.Schedule, parameters.PopupConfig),
          _saveGame(parameters.SaveGame),
          _viewCounterResetHour(ValidateResetHour(parameters.ViewCounterResetHour)) {}

    Task<> RegisterRequest(AutoPopupRequest request) override {
        StateOf(request);
        _requests.push_back(std::move(request));
        return {};
    }

    void Clear() override { _requests.clear(); }

    Task<> OnHomeAsync() override {
        const std::shared_ptr<void> forgetRequests(nullptr, [this](void*) { Clear(); });
        if (!co_await ShowMandatoryPopupsAsync()) co_await ShowAutoPopupsAsync();
    }

private:
    /// Marked dirty, since every caller may change it. Not to be kept across a wait: a sync may replace the state.
    TriggerState& StateOf(const AutoPopupRequest& request) const {
        _saveGame->SetDirty<PopupManagerState>();
        return Require(_saveGame->Get<PopupManagerState>(), "the pop-up manager's state")->GetTriggerState(request);
    }

    Task<bool> ShowMandatoryPopupsAsync() {
        bool anyShown = false;
        for (const AutoPopupRequest& request : std::vector(_requests))
            if (request.IsMandatory()) anyShown |= co_await Show(request);
        std::erase_if(_requests, [](const AutoPopupRequest& request) { return request.IsMandatory(); });
        co_return anyShown;
    }

    Task<> ShowAutoPopupsAsync() {
        std::vector<AutoPopupRequest> requests = _requests;
        _configService.PopulateRequestContexts(requests, _placement, ITime::Default->UtcNow().DayOfWeek());
        std::erase_if(requests, [](const AutoPopupRequest& request) { return !request.Context; });
        std::ranges::stable_sort(requests, ComesBefore);
        ResetPopupViewCounters(requests);

        _currentPlacementCounter = 0;
        for (const AutoPopupRequest& request : requests) {
            if (!request.Context->IsEssential && AreViewLimitsReached()) continue;
            if (!IsRested(*request.Context, StateOf(request)) || !co_await Show(request)) continue;
            ++_perSessionViewCounter;
            ++_currentPlacementCounter;
        }
        if (std::exchange(_placement, PlacementType::PostLevel) == PlacementType::PostLevel)
            ++_totalLevelPlayedThisSession;
    }

    void ResetPopupViewCounters(const std::vector<AutoPopupRequest>& requests) const {
        const int64_t resetMoment = ITime::Default->UtcNow().Date().AddHours(_viewCounterResetHour).ToUnixSeconds();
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

    Task<bool> Show(AutoPopupRequest request) {
        const TriggerState before = StateOf(request);
        const float minutesSinceLast =
            before.CooldownTimestamp ? float(double(UnixNow()) - double(*before.CooldownTimestamp)) / 60 : 0;
        PopupManagerAnalyticsHandler analytics;
        if (!request.TryShowPopupCallback || !co_await request.TryShowPopupCallback()) co_return false;

        TriggerState& state = StateOf(request);
        state.CooldownTimestamp = UnixNow();
        ++state.ShowCounter;
        // The records of a mandatory popup carry the count from before this show.
        analytics.TrackPopupOpenAndClose(request, _placement, request.IsMandatory() ? before : state, minutesSinceLast);
        co_return true;
    }

    PopupManagerConfigService _configService;
    std::shared_ptr<ISaveGame> _saveGame;
    int _viewCounterResetHour;
    std::vector<AutoPopupRequest> _requests;
    PlacementType _placement = PlacementType::SessionStart;
    int _perSessionViewCounter = 0;
    int _currentPlacementCounter = 0;
    size_t _totalLevelPlayedThisSession = 0;
};

/// What the home visit has shown so far. Kept apart from the manager, which a show may outlive.
struct HomeVisit {
    bool Taken = false;
    bool Showing = false;
};

/// A second popup, and a third, each closed only to find the next, reads as nagging; and one that jumps over a screen
/// which the player has just opened takes the place of what they asked for. The features that are turned down decide
/// again at the next visit, and ask again if they still have something to show.
Task<> ShowUnlessTheVisitIsTaken(std::shared_ptr<HomeVisit> visit, AutoPopupRequest request,
                                 const std::function<bool()>& isScreenShowing) {
    if (visit->Taken || visit->Showing || !request.TryShowPopupCallback) co_return;
    if (isScreenShowing && isScreenShowing()) co_return;
    visit->Showing = true;
    const std::shared_ptr<void> shown(nullptr, [visit](void*) { visit->Showing = false; });
    if (co_await request.TryShowPopupCallback()) visit->Taken = true;
}

/// Shows a request the moment that it comes, the first of a home visit only.
class PopupManagerDisabled final : public IPopupManager {
public:
    explicit PopupManagerDisabled(std::function<bool()> isScreenShowing)
        : _isScreenShowing(std::move(isScreenShowing)) {}

    Task<> OnHomeAsync() override { return {}; }
    Task<> RegisterRequest(AutoPopupRequest request) override {
        return ShowUnlessTheVisitIsTaken(_visit, std::move(request), _isScreenShowing);
    }
    void Clear() override {}
    void BeginHomeVisit() override { _visit = std::make_shared<HomeVisit>(); }
    void NoteTutorialShown() override { _visit->Taken = true; }

private:
    std::function<bool()> _isScreenShowing;
    std::shared_ptr<HomeVisit> _visit = std::make_shared<HomeVisit>();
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
