/*
 * Decides what a tap on the badge of an online event leads to: a screen, onboarding, or a message
 * that says why not. The checks run from the connection through the team to the event, and the
 * team's size is refreshed before it is judged. The model answers the questions about team and
 * event, while the logic service fetches the event that the model's state then holds.
 */
#include "game/meta/template/online/OnlineFeatureBadgeViewModel.h"

#include "game/meta/template/online/OnlineFeatureLogicService.h"
#include "game/ui/screens/CommonPrompts.h"

namespace pitfold {

OnlineFeatureBadgeViewModel::OnlineFeatureBadgeViewModel(std::shared_ptr<OnlineFeatureModel> model,
                                                         std::shared_ptr<OnlineFeatureLogicService> logicService)
    : MetaFeatureBadgeViewModel(model), OnlineModel(std::move(model)), LogicService(std::move(logicService)) {}

bool OnlineFeatureBadgeViewModel::GetShouldHighlightBadge() const {
    const bool highlight = MetaFeatureBadgeViewModel::GetShouldHighlightBadge();
    // Eligibility narrows the highlight only while the feature waits for the player; in the other
    // statuses the base's answer stands.
    if (FeatureStatus != MetaFeatureStatus::WaitingToOnboard) return highlight;
    return highlight && OnlineModel->IsInEligibleTeam();
}

bool OnlineFeatureBadgeViewModel::GetCanStart() const {
    return OnlineModel->IsInEligibleTeam();
}

bool OnlineFeatureBadgeViewModel::ShouldViewFinishedBadgeWithoutRewards() const {
    return OnlineModel->IsOnlineEventFinished();
}

Task<bool> OnlineFeatureBadgeViewModel::CanOpenMainScreenAsync() {
    co_await LogicService->RefreshOnlineDataAsync(false);
    // The refresh may have replaced the event, so the badge's own data is taken again before going
    // on.
    CacheData();
    // The answer hangs on there being an event, not on this fetch: offline, the refresh leaves a
    // cached event alone and the screen can still open.
    if (OnlineModel->OnlineState().CachedDTO) co_return true;
    CommonPrompts::ShowGenericEventNoInternetMessageAsync();
    co_return false;
}

Task<> OnlineFeatureBadgeViewModel::OnOngoingBadgeClickAsync() {
    if (co_await HandleOfflineWhenOnlineRequiredAsync()) co_return;
    if (!OnlineModel->IsInTeam()) {
        CommonPrompts::SendPlayerToTeamPageWithPopup();
        co_return;
    }
    // Teammates may have come or gone since the last look, so the size is brought up to date
    // before it is compared with the minimum.
    co_await OnlineModel->RefreshTeamSizeAsync();
    if (!OnlineModel->IsInEligibleTeam()) {
        CommonPrompts::ShowInsufficientTeamSizeMessage(OnlineModel->OnlineConfig().MinTeamMembers);
        co_return;
    }
    if (co_await CanOpenMainScreenAsync())
        co_await MetaFeatureOpenScreenCommand::Run(OpenMainCommand, false);
    else
        CommonPrompts::ShowGenericEventNoInternetMessageAsync();
}

Task<> OnlineFeatureBadgeViewModel::OnFinishedBadgeClickAsync() {
    co_await OnOngoingBadgeClickAsync();
}

Task<> OnlineFeatureBadgeViewModel::OnWaitingToOnboardBadgeClickAsync() {
    if (co_await HandleOfflineWhenOnlineRequiredAsync()) co_return;
    co_await OnlineModel->RefreshTeamSizeAsync();
    // Onboarding is tried first; the checks below only look for the reason to tell the player when
    // it isn't possible.
    if (OnlineModel->CanOnboard()) {
        if (OnboardingTask) co_await OnboardingTask();
        co_return;
    }
    if (!OnlineModel->IsInTeam()) {
        CommonPrompts::SendPlayerToTeamPageWithPopup();
        co_return;
    }
    if (!OnlineModel->IsInEligibleTeam()) {
        CommonPrompts::ShowInsufficientTeamSizeMessage(OnlineModel->OnlineConfig().MinTeamMembers);
        co_return;
    }
    // With an event that has expired there is nothing to say.
    if (!OnlineModel->OnlineState().CachedDTO) {
        Log::Info("{}: cannot onboard because DTO is null", EnumName(OnlineModel->Config->FeatureId));
        CommonPrompts::ShowGenericEventNoInternetMessageAsync();
    }
}

} // namespace pitfold
