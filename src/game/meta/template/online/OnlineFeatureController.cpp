/*
 * Drives an online feature through home visits, timer ticks, connection changes and changes of
 * team. Most of these end in the home refresh, which puts away a finished event, updates the
 * team's size, fetches the event and then lets the base controller do its part. A change of team
 * runs the same refresh in its forced form, under a flag that holds off a second change and the
 * timer meanwhile. Model and logic service are cast to their online types, so a feature built on
 * this controller has to create those types.
 */
#include "game/meta/template/online/OnlineFeatureController.h"

#include "game/backend/hosted/records/GroupDBEntry.h"
#include "game/meta/template/MetaFeatureAssetProvider.h"
#include "game/meta/template/online/OnlineFeatureBadgeViewModel.h"
#include "game/meta/template/online/OnlineFeatureLogicService.h"
#include "game/meta/template/ui/MetaFeatureScreenViewModels.h"
#include "game/ui/screens/CommonPrompts.h"

namespace pitfold {

std::shared_ptr<MetaFeatureConfig> OnlineFeatureController::CreateConfig() {
    auto config = std::make_shared<OnlineFeatureConfig>();
    config->Init(GetFeatureId());
    return config;
}

std::shared_ptr<IMetaFeatureBadgeViewModel> OnlineFeatureController::CreateBadgeViewModel() {
    const auto logic = std::dynamic_pointer_cast<OnlineFeatureLogicService>(LogicService());
    // A feature that shows only as locked has no logic service, and its badge does nothing.
    if (!logic || !AssetProvider() || !AssetProvider()->BadgeReference)
        return MetaFeatureController::CreateBadgeViewModel();
    return std::make_shared<OnlineFeatureBadgeViewModel>(std::static_pointer_cast<OnlineFeatureModel>(Model()), logic);
}

// The cast is unchecked: it relies on the feature's model being an OnlineFeatureModel.
OnlineFeatureModel& OnlineFeatureController::OnlineModel() const {
    return static_cast<OnlineFeatureModel&>(*Require(Model(), "the model"));
}

OnlineFeatureLogicService& OnlineFeatureController::OnlineLogicService() const {
    return static_cast<OnlineFeatureLogicService&>(*Require(LogicService(), "the logic service"));
}

// The order matters: the old event is dropped before the fetch, so the query no longer names it,
// and the base refresh comes last, so it works on the new data.
Task<> OnlineFeatureController::OnHomeScreenRefreshAsync(bool forced) {
    const std::string name = EnumName(GetFeatureId());
    try {
        Log::Info("{}: Processing Home Animations", name);
        OnlineFeatureState& state = OnlineModel().OnlineState();
        // A forced refresh, such as the one after a change of team, leaves a claimed event in
        // place; a normal home visit clears it.
        if (!forced && !state.CurrentEventId.empty() &&
            state.CurrentEventData()->EventStatus == OnlineEventStatus::FinalRewardsClaimed) {
            // The event is over and seen through: the player can join the next one.
            Log::Info("{}: Clearing event data due to event finalization", name);
            state.DropCurrentEvent();
            // Without this the onboarding of the old event would still be on record when the next
            // one arrives.
            state.LastOnboardingTime = {};
            state.SetAsDirty();
        }
        co_await OnlineModel().RefreshTeamSizeAsync();
        co_await OnlineLogicService().RefreshOnlineDataAsync(true);
        co_await MetaFeatureController::OnHomeScreenRefreshAsync(forced);
    } catch (const std::exception& error) {
        // An exception ends the refresh here and goes no further, so the steps after the failed
        // one are left out until the next refresh.
        Log::Exception(error, name + ": home refresh");
    }
}

void OnlineFeatureController::OnTimerRefresh() {
    MetaFeatureController::OnTimerRefresh();
    // No refresh is forced in the middle of a level, nor while a change of team is running its
    // own.
    if (_isProcessingTeamDataChange || OnlineModel().IsInLevel()) return;
    // When the time runs out while the player is at home, the refresh is asked for at once instead
    // of waiting for the next visit.
    if (OnlineModel().GetCurrentFeatureStatus() == MetaFeatureStatus::Finished) ForceOnHomeScreenRefresh();
}

// Both arguments are ignored: losing the connection brings a refresh just as regaining it does.
void OnlineFeatureController::OnConnectivityChanged(bool, const std::string&) {
    ForceOnHomeScreenRefresh();
}

Task<> OnlineFeatureController::OnOnboardingStartAsync() {
    if (OnlineModel().CanOnboard()) {
        co_await MetaFeatureController::OnOnboardingStartAsync();
        co_return;
    }
    if (!OnlineModel().IsInTeam()) {
        CommonPrompts::SendPlayerToTeamPageWithPopup();
        co_return;
    }
    co_await OnlineModel().RefreshTeamSizeAsync();
    // Asked a second time because the refreshed team size may have made the player eligible. If
    // not, the checks below pick the message.
    if (OnlineModel().CanOnboard()) {
        co_await MetaFeatureController::OnOnboardingStartAsync();
        co_return;
    }
    if (!OnlineModel().IsInEligibleTeam())
        CommonPrompts::ShowInsufficientTeamSizeMessage(OnlineModel().OnlineConfig().MinTeamMembers);
    else if (!OnlineModel().OnlineState().CachedDTO)
        CommonPrompts::ShowGenericEventNoInternetMessageAsync();
}

Task<> OnlineFeatureController::OnPlayerSetTeamData(SetTeamDataMode mode) {
    // A change that comes while another is running is dropped, not queued.
    if (_isProcessingTeamDataChange) {
        Log::Warning("{}: OnPlayerSetTeamData already in progress, skipping to prevent recursion",
                     EnumName(GetFeatureId()));
        return Task<>::Completed();
    }
    return ChangeTeam(mode);
}

Task<> OnlineFeatureController::ChangeTeam(SetTeamDataMode mode) {
    _isProcessingTeamDataChange = true;
    try {
        OnlineFeatureState& state = OnlineModel().OnlineState();
        if (mode == SetTeamDataMode::LeaveTeam) {
            // An existing main screen is told before the state is cleared.
            if (const auto main = std::dynamic_pointer_cast<MetaFeatureMainScreenViewModel>(
                    ScreenViewModel(MetaFeatureScreenKind::Main)))
                main->OnPlayerLeftTeam();
            state.Clear();
        }
        // The refresh comes before the join below, so the event looked at there is the one fetched
        // for the new team.
        co_await OnHomeScreenRefreshAsync(true);
        // The player joins the team's running event without onboarding, but for a state that waits for the
        // services' copy of its lost file, which may hold that event already, and what was paid in it.
        if (mode == SetTeamDataMode::JoinTeam && state.CachedDTO && !state.CachedDTO->EventId.empty() &&
            !state.HasSeenTheEndOf(*state.CachedDTO) && !OnlineModel().IsHeldForTheServicesCopy())
            state.CurrentEventId = state.CachedDTO->EventId;
    } catch (const std::exception& error) {
        Log::Exception(error, EnumName(GetFeatureId()) + ": team change");
    }
    // Reached after a caught exception as well; left set, the flag would turn away every later
    // change of team.
    _isProcessingTeamDataChange = false;
}

} // namespace pitfold
