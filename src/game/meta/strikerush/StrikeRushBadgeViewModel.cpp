#include "game/meta/strikerush/StrikeRushBadgeViewModel.h"

#include <ranges>

#include "game/config/Rewards.h"
#include "game/meta/strikerush/StrikeRushLogger.h"
#include "game/meta/strikerush/StrikeRushProxy.h"
#include "game/meta/strikerush/StrikeRushServices.h"
#include "game/meta/strikerush/StrikeRushState.h"
#include "game/util/ITime.h"

namespace pitfold {

using enum StrikeRushOutcomeType;

StrikeRushBadgeViewModel::StrikeRushBadgeViewModel(std::shared_ptr<StrikeRushModel> model,
                                                   std::shared_ptr<StrikeRushState> state,
                                                   std::shared_ptr<StrikeRushBadgeViewModelSavedModel> savedModel,
                                                   std::shared_ptr<pitfold::Timer> timer)
    : _model(std::move(model)),
      _state(std::move(state)),
      _savedModel(savedModel ? std::move(savedModel) : std::make_shared<StrikeRushBadgeViewModelSavedModel>()),
      _timer(std::move(timer)) {
    if (_timer) _timer->OnTimerFinished.Subscribe(this, [this] { OnStateChanged.Raise(); });
    _lastKnownNotificationState = ShouldShowNotificationInternal();
}

bool StrikeRushBadgeViewModel::MeetsFeatureRequirements() const {
    return StrikeRushProxy::IsFeatureEnabled() &&
           StrikeRushProxy::PlayerLevelNumber() >= StrikeRushProxy::FeatureMinLevel();
}

bool StrikeRushBadgeViewModel::ShouldShow() const {
    return MeetsFeatureRequirements() && ShouldShowIconBasedOnEventRequirements();
}

bool StrikeRushBadgeViewModel::IsTimeOut() const {
    return _timer && _timer->IsTimeOut();
}

int StrikeRushBadgeViewModel::UnclaimedSoloMilestoneRewardsCount() const {
    return int(_model->GetUnclaimedSoloMilestonesRewards().size());
}

bool StrikeRushBadgeViewModel::HasUnclaimedLeaderboardRewards() const {
    return _model->HasUnclaimedLeaderboardRewards(_savedModel->LastViewedRank);
}

bool StrikeRushBadgeViewModel::HasUnclaimedRewards() const {
    return UnclaimedSoloMilestoneRewardsCount() >= 1 || HasUnclaimedLeaderboardRewards();
}

bool StrikeRushBadgeViewModel::ShouldShowNotificationInternal() const {
    return CanEnroll() && !IsPlayerEnrolled() && !IsTimeOut();
}

bool StrikeRushBadgeViewModel::ShouldShowIconBasedOnEventRequirements() const {
    if (CanEnroll()) return true;
    if (!IsEventFinished() && !_model->HasSeenOnboardingWhenCantEnroll) return true;
    if (IsPlayerEnrolled() && IsEventFinished())
        return HasUnclaimedRewards() || !_model->HasSeenScreenAfterEventFinished;
    return false;
}

void StrikeRushBadgeViewModel::SetSavedViewModel(std::shared_ptr<StrikeRushBadgeViewModelSavedModel> savedModel) {
    if (savedModel) _savedModel = std::move(savedModel);
}

void StrikeRushBadgeViewModel::RefreshVisualState() {
    const bool dot = ShouldShowNotificationInternal();
    if (dot != _lastKnownNotificationState) OnStateChanged.Raise();
    _lastKnownNotificationState = dot;
}

void StrikeRushBadgeViewModel::OnTimeOut() {
    _state->EventEndTime = Require(StrikeRushServices::Clock(), "the clock")->UtcNow();
    StrikeRushState::SaveAndSyncWithBackend();
    RefreshVisualState();
}

void StrikeRushBadgeViewModel::Hide() {
    StrikeRushLogger::Log("Badge Hide triggered.");
    OnStateChanged.Raise();
}

void StrikeRushBadgeViewModel::NotifyRewardsCollected() {
    SaveViewModelState(false);
    OnStateChanged.Raise();
}

void StrikeRushBadgeViewModel::SaveViewModelState(bool saved) {
    _savedModel->LastViewedMultiplier = _model->MultiplierIndex;
    _savedModel->LastViewedUnclaimedRewardsCount = UnclaimedSoloMilestoneRewardsCount();
    _savedModel->LastViewedHasUnclaimedLeaderboardRewards = HasUnclaimedLeaderboardRewards();
    if (!saved) OnSaveLastState.Raise(_savedModel);
}

void StrikeRushBadgeViewModel::AddOutcomes(const StrikeRushOutcomeList& outcomes) {
    StrikeRushLogger::Log(fmt::format("Badge AddOutcomes triggered. Outcomes: {}", outcomes.size()));
    MergeOutcomes(_savedModel->PendingOutcomes, outcomes, false);
    OnStateChanged.Raise();
}

Task<> StrikeRushBadgeViewModel::ProcessPendingOutcomes() {
    if (_isProcessing || _savedModel->PendingOutcomes.empty()) co_return;
    _isProcessing = true;
    StrikeRushLogger::Log("Badge ProcessPendingOutcomes: START");
    // A view whose animation fails must not hold every later replay back.
    try {
        while (!_savedModel->PendingOutcomes.empty()) {
            StrikeRushOutcomeList batch = std::exchange(_savedModel->PendingOutcomes, {});
            StrikeRushLogger::Log(fmt::format("Badge Processing batch of {} outcomes", batch.size()));
            co_await PlayBatch(std::move(batch));
        }
    } catch (...) {
        _isProcessing = false;
        throw;
    }
    _isProcessing = false;
    StrikeRushLogger::Log("Badge ProcessPendingOutcomes: END");
}

Task<> StrikeRushBadgeViewModel::PlayBatch(StrikeRushOutcomeList batch) {
    int points = 0;
    for (const StrikeRushOutcomes& outcome : batch)
        if (outcome.OutcomeType == PointsAdded) points += outcome.Points;
    if (points > 0) co_await OnPointsAnimationRequested(points);

    const auto latest = [&](StrikeRushOutcomeType type) -> const StrikeRushOutcomes* {
        const auto found = std::ranges::find(batch | std::views::reverse, type, &StrikeRushOutcomes::OutcomeType);
        return found == (batch | std::views::reverse).end() ? nullptr : &*found;
    };
    if (const StrikeRushOutcomes* rank = latest(LeaderboardRankChanged)) {
        // Each rank outcome says whether its place wins something; the icon follows the last one shown.
        _savedModel->LastViewedHasVisibleLeaderboardRewards = rank->HasVisibleLeaderboardRewards;
        (void)PlayRankChange(*rank);
    }

    const StrikeRushSoloMilestones milestones = MergedMilestones(batch);
    std::vector<RewardSettings> rewards;
    for (const auto& milestone : milestones)
        if (milestone->IsCompleted())
            rewards.insert(rewards.end(), milestone->Rewards().begin(), milestone->Rewards().end());
    if (!rewards.empty()) co_await OnMilestoneRewardAnimationRequested(rewards, milestones);

    if (const StrikeRushOutcomes* multiplier = latest(MultiplierChanged))
        co_await OnMultiplierAnimationRequested(multiplier->Multiplier);
    SaveViewModelState(true);
    OnStateChanged.Raise();
}

Task<> StrikeRushBadgeViewModel::PlayRankChange(StrikeRushOutcomes outcome) {
    if (!OnLeaderboardRankChangedAnimationRequested.HasListener()) co_return;
    const int oldRank = _savedModel->LastViewedRank;
    _savedModel->LastViewedRank = outcome.LeaderboardRank;
    co_await OnLeaderboardRankChangedAnimationRequested(oldRank, outcome.LeaderboardRank);
    RefreshVisualState();
}

} // namespace pitfold
