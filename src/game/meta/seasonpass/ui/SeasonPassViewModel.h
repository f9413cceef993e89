#pragma once

#include "core/object/Event.h"
#include "game/meta/seasonpass/ui/AsyncMulticast.h"
#include "game/meta/seasonpass/ui/SeasonPassSavedModels.h"

namespace pitfold {

class Timer;
class UIScreenBase;

/// Between the season's model and its main screen: remembers what the player last saw there, and gathers the progress
/// made since, to replay it as animations the next time the screen opens.
class SeasonPassViewModel final : public Object, public std::enable_shared_from_this<SeasonPassViewModel> {
public:
    static constexpr const char* ViewModelParameter = "SEASON_PASS_VIEW_MODEL";
    static constexpr const char* ScrolledToBottomParameter = "IsScrolledToBottom";

    SeasonPassViewModel(std::shared_ptr<SeasonPassModel> model, SeasonPassViewModelSavedModel savedModel,
                        std::shared_ptr<Timer> timer);
    SeasonPassViewModel(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<Timer> timer);

    const std::shared_ptr<SeasonPassModel>& Model() const { return _model; }
    const std::shared_ptr<Timer>& GetTimer() const { return _timer; }
    void SetTimer(std::shared_ptr<Timer> timer) { _timer = std::move(timer); }
    const SeasonPassViewModelSavedModel& SavedModel() const { return _savedModel; }
    SeasonPassViewModelSavedModel& SavedModel() { return _savedModel; }

    DateTime EndDate() const;
    int CurrentPoints() const;
    const SeasonPassModel::MilestoneList& Milestones() const;
    std::shared_ptr<SeasonPassMilestone> CurrentMilestone() const;
    const std::vector<Outcome>& PendingOutcomes() const { return _savedModel.PendingOutcomes; }
    int LastViewedPoints() const { return _savedModel.LastViewedPoints; }
    bool LastViewIsSeasonPassCompleted() const { return _savedModel.LastViewIsSeasonPassCompleted; }
    const std::map<int, SavedMilestoneState>& MilestoneStates() const { return _savedModel.MilestoneStates; }
    /// The saved one, or else the current milestone.
    std::shared_ptr<SeasonPassMilestone> LastViewedMilestone() const;
    int LastBonusBankViewedPoints() const { return _savedModel.BonusBankCurrentPoints; }
    int BonusBankPointsToFill() const;

    UIMilestoneState DetermineMilestoneState(const SeasonPassMilestone& milestone) const;
    /// Opens "Season Pass" with itself.
    Task<Ref<UIScreenBase>> OpenSeasonPassScreen(bool scrolledToBottom);
    Task<> ClaimReward(std::shared_ptr<SeasonPassMilestone> milestone, SeasonPassPathType pathType);
    /// Merges one evaluation's outcomes into the pending ones, one of each kind.
    void AddOutcomes(const std::vector<Outcome>& outcomes);
    /// Replays the pending outcomes through the screen's handlers, then forgets them.
    Task<> ProcessPendingOutcomes();
    void ProcessPendingOutcomesImmediate() { _savedModel.PendingOutcomes.clear(); }
    /// Takes a new snapshot when something changed; forced, it hands on the current one as it stands.
    void SaveViewModelState(bool force);
    void SynchronizeStateWithModel();
    void OnPremiumPassPurchased() { PremiumPassPurchased.Raise(); }
    /// Flies in, without waiting, what the screen's claims have added to the home counters.
    void TriggerPendingCoinAnimations();
    /// Without an entry, (Upcoming, Default, Default).
    std::optional<SavedMilestoneState> TryGetSavedState(int milestoneNumber) const;
    std::pair<RewardState, RewardState> GetRewardCurrentStateForMilestone(uint32_t milestoneNumber) const;
    std::shared_ptr<SeasonPassMilestone> GetNextMilestone(const std::shared_ptr<SeasonPassMilestone>& milestone) const;

    /// The screen clears it while it animates; the reward cells ignore taps meanwhile.
    bool CanUserInteract = true;

    AsyncMulticast<int, int, SeasonPassModel::MilestoneList> OnPointsAnimationRequested;
    AsyncMulticast<void, SeasonPassModel::MilestoneList> OnMilestonesUnlocked;
    AsyncMulticast<void> OnBankActivated;
    AsyncMulticast<void, int> OnBankAddedPoints;
    Event<> PremiumPassPurchased;

    std::function<void(const SeasonPassViewModelSavedModel&)> OnSaveLastState;
    std::function<void()> OnFirstLockedPremiumRewardClick;

private:
    SeasonPassViewModelSavedModel Snapshot() const;
    std::map<int, SavedMilestoneState> CurrentMilestoneStates() const;

    std::shared_ptr<SeasonPassModel> _model;
    SeasonPassViewModelSavedModel _savedModel;
    std::shared_ptr<Timer> _timer;
};

} // namespace pitfold
