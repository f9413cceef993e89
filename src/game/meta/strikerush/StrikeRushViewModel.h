#pragma once

#include "game/backend/hosted/social/SocialEventData.h"
#include "game/meta/shared/leaderboard/ILeaderboardViewModel.h"
#include "game/meta/strikerush/StrikeRushSavedModels.h"
#include "game/meta/strikerush/StrikeRushTimer.h"

namespace pitfold {

class UIScreenBase;

/// What the main screen and its rules popup see of the event. It keeps the changes that play made while the screen
/// was shut, replays them as one animation of each kind when the screen is ready, and remembers what was shown.
class StrikeRushViewModel final : public Object,
                                  public IProgressionBarViewModel,
                                  public ILeaderboardViewModel,
                                  public std::enable_shared_from_this<StrikeRushViewModel> {
public:
    StrikeRushViewModel(std::shared_ptr<StrikeRushModel> model, std::shared_ptr<Timer> timer,
                        std::shared_ptr<StrikeRushViewModelSavedModel> savedModel, SocialEventPlayers participants,
                        int currentRank, std::string myParticipantId, bool shouldShowFtue);

    const std::shared_ptr<StrikeRushModel>& Model() const { return _model; }
    const std::shared_ptr<pitfold::Timer>& GetTimer() const { return _timer; }
    const std::shared_ptr<StrikeRushViewModelSavedModel>& SavedModel() const { return _savedModel; }
    const std::vector<int>& MultiplierValues() const { return _model->MultiplierValues; }
    const StrikeRushSoloMilestones& SoloMilestones() const { return _model->SoloMilestones; }
    std::vector<ProgressionBarMilestone> AllMilestones() const;
    int CurrentRank() const { return _currentRank; }
    bool HasSeenFirstPositionTooltip() const { return _model->HasSeenFirstPositionTooltip; }
    /// Over, and nothing of the rank of now left to claim.
    bool HasClaimedEndOfEventRewards() const;
    const StrikeRushOutcomeList& PendingOutcomes() const { return _savedModel->PendingOutcomes; }

    // The progression bar's questions.
    int LastViewedProgress() const override { return _savedModel->LastViewedSoloProgressionPoints; }
    int CurrentProgress() const override;
    ProgressionBarMilestone LastViewedMilestone() const override;
    bool HasCompletedAndViewedAllMilestones() const override;
    int CurrentMilestoneIndex() const override { return _model->GetCurrentMilestoneIndex(); }
    bool IsActive(const IProgressionBarMilestone& milestone) const override;
    bool IsInactive(const IProgressionBarMilestone& milestone) const override;
    bool IsClaimed(const IProgressionBarMilestone& milestone) const override;
    bool IsCompleted(const IProgressionBarMilestone& milestone) const override;

    // The leaderboard's questions.
    const std::vector<LeaderboardRankConfig>& LeaderboardRewards() const override {
        return _model->LeaderboardConfig.Config;
    }
    LeaderboardParticipants CurrentEntryParticipants() const override;
    std::string MyParticipantId() const override { return _myParticipantId; }
    std::shared_ptr<ILeaderboardParticipant> PlayerMetaEventParticipant() const override;
    int LastKnownLeaderboardPlayerRank() const override { return _savedModel->LastKnownLeaderboardPlayerRank; }
    bool IsEventFinished() const override { return _model->IsFinished(); }

    void UpdateLeaderboard(SocialEventPlayers participants, int rank);
    void AddOutcomes(const StrikeRushOutcomeList& outcomes);
    /// Plays what is pending, one request of each kind in a fixed order, and then forgets it.
    Task<> ProcessPendingOutcomes();
    /// Remembers the values of now as seen, and asks to be saved when they differ.
    void SaveViewModelState();
    bool HasMilestonePendingOutcome() const;
    /// Reward entries of the checkpoints that are done.
    int GetAlreadyClaimedRewards() const;
    Task<Ref<UIScreenBase>> OpenStrikeRushScreen();
    Task<Ref<UIScreenBase>> OpenStrikeRushInfo(Action onClose);

    bool CanUserInteract = true;
    bool ShouldShowFtue = false;

    AnimationRequest<> OnEventFinishedAnimationRequested;
    AnimationRequest<int> OnPointsAnimationRequested;
    AnimationRequest<int, StrikeRushSoloMilestones> OnMilestonesAnimationRequested;
    AnimationRequest<int> OnMultiplierAnimationRequested;
    AnimationRequest<int> OnLeaderboardRankChangedAnimationRequested;
    Event<> OnFinishAnimations;
    Event<> OnSaveLastState;

private:
    const StrikeRushSoloMilestone* Find(const IProgressionBarMilestone& milestone) const;

    std::shared_ptr<StrikeRushModel> _model;
    std::shared_ptr<pitfold::Timer> _timer;
    std::shared_ptr<StrikeRushViewModelSavedModel> _savedModel;
    SocialEventPlayers _participants;
    int _currentRank = -1;
    std::string _myParticipantId;
};

} // namespace pitfold
