/*
 * Keeps the cached event of an online feature in step with the backend and moves the player's
 * event through its life. A refresh decides whether to fetch, stores or drops the event by the
 * answer, and ends the player's event once it has expired. The event's status goes from Ongoing to
 * FinalRewardsGranted when it ends, and to FinalRewardsClaimed when no rewards are pending; the
 * controller's home refresh then clears it. The methods share the feature's saved state, above all
 * CachedDTO, the event last fetched, and CurrentEventId, the one the player is in, which may
 * differ.
 */
#include "game/meta/template/online/OnlineFeatureLogicService.h"

#include "game/backend/hosted/states/PlayFabTeamState.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/util/ITime.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

constexpr int NotFound = 404, Conflict = 409, Gone = 410;

// Empty when there is no team state, which the callers treat as having no team.
std::string TeamId() {
    const auto team = PfdSaveGame::TryGet<PlayFabTeamState>();
    return team ? team->TeamID : std::string();
}

/// The statuses that say the player's event is no more; any other failure may pass.
bool DropsTheEvent(std::optional<int> status) {
    // An empty optional equals none of these, so an answer without a status does not drop the
    // event.
    return status == NotFound || status == Conflict || status == Gone;
}

} // namespace

OnlineFeatureLogicService::OnlineFeatureLogicService(std::shared_ptr<OnlineFeatureModel> model,
                                                     std::shared_ptr<MetaFeatureAnalyticsHandler> analyticsHandler)
    : MetaFeatureLogicService(model, std::move(analyticsHandler)), OnlineModel(std::move(model)) {}

std::string OnlineFeatureLogicService::FeatureName() const {
    return EnumName(OnlineModel->Config->FeatureId);
}

// True only when a new event has been stored. The failures leave by way of InvalidateCache, or of
// DropCurrentEvent when the backend says the event is gone.
Task<bool> OnlineFeatureLogicService::TryFetchDTOAsync() {
    const std::string name = FeatureName();
    OnlineFeatureState& state = OnlineState();
    CancellationSource timeout;
    try {
        // Read once, before the wait: the event is stamped below with the team it was asked for,
        // so if the player changes team meanwhile, the next refresh sees the difference and
        // fetches again.
        const std::string teamId = TeamId();
        if (teamId.empty()) {
            Log::Info("{}: fetch failed: teamId is null or empty.", name);
            state.InvalidateCache();
            co_return false;
        }
        timeout.CancelAfter(OnlineModel->OnlineConfig().FetchTimeoutSeconds);
        const std::shared_ptr<OnlineFeatureDataResponse> response = co_await FetchAsync(timeout.Token());
        const std::optional<int> status = response ? response->StatusCode : std::nullopt;
        // The status is judged before the content: an answer of 410 counts as a failure even if it
        // carries an event.
        if (response && !DropsTheEvent(status) && response->DTO) {
            const std::shared_ptr<OnlineFeatureDTO>& dto = response->DTO;
            // The time of arrival by the game's clock, from which TryRefreshDTOAsync works out the
            // age.
            dto->CacheTimestamp = MetaFeatureServices::Clock()->UtcNow();
            dto->MyTeamId = teamId;
            Log::Info("{}: fetch successful\nQuery EventID: {} Received EventID: {} HasExpired: {}\n{}", name,
                      state.CurrentEventId, dto->EventId, dto->HasEventExpired(), ToJson(*dto).Dump(2));
            state.CachedDTO = dto;
            state.CachedRejectedEventId.clear();
            state.CachedResponseCode = status;
            co_return true;
        }
        std::string reason;
        // The timeout is asked first, as a cancelled fetch may also come back without a response
        // and would then be logged under the wrong reason.
        if (timeout.IsCancelled())
            reason = "timeout";
        else if (!response)
            reason = "response is null";
        else if (!response->DTO)
            reason = "DTO is null";
        else
            reason =
                fmt::format("{} {} {}", status ? std::to_string(*status) : "none", response->Reason, response->Error);
        Log::Info("{}: fetch failed: {}.", name, reason);
        // Only an answer that says the event is gone drops it, and with it what the player gathered; a refused
        // connection or a server error keeps both for the next fetch.
        if (!timeout.IsCancelled() && DropsTheEvent(status))
            state.DropCurrentEvent();
        else
            state.InvalidateCache();
        state.CachedResponseCode = status;
        // A status of Conflict can only have come from a response, so response is not null here.
        if (status == Conflict) state.CachedRejectedEventId = response->EventId;
        co_return false;
    } catch (const std::exception& error) {
        Log::Exception(error, name + ": fetch");
    }
    // Only the path through the catch gets here, since the other ways out return inside the try.
    state.InvalidateCache();
    co_return false;
}

// False covers both a failed fetch and one that wasn't needed, so callers must not read it as an
// error. Being offline stops even a forced fetch and leaves the cached event as it is.
Task<bool> OnlineFeatureLogicService::TryRefreshDTOAsync(bool forceFetch) {
    const std::string name = FeatureName();
    OnlineFeatureState& state = OnlineState();
    if (!MetaFeatureServices::IsOnline()) {
        Log::Info("{}: not fetching because player is offline", name);
        co_return false;
    }
    const std::string teamId = TeamId();
    // A reference to the state's own pointer, so it follows a replacement. The lambda below reads
    // through it and may be called only once it is known not to be null.
    const auto& dto = state.CachedDTO;
    const auto age = [&] { return MetaFeatureServices::Clock()->UtcNow() - dto->CacheTimestamp; };
    // The text to log is also the decision: null means that no fetch is needed.
    const char* why = nullptr;
    // The first reason that applies wins, and the test for null has to stay ahead of those that
    // read the event. Ages are compared strictly: with an interval of 2 minutes, a running event
    // that is exactly 2 minutes old is kept and one of 3 minutes is fetched. An event cached
    // before its expiry is fetched again once it has expired, whatever its age, to get its final
    // standing.
    if (forceFetch)
        why = "{}: forcing fetch DTO";
    else if (!dto)
        why = "{}: trying to fetch DTO because it's null";
    else if (dto->MyTeamId != teamId)
        why = "{}: trying to fetch DTO because teamId changed";
    else if (dto->HasEventExpired() && dto->CacheTimestamp < dto->ExpiresAt)
        why = "{}: trying to fetch DTO because it was cached before event expiry";
    else if (dto->HasEventExpired() &&
             age().TotalSeconds() > OnlineModel->OnlineConfig().FinishedRefetchIntervalSeconds)
        why = "{}: trying to fetch DTO because it's outdated when event is finished";
    else if (!dto->HasEventExpired() && age().TotalMinutes() > OnlineModel->OnlineConfig().RefetchIntervalMinutes)
        why = "{}: trying to fetch DTO because it's outdated when event is ongoing";
    else if (const auto current = state.CurrentEventData();
             dto->HasEventExpired() && current && current->EventStatus == OnlineEventStatus::Ongoing)
        why = "{}: trying to fetch DTO because it has just expired";

    bool fetched = false;
    if (why) {
        // The text is chosen at run time, so it needs fmt::runtime to get past the compile-time
        // check of format strings.
        Log::Info(fmt::runtime(why), name);
        fetched = co_await TryFetchDTOAsync();
    } else {
        Log::Info("{}: not fetching DTO", name);
    }
    if (!state.CachedDTO) Log::Info("{}: failed to fetch DTO", name);
    if (state.CurrentEventId.empty()) Log::Info("{}: failed to fetch CurrentEventId", name);
    co_return fetched;
}

// A home visit forces the fetch, other callers leave it to the age of the cache. OnDTORefreshed is
// told of the outcome either way, while the timer and the event's end wait for a newly fetched
// event.
Task<> OnlineFeatureLogicService::RefreshOnlineDataAsync(bool homeScreenFetch) {
    bool hasFetched = co_await TryRefreshDTOAsync(homeScreenFetch);
    // Once an event is set aside, a second fetch asks without it. This is done once, not in a
    // loop.
    if (hasFetched && SetAsideAnEventTooFarAhead()) hasFetched = co_await TryFetchDTOAsync();
    // Read after the fetch, so that it reflects the new event.
    const MetaFeatureStatus status = OnlineModel->GetCurrentFeatureStatus();
    OnDTORefreshed(hasFetched, homeScreenFetch, status);
    if (!hasFetched) co_return;
    OnlineModel->RefreshTimer();
    if (status == MetaFeatureStatus::Finished) OnlineEventEnd();
}

bool OnlineFeatureLogicService::SetAsideAnEventTooFarAhead() {
    // An event joined on a clock that ran ahead, and then went back past the window before it, cannot be played in
    // until the clock has gone all the way there again, and would keep the player out of every event until then. Its
    // record stays, so that joining it once its window comes goes on from what it holds, and nothing of it is paid
    // twice or lost.
    OnlineFeatureState& state = OnlineState();
    const auto& dto = state.CachedDTO;
    // Only the player's own event can be set aside, and only when it is the one in the cache.
    if (state.CurrentEventId.empty() || !dto || dto->EventId != state.CurrentEventId) return false;
    // The model's dates follow the player's event through its end: the next window is the clock's own.
    const DateTime next = MetaEventUtils::GetNextEventStartTime(MetaFeatureServices::Clock()->UtcNow(),
                                                                OnlineModel->Config->StartDateAndDuration);
    // A default DateTime means that no next window was found, so there is nothing to measure
    // against. Otherwise a week is allowed: with the next window starting on day 10, an event
    // created on day 16 stays, and one created on day 17 at the same hour or later is set aside.
    if (next == DateTime() || dto->CreatedAt < next.AddDays(7)) return false;
    Log::Info("{}: the event {} lies past the next window, and is set aside", FeatureName(), state.CurrentEventId);
    state.CurrentEventId.clear();
    state.LastOnboardingTime = {};
    state.InvalidateCache();
    state.SetAsDirty();
    return true;
}

// Ends the player's event once: the status must be Ongoing, and it is moved on below, so later
// calls stop at that check.
void OnlineFeatureLogicService::OnlineEventEnd() {
    const std::string name = FeatureName();
    OnlineFeatureState& state = OnlineState();
    Log::Info("{}: EventEnd attempting to execute", name);
    if (state.CurrentEventId.empty()) return Log::Info("{}: EventEnd failed due to empty CurrentEventId", name);
    const auto current = state.CurrentEventData();
    if (current->EventStatus != OnlineEventStatus::Ongoing)
        return Log::Info("{}: EventEnd failed due to event status {}", name, EnumName(current->EventStatus));
    if (!state.CachedDTO) return Log::Info("{}: EventEnd failed due to null DTO", name);
    if (!state.CachedDTO->HasEventExpired()) return Log::Info("{}: EventEnd failed due to DTO not expired", name);
    // Runs while the status is still Ongoing. If it throws, the status is not moved on and a later
    // refresh can try the end again.
    OnOnlineEventEnd();
    current->EventStatus = OnlineEventStatus::FinalRewardsGranted;
    state.LastEndedEventExpiresAt = state.CachedDTO->ExpiresAt;
    state.SetAsDirty();
    // Saved before the second hook, so what that one does follows an end already handed to the
    // save.
    state.TrySave();
    OnOnlineEventEnded();
    Log::Info("{}: EventEnd successfully executed", name);
}

// Does nothing while rewards are pending. The status set here is the one the controller's home
// refresh looks for before it clears the event.
void OnlineFeatureLogicService::TryFinalizeEvent() {
    OnlineFeatureState& state = OnlineState();
    if (state.CurrentEventId.empty() || OnlineModel->HasPendingRewards()) return;
    if (const auto current = state.CurrentEventData(); current->EventStatus == OnlineEventStatus::FinalRewardsGranted) {
        Log::Info("{}: Final screen has been viewed", FeatureName());
        current->EventStatus = OnlineEventStatus::FinalRewardsClaimed;
    }
    state.SetAsDirty();
}

void OnlineFeatureLogicService::OnOnboard() {
    OnlineFeatureState& state = OnlineState();
    // With no event, an expired one, or one whose end the player has seen, there is nothing to
    // join, and the state stays untouched.
    if (!state.CachedDTO || state.CachedDTO->HasEventExpired() || state.HasSeenTheEndOf(*state.CachedDTO)) return;
    // Set before CurrentEventData is asked, so that the flag lands on the event being joined.
    state.CurrentEventId = state.CachedDTO->EventId;
    state.CurrentEventData()->Onboarded = true;
    state.SetAsDirty();
}

// A record alone does not make an event an old one; it must also be marked as onboarded. A player
// brought into the team's event by a change of team has the current ID set without that mark, so
// onboarding there still counts as new. Without a cached event the answer is true.
bool OnlineFeatureLogicService::JoinsANewEvent() const {
    const OnlineFeatureState& state = OnlineState();
    if (!state.CachedDTO) return true;
    const auto found = state.EventsData.find(state.CachedDTO->EventId);
    return found == state.EventsData.end() || !found->second || !found->second->Onboarded;
}

void OnlineFeatureLogicService::OnLevelCompleted(const LevelCompletedData&) {
    const std::string name = FeatureName();
    OnlineFeatureState& state = OnlineState();
    if (state.CurrentEventId.empty()) return Log::Info("{}: OnLevelCompleted CurrentEventId is null or empty", name);
    // Progress must not be counted for one event while another is cached. With nothing cached this
    // check is passed, and the status below decides.
    if (state.CachedDTO && state.CachedDTO->EventId != state.CurrentEventId)
        return Log::Info("{}: OnLevelCompleted EventId mismatch with cached event", name);
    if (TeamId().empty()) return Log::Info("{}: OnLevelCompleted TeamID is null or empty", name);
    // Only Ongoing counts: a level finished under OngoingExpired, after the window has passed,
    // brings no progress here.
    if (const MetaFeatureStatus status = OnlineModel->GetCurrentFeatureStatus(); status != MetaFeatureStatus::Ongoing)
        return Log::Info("{}: OnLevelCompleted Status is {}, not progressing", name, EnumName(status));
    TriggerProgression();
}

} // namespace pitfold
