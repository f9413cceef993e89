#pragma once

#include "game/meta/strikerush/StrikeRushSavedModels.h"
#include "game/meta/strikerush/StrikeRushTimer.h"

namespace pitfold {

class StrikeRushState;

/// What the home badge shows: whether it shows at all, its dot, and the changes of play that it has still to play,
/// one of each kind, in a fixed order, when the home screen asks.
class StrikeRushBadgeViewModel final : public Object {
public:
    StrikeRushBadgeViewModel(std::shared_ptr<StrikeRushModel> model, std::shared_ptr<StrikeRushState> state,
                             std::shared_ptr<StrikeRushBadgeViewModelSavedModel> savedModel,
                             std::shared_ptr<pitfold::Timer> timer);

    bool MeetsFeatureRequirements() const;
    bool ShouldShow() const;
    const std::shared_ptr<pitfold::Timer>& GetTimer() const { return _timer; }
    bool IsEventFinished() const { return _model->IsFinished(); }
    bool CanEnroll() const { return _model->CanEnroll(); }
    bool IsPlayerEnrolled() const { return _model->IsEnrolled; }
    bool IsTimeOut() const;
    bool HasSeenScreenAfterEventFinished() const { return _model->HasSeenScreenAfterEventFinished; }
    int UnclaimedSoloMilestoneRewardsCount() const;
    bool HasUnclaimedLeaderboardRewards() const;
    bool HasUnclaimedRewards() const;
    /// Only for a player who can still join and has not.
    bool ShouldShowNotificationInternal() const;
    bool ShouldShowNotification() const { return ShouldShowNotificationInternal(); }
    const StrikeRushBadgeViewModelSavedModel& SavedModel() const { return *_savedModel; }
    const std::shared_ptr<StrikeRushBadgeViewModelSavedModel>& SavedModelPointer() const { return _savedModel; }
    int LastViewedMultiplier() const { return _savedModel->LastViewedMultiplier; }
    int LastViewedRank() const { return _savedModel->LastViewedRank; }
    int LastViewedUnclaimedRewardsCount() const { return _savedModel->LastViewedUnclaimedRewardsCount; }
    bool LastViewedHasVisibleLeaderboardRewards() const { return _savedModel->LastViewedHasVisibleLeaderboardRewards; }
    bool LastViewedHasUnclaimedLeaderboardRewards() const {
        return _savedModel->LastViewedHasUnclaimedLeaderboardRewards;
    }
    const StrikeRushOutcomeList& PendingOutcomes() const { return _savedModel->PendingOutcomes; }

    bool ShouldShowIconBasedOnEventRequirements() const;
    int GetMultiplierValue(int multiplierIndex) const { return _model->GetMultiplierValue(multiplierIndex); }
    void SetSavedViewModel(std::shared_ptr<StrikeRushBadgeViewModelSavedModel> savedModel);
    void RefreshVisualState();
    void OnEnrollmentCompleted() { RefreshVisualState(); }
    void OnTimeOut();
    void Hide();
    void NotifyRewardsCollected();
    /// `saved` true keeps it from asking to be stored.
    void SaveViewModelState(bool saved);
    void AddOutcomes(const StrikeRushOutcomeList& outcomes);
    /// A second call while one plays returns at once.
    Task<> ProcessPendingOutcomes();

    Event<> OnStateChanged;
    AnimationRequest<int> OnPointsAnimationRequested;
    AnimationRequest<std::vector<RewardSettings>, StrikeRushSoloMilestones> OnMilestoneRewardAnimationRequested;
    AnimationRequest<int> OnMultiplierAnimationRequested;
    AnimationRequest<int, int> OnLeaderboardRankChangedAnimationRequested;
    Event<std::shared_ptr<StrikeRushBadgeViewModelSavedModel>> OnSaveLastState;

private:
    Task<> PlayBatch(StrikeRushOutcomeList batch);
    Task<> PlayRankChange(StrikeRushOutcomes outcome);

    bool _isProcessing = false;
    std::shared_ptr<StrikeRushModel> _model;
    std::shared_ptr<StrikeRushState> _state;
    std::shared_ptr<StrikeRushBadgeViewModelSavedModel> _savedModel;
    std::shared_ptr<pitfold::Timer> _timer;
    bool _lastKnownNotificationState = false;
};

} // namespace pitfold
