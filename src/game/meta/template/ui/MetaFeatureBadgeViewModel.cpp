/*
 * Copies what the badge shows out of the model and routes a tap by the copied status. CacheData is
 * the one refresh: the model's saves and timer call it, as do home visits and the finished flow,
 * and it ends by raising OnDataCached. RegisterCommands hands over the onboarding step and the
 * screen commands, and a tap whose step or command is missing opens nothing. Taps and highlights
 * work from the last copy, so a step that may change the model has to refresh before later steps
 * read the fields.
 */
#include "game/meta/template/ui/MetaFeatureBadgeViewModel.h"

#include "core/Log.h"
#include "game/config/IGameManager.h"
#include "game/meta/template/MetaFeatureModel.h"
#include "game/meta/template/MetaFeatureServices.h"
#include "game/ui/screens/CommonPrompts.h"

namespace pitfold {

using enum MetaFeatureStatus;

MetaFeatureBadgeViewModel::MetaFeatureBadgeViewModel(std::shared_ptr<MetaFeatureModel> model)
    : Model(std::move(model)) {
    // Both subscriptions belong to this span and hold a bare pointer to the view model, so Dispose
    // has to end the span before the view model goes.
    const Owner listening = _listening.Begin();
    Model->State->OnStateSave.Subscribe(listening, this, &MetaFeatureBadgeViewModel::CacheData);
    Model->OnTimerRefresh.Subscribe(listening, this, &MetaFeatureBadgeViewModel::CacheData);
}

void MetaFeatureBadgeViewModel::Dispose() {
    _listening.End();
}

void MetaFeatureBadgeViewModel::RegisterCommands(std::function<Task<>()> onboarding,
                                                 const MetaFeatureOpenScreenCommands& commands) {
    OnboardingTask = std::move(onboarding);
    OpenMainCommand = FindCommand(commands, MetaFeatureScreenKind::Main);
    OpenCooldownCommand = FindCommand(commands, MetaFeatureScreenKind::Cooldown);
    OpenFinishedCommand = FindCommand(commands, MetaFeatureScreenKind::Finished);
    OpenRewardCommand = FindCommand(commands, MetaFeatureScreenKind::Reward);
}

std::shared_ptr<Timer> MetaFeatureBadgeViewModel::Timer() const {
    return Model->Timer;
}

bool MetaFeatureBadgeViewModel::ShownFinishedBadge() const {
    return Model->State->ShownFinishedBadge;
}

bool MetaFeatureBadgeViewModel::ShouldViewFinishedBadgeWithoutRewards() const {
    return !ShownFinishedBadge();
}

void MetaFeatureBadgeViewModel::CacheData() {
    const MetaFeatureConfig& config = *Model->Config;
    AnimationTagName = std::string(EnumName(config.FeatureId));
    PendingRewardsAmount = Model->DisplayPendingRewardsAmount();
    // The model is handed this view model while it is only partly refreshed: the tag and pending
    // amount are new, while the fields set below still hold their earlier values.
    NormalizedProgress = Model->GetNormalizedProgress(*this);
    BadgePosition = config.BadgePosition;
    MinLevel = config.MinLevel;
    ShouldAutoClaimRewards = config.AutoClaim;
    CollectedSpecialItems = Model->GetCollectedSpecialItems();
    std::string reason;
    FeatureStatus = Model->GetCurrentFeatureStatus(reason);
    // Has to follow the pending amount and the status, since the highlight is worked out from
    // those two fields and not from the model's current status.
    ShouldHighlight = GetShouldHighlightBadge();
    CanStart = GetCanStart();
    Log::Info("META FEATURE TEMPLATE: {} badge refresh. Status: {}, Reason: {}", AnimationTagName,
              EnumName(FeatureStatus), reason);
    // Raised last, so that listeners find every field already refreshed.
    OnDataCached.Raise();
}

void MetaFeatureBadgeViewModel::CacheLastSeenValues() {
    Model->CacheLastSeenValues(*this);
}

bool MetaFeatureBadgeViewModel::GetShouldHighlightBadge() const {
    switch (FeatureStatus) {
    // One pending reward keeps a finished badge highlighted even after it was seen. With none
    // pending, the highlight goes once ShownFinishedBadge is set.
    case Finished: return PendingRewardsAmount >= 1 || !ShownFinishedBadge();
    case Ongoing: return !Model->HasOpenedOnboardingPopup() && !Model->HasOpenedMainScreen();
    case WaitingToOnboard: return !Model->HasOpenedOnboardingPopup();
    default: return false;
    }
}

Task<> MetaFeatureBadgeViewModel::ProcessHomeAnimationsAsync() {
    // Refreshed first, so the animations start from current values.
    CacheData();
    // A copy: an animation may register another.
    const std::vector<std::function<Task<>()>> animations = ProcessHomeAnimationsTasks;
    for (const std::function<Task<>()>& animation : animations)
        if (animation) co_await animation();
}

Task<> MetaFeatureBadgeViewModel::OnBadgeClickAsync() {
    try {
        // Exceptions from any of the tap's steps, the unknown status below included, end up in
        // this handler.
        co_await RunBadgeClick();
    } catch (...) {
        Log::Exception(std::current_exception(), "a tap on a feature's badge");
    }
}

Task<> MetaFeatureBadgeViewModel::RunBadgeClick() {
    IGameManager* const game = MetaFeatureServices::Game();
    // A tap during the home animations loop is dropped, not kept for later.
    if (game && game->IsInHomeAnimationsLoop()) co_return;
    // This is the status of the last refresh, the one the badge shows, and the model may have
    // moved on since.
    switch (FeatureStatus) {
    case Hidden: co_await OnHiddenBadgeClickAsync(); break;
    case Locked: co_await OnLockedBadgeClickAsync(); break;
    case WaitingToOnboard: co_await OnWaitingToOnboardBadgeClickAsync(); break;
    case Ongoing: co_await OnOngoingBadgeClickAsync(); break;
    case Cooldown: co_await OnCooldownBadgeClickAsync(); break;
    case Finished:
    case OngoingExpired: co_await OnFinishedBadgeClickAsync(); break;
    case CooldownFinished: co_await OnCooldownFinishedBadgeClickAsync(); break;
    default: throw std::out_of_range(fmt::format("No badge tap for the status {}", int(FeatureStatus)));
    }
}

Task<> MetaFeatureBadgeViewModel::OnCooldownBadgeClickAsync() {
    co_await MetaFeatureOpenScreenCommand::Run(OpenCooldownCommand, false);
}

Task<> MetaFeatureBadgeViewModel::OnOngoingBadgeClickAsync() {
    if (co_await HandleOfflineWhenOnlineRequiredAsync()) co_return;
    co_await MetaFeatureOpenScreenCommand::Run(OpenMainCommand, false);
}

Task<> MetaFeatureBadgeViewModel::OnWaitingToOnboardBadgeClickAsync() {
    if (co_await HandleOfflineWhenOnlineRequiredAsync()) co_return;
    // The model is asked again at the tap, because a badge can be waiting while joining is not
    // possible, for instance when the team is too small for an online event.
    if (Model->CanOnboard() && OnboardingTask) co_await OnboardingTask();
}

Task<> MetaFeatureBadgeViewModel::OnFinishedBadgeClickAsync() {
    try {
        // Failures stop here so that the steps below still run and the badge is marked as seen.
        co_await RunFinishedFlow();
    } catch (...) {
        Log::Exception(std::current_exception(), "the end of a feature, from its badge");
    }
    // Seen, whatever happened on the way.
    Model->State->ShownFinishedBadge = true;
    Model->State->SetAsDirty();
    Model->State->TrySave();
    // Refreshes after the flag is set, so the highlight reflects it whether or not the save went
    // through.
    CacheData();
}

Task<> MetaFeatureBadgeViewModel::RunFinishedFlow() {
    if (co_await HandleOfflineWhenOnlineRequiredAsync()) co_return;
    // The finished screen is preferred and the main screen stands in for it. Only the main screen
    // is waited on until it closes; the finished one just has to be up.
    if (OpenFinishedCommand) {
        co_await MetaFeatureOpenScreenCommand::Run(OpenFinishedCommand, false);
        CacheData();
    } else if (OpenMainCommand) {
        co_await MetaFeatureOpenScreenCommand::Run(OpenMainCommand, true);
        CacheData();
    }
    // Reads the amount refreshed above: if 2 rewards were pending and the screen claimed both, it
    // is now 0 and no reward screen opens.
    if (PendingRewardsAmount >= 1 && OpenRewardCommand)
        co_await MetaFeatureOpenScreenCommand::Run(OpenRewardCommand, false);
}

Task<bool> MetaFeatureBadgeViewModel::HandleOfflineWhenOnlineRequiredAsync() {
    const bool endFlow = FeatureStatus == Finished || FeatureStatus == OngoingExpired;
    // An end flow can need a connection even when the feature otherwise does not, so the second
    // test applies only to the two ending statuses.
    const bool offline = Model->IsOfflineWhenOnlineRequired() ||
                         (endFlow && Model->RequiresOnlineConnectionForEndFlow() && !MetaFeatureServices::IsOnline());
    // The message is not awaited, so the tap ends without waiting for the player to close it.
    if (offline) CommonPrompts::ShowGenericEventNoInternetMessageAsync();
    co_return offline;
}

} // namespace pitfold
