#pragma once

#include "core/object/Event.h"
#include "game/meta/seasonpass/SeasonPassEvents.h"
#include "game/meta/seasonpass/ui/SeasonPassSavedModels.h"

namespace pitfold {

class Timer;

/// What the home badge shows, and what the player last saw on it, so that the next home visit can play the change.
class SeasonPassBadgeViewModel final : public Object, public SeasonPassEventListener {
public:
    enum class BadgeState { NotAvailable = 0, WaitingEnroll = 1, SeasonPassRunning = 2, Finished = 3 };

    SeasonPassBadgeViewModel(std::shared_ptr<SeasonPassModel> model, std::shared_ptr<Timer> timer);
    SeasonPassBadgeViewModel(std::shared_ptr<SeasonPassModel> model, SeasonPassBadgeViewModelSavedModel savedModel,
                             std::shared_ptr<Timer> timer);

    BadgeState State() const;
    bool ShouldShow() const;
    int CurrentTotalPoints() const;
    int PendingRewards() const;
    uint32_t CurrentMilestone() const;
    int CurrentKeys() const;
    /// The next bank fill once the pass is complete, else the current milestone's requirement.
    int PointsRequired() const;
    DateTime EndDate() const;
    const std::shared_ptr<Timer>& GetTimer() const { return _timer; }
    const SeasonPassBadgeViewModelSavedModel& SavedModel() const { return _savedModel; }

    void RestartPoints() { LastViewTotalPoints = 0; }
    void UpdateLastViewKeys();
    void UpdateLastViewPendingRewards() { LastViewPendingRewards = PendingRewards(); }
    /// Saves what is shown now; the in-memory last-viewed values stay.
    void Save();

    void OnRewardClaimed(const RewardSettings& reward) override;
    void OnRewardClaimed(const std::shared_ptr<SeasonPassMilestone>& milestone, SeasonPassPathType pathType) override;
    void OnPremiumPassPurchased() override;
    void OnEnrollmentCompleted(bool completed) override;
    void SeasonPassInitialized() override;
    void OnTimeOut() override;

    int LastViewTotalPoints = 0;
    int LastViewPendingRewards = 0;
    uint32_t LastViewMilestone = 0;
    int LastViewKeys = 0;

    Event<BadgeState> StateChanged;
    Event<> RewardClaimed;
    Event<> PremiumPassPurchased;
    Event<SeasonPassBadgeViewModelSavedModel> OnSaveLastState;

private:
    std::shared_ptr<SeasonPassModel> _model;
    SeasonPassBadgeViewModelSavedModel _savedModel;
    std::shared_ptr<Timer> _timer;
};
ENUM_NAMES(SeasonPassBadgeViewModel::BadgeState, NotAvailable, WaitingEnroll, SeasonPassRunning, Finished)

} // namespace pitfold
