/*
 * Layers the online event's rules over the status that the base model gives.
 * GetCurrentFeatureStatus takes that base status first, then tests the joined event, the
 * connection, the team and the cached event in an order that decides which answer wins. The
 * state's CurrentEventId and CachedDTO drive nearly every answer: an empty id means that no event
 * is joined, and a null DTO that no event is in memory. The timer step and the reset follow the
 * same two values.
 */
#include "game/meta/template/online/OnlineFeatureModel.h"

#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/IPlayfabTeam.h"
#include "game/meta/template/MetaFeatureServices.h"

namespace pitfold {
namespace {

using enum MetaFeatureStatus;

constexpr int Gone = 410, NotFound = 404;

/// Free, since the model may be rebuilt before the answer comes.
Task<> FetchTeamEntryAsync() {
    IPlayfabManager* playfab = MetaFeatureServices::Backend();
    const Ref<IPlayfabTeam> team = playfab ? playfab->Team() : Ref<IPlayfabTeam>();
    if (!team) co_return;
    const CompletionSource<> fetched;
    // The callback holds its own copy of the completion source, and the wait below ends only when
    // that callback runs.
    team->RefreshTeamEntry([fetched] { fetched.SetResult(); });
    co_await fetched.GetTask();
}

} // namespace

OnlineFeatureModel::OnlineFeatureModel(std::shared_ptr<OnlineFeatureConfig> config,
                                       std::shared_ptr<OnlineFeatureState> state)
    : MetaFeatureModel(std::move(config), std::move(state)) {}

// Needs both a joined event and a description in memory. After the cache is dropped this is false
// again until another event description is cached, even for an event past its end.
bool OnlineFeatureModel::IsOnlineEventFinished() const {
    const OnlineFeatureState& state = OnlineState();
    return !state.CurrentEventId.empty() && state.CachedDTO && state.CachedDTO->HasEventExpired();
}

bool OnlineFeatureModel::IsInEligibleTeam() const {
    return GetTeamSize() >= OnlineConfig().MinTeamMembers;
}

Task<> OnlineFeatureModel::RefreshTeamSizeAsync() const {
    // A player with no team, a team already large enough or a missing connection costs no request:
    // the task returned is already complete.
    if (!IsInTeam() || IsInEligibleTeam() || !MetaFeatureServices::IsOnline()) return Task<>::Completed();
    return FetchTeamEntryAsync();
}

bool OnlineFeatureModel::CanOnboard() const {
    // The null test must stay ahead of the calls that read the DTO. Being offline or already in an
    // event is not tested here.
    const auto& dto = OnlineState().CachedDTO;
    return IsInEligibleTeam() && dto && !dto->HasEventExpired() && !OnlineState().HasSeenTheEndOf(*dto) &&
           !IsHeldForTheServicesCopy();
}

bool OnlineFeatureModel::IsHeldForTheServicesCopy() const {
    return MetaFeatureServices::AwaitsTheServicesCopy(OnlineState().ServerStateKey());
}

bool OnlineFeatureModel::IsOnboarded() const {
    return MetaFeatureModel::IsOnboarded() && !OnlineState().CurrentEventId.empty();
}

bool OnlineFeatureModel::ShouldShowFinishedScreen() const {
    OnlineFeatureState& state = OnlineState();
    // The id is tested first because CurrentEventData gives null without one. With an id it may
    // add a missing record to the state, so this const query can change the state.
    return !state.CurrentEventId.empty() &&
           state.CurrentEventData()->EventStatus == OnlineEventStatus::FinalRewardsGranted;
}

MetaFeatureStatus OnlineFeatureModel::GetCurrentFeatureStatus(std::string& reason) const {
    std::string original;
    const MetaFeatureStatus status = MetaFeatureModel::GetCurrentFeatureStatus(original);
    const OnlineFeatureState& state = OnlineState();
    const std::string feature = EnumName(Config->FeatureId);
    // Each reason names the status that the base model gave, and the base model's own reason.
    const auto because = [&](std::string_view why) {
        reason = fmt::format("{} {} - {} - {}", feature, why, EnumName(status), original);
    };
    reason = original;
    // Tested before the base status is looked at, so a 404 or 410 hides even a locked feature. A
    // player who has joined an event keeps it despite such an answer.
    if (state.CurrentEventId.empty() && (state.CachedResponseCode == Gone || state.CachedResponseCode == NotFound)) {
        because("event gone, original status");
        return Hidden;
    }
    // Comes ahead of the early return below: a joined event past its end gives Finished even where
    // the base model says Hidden or Locked.
    if (IsOnlineEventFinished()) {
        because("event finalization, original status");
        return Finished;
    }
    if (status == Hidden || status == Locked || status == Finished || status == OngoingExpired) return status;
    // Must precede the team and cache tests, so that without a needed connection the base status
    // stands, rather than a verdict drawn from a small team count or a missing event.
    if (IsOfflineWhenOnlineRequired()) {
        because("offline when online required, returning original status");
        return status;
    }
    if (!IsInEligibleTeam()) {
        because("player is not in an eligible team, original status");
        return WaitingToOnboard;
    }
    if (!state.CachedDTO) {
        because("event not fetched, original status");
        return Hidden;
    }
    if (state.CurrentEventId.empty() && state.HasSeenTheEndOf(*state.CachedDTO)) {
        because("event already ended for the player, original status");
        return Hidden;
    }
    if (state.CurrentEventId.empty()) {
        because("event not started yet, original status");
        return WaitingToOnboard;
    }
    return status;
}

void OnlineFeatureModel::RefreshTimerLogic() {
    // A finished event takes no base timer logic. The refresh is raised only on the step from
    // Ongoing, so repeated calls that find Finished before and after raise nothing.
    if (TimerStatus != Finished) return MetaFeatureModel::RefreshTimerLogic();
    Log::Info("{} timer not set as feature status is finished.", EnumName(Config->FeatureId));
    // The controller hears of the end at once.
    if (PreviousTimerStatus == Ongoing) InvokeOnTimerRefresh();
}

void OnlineFeatureModel::OnResetState(bool fullReset) {
    OnlineFeatureState& state = OnlineState();
    state.CachedDTO.reset();
    // A partial reset drops just the fetched event and keeps the joined one with its progress.
    // Neither kind touches LastEndedEventExpiresAt here.
    if (!fullReset) return;
    state.EventsData.clear();
    state.CurrentEventId.clear();
    state.CachedRejectedEventId.clear();
    state.CachedResponseCode.reset();
}

} // namespace pitfold
