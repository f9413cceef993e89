#pragma once

#include "core/object/Event.h"
#include "game/config/RewardsForward.h"
#include "game/framework/popups/AutoPopupRequest.h"
#include "game/meta/template/MetaFeatureConfig.h"
#include "game/meta/template/MetaFeatureState.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"

namespace pitfold {

class IMetaFeatureViewModel;
class Timer;

/// Turns a feature's configuration, its saved state and the clock into one status, keeps the dates of the current
/// window, and runs the countdown to the next change of status. Everyone else only asks it; it writes the state itself
/// at the end of a cycle and when its timer runs out.
class MetaFeatureModel : public Object {
public:
    using EndReasonType = EventEndAnalyticsData::EndReasonType;

    /// Sets the dates for now.
    MetaFeatureModel(std::shared_ptr<MetaFeatureConfig> config, std::shared_ptr<MetaFeatureState> state);
    ~MetaFeatureModel() override;

    virtual void Dispose();

    /// What the popup manager knows the feature by: the name of its id.
    virtual TriggerSource AutoPopupTriggerSource() const;
    /// For a view's bar: where it was, and where it is.
    virtual std::pair<float, float> GetNormalizedProgress(const IMetaFeatureViewModel& viewModel) const;
    virtual void CacheLastSeenValues(const IMetaFeatureViewModel& viewModel);
    virtual int DisplayPendingRewardsAmount() const;
    virtual bool ShouldShowMainScreen() const { return false; }
    virtual bool ShouldShowFinishedScreen() const;
    virtual bool ShouldShowRewardScreen() const { return false; }
    virtual bool CanCompleteEndFlow() const { return true; }
    /// Within the current window.
    virtual bool HasOpenedOnboardingPopup() const;
    virtual int GetCollectedSpecialItems() const { return 0; }
    virtual bool EventFinished() const;
    /// Within five seconds of the window's end, either side.
    virtual bool IsEndDateGraceTime() const;
    virtual bool ShouldAutoClaimRewards() const;
    virtual bool ShouldShowOnboardPopUp() const;
    virtual bool RequiresOnlineConnectionForEndFlow() const { return false; }
    virtual bool AutoClaimPendingRewardsOnFinishedScreenClose() const { return false; }
    virtual bool IsOfflineWhenOnlineRequired() const;
    virtual bool IsOfflineForEndFlow() const;
    virtual MetaFeatureStatus GetCurrentFeatureStatus(std::string& reason) const;
    MetaFeatureStatus GetCurrentFeatureStatus() const;
    virtual bool CanOnboard() const { return true; }
    virtual bool CanOnboardInLevel() const;
    /// Whether a level counts for the feature.
    virtual bool ShouldTriggerProgression() const;
    virtual bool HasPendingRewards() const;
    virtual bool IsOnboarded() const;

    bool IsAvailable(std::string& reason) const;
    bool IsAvailable() const;
    bool HasShownOnboardingPopupThisSession() const;
    bool HasOpenedMainScreen() const;
    /// Whether this is the player's first cycle (`afterOnboarding`), or whether they have never joined one.
    bool IsFirstEventPlayed(bool afterOnboarding) const;
    /// The cycle may not move on while its end is still to be shown or claimed.
    bool ShouldBlockCycleAdvanceForEndFlow() const;
    bool IsInTeam() const;
    /// -1 when the team's size is not known.
    int GetTeamSize() const;
    bool IsInLevel() const { return State->LevelStartTime.has_value(); }
    bool WasLastAttemptWithinEventTime() const;
    bool ShouldPreserveStateForOngoingLevel() const;
    bool HasRunOutOfTime() const;
    bool IsEventFinished() const;
    /// The player joined an earlier window whose end is still to be shown.
    bool HasPreviousEventExpired() const;

    void InitTimer();
    void RefreshTimer();
    /// Settles a cycle that ended while the game was closed.
    void CheckEventExpiration();
    /// Ends the cycle if its end has been seen through. `context` is only for the reader of the code.
    void TryFinalizeCycleIfPossible(std::string_view context);
    void NotifyEnded(EndReasonType endReasonType) { Ended.Raise(endReasonType); }
    void HardResetState();

    /// After every decision of the timer.
    Event<> OnTimerRefresh;
    Event<EndReasonType> Ended;

    const std::shared_ptr<MetaFeatureConfig> Config;
    const std::shared_ptr<MetaFeatureState> State;
    std::shared_ptr<pitfold::Timer> Timer;
    MetaFeatureStatus TimerStatus = MetaFeatureStatus::Hidden;
    MetaFeatureStatus PreviousTimerStatus = MetaFeatureStatus::Hidden;
    bool IsDateTimeAvailable = false;
    /// Of the current window, or of the last one when none is open.
    DateTime StartDate;
    DateTime EndDate;
    DateTime NextStartDate;

protected:
    virtual void RefreshTimerLogic();
    virtual void OnTimerFinished();
    virtual void OnTimeChanged() {}
    /// The feature's own part of a cycle's end (false) or of a hard reset (true).
    virtual void OnResetState(bool fullReset) {}
    /// The end of a cycle: its fields are cleared and the dates move on.
    virtual void OnFeatureFinished();

    void RefreshDates(DateTime now);
    bool IsBeforeOnboardingDeadline() const;
    bool IsPlayerOnCooldown() const;
    std::optional<DateTime> GetCooldownEndTime() const;
    void InvokeOnTimerRefresh() { OnTimerRefresh.Raise(); }
    bool TryGetOneShotStatusAfterFinished(MetaFeatureStatus& status) const;
    bool WasLevelStartedWithinEventTime() const;
    /// Both ends included; never for the empty date.
    bool IsWithinTime(DateTime dateTime) const;
    bool HasFailed() const;
    bool HasWon() const;
    bool IsLastResultValid() const;
    bool HasCooldown() const;
    static DateTime Now();

private:
    /// The timer's status allows the cycle to end.
    bool IsClosingStatus() const;
    void StartTimerTowards(DateTime target, std::string_view label);
    void HandleTimerFinished();

    bool _startingTimer = false;
};

} // namespace pitfold
