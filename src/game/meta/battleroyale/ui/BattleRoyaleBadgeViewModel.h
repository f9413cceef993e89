#pragma once

#include "game/framework/OwnerSpan.h"
#include "game/meta/battleroyale/BattleRoyaleModel.h"

namespace pitfold {

class BattleRoyaleAnalyticsHandler;
class BattleRoyaleBotsSystem;
class BattleRoyaleMainScreenViewModel;
class BattleRoyaleOpenCooldownPopupCommand;
class BattleRoyaleOpenEnrollPopupCommand;
class BattleRoyaleOpenInfoPopupCommand;
class BattleRoyaleOpenMainScreenCommand;
class BattleRoyaleOpenMatchmakingPopupCommand;
class BattleRoyaleOpenRewardPopupCommand;
class BattleRoyaleResetStateCommand;
class IPopupManager;
class Timer;

/// Where the run stands for the home badge, and the run's whole life between levels: enrolment, the end of a cooldown
/// or a window, what a tap opens, and which popups the home screen asks for.
class BattleRoyaleBadgeViewModel final : public Object {
public:
    using BadgeState = BattleRoyaleBadgeState;

    /// What its screens' buttons and its countdowns call ends with `lifetime`, the feature's, or with the view model
    /// if that goes first.
    BattleRoyaleBadgeViewModel(BattleRoyaleModel* model, std::shared_ptr<BattleRoyaleMainScreenViewModel> mainScreen,
                               BattleRoyaleState* state, BattleRoyaleBotsSystem* botsSystem,
                               BattleRoyaleAnalyticsHandler* analyticsHandler, std::string eventId,
                               std::shared_ptr<IPopupManager> popupManager, Owner lifetime = Forever);
    ~BattleRoyaleBadgeViewModel() override;

    /// May clear a run whose cooldown is over on the way.
    BadgeState GetCurrentBadgeState();
    void TryRefresh(bool invokeEvent);
    void OnBadgeClick();
    Task<> CheckAutoPopupOpens();
    void OnBadgeAnimationFinished();
    void Dispose();

    void OnEnrollPopupOpened();
    /// Joins the run of the window of now, unless the badge would offer none there: refused, it changes nothing.
    void OnEnrollButtonClicked();
    void OnEnrollPopupCloseButtonClicked();
    void OnInfoPopupClosed();
    void OnMatchmakingButtonClicked();

    Task<bool> OpenEnrollPopup();
    Task<bool> OpenRewardScreen();
    Task<> OpenInfoPopup();
    Task<> OpenMatchmakingPopup();
    Task<> OpenBattleRoyaleScreen();
    Task<> OpenCooldownPopup();

    /// A run can be joined now: the event is on, no run of this window holds the player, and the clock stands in no
    /// window before the latest one played.
    bool MayJoin() const;
    /// Before a join of the window of the run set aside, or of a later one, that run comes back, as a start would bring
    /// it back; false where it cannot yet, and the join waits.
    bool BringBackTheRunSetAsideBeforeAJoin();
    bool HasFailed() const;
    bool HasWon() const;
    bool HasClaimedReward() const;
    bool HasOpenedEnrollmentPopup() const;
    bool ShouldDisplayRewardScreen() const;
    bool ShouldShowOnboardPopUp() const;
    bool ShouldPreserveStateForOngoingLevel() const;
    DateTime GetTimeUntilNextAttempt() const;

    float Progression() const;
    float LastProgression() const;
    bool HasProgressionChanged() const;

    BadgeState CachedBadgeState = BadgeState::NotAvailable;
    std::shared_ptr<Timer> CachedTimer;
    Event<> OnRefresh;

    BattleRoyaleModel& Model;
    BattleRoyaleState& State;

private:
    /// Replaces the countdown with the one that the state runs to.
    void GetCurrentTimer(BadgeState state);
    void RefreshDifficultyTierModifier() const;
    void OnTimeout();
    void OnCooldownTimeout() { HandleCooldownTimeout(false); }
    void HandleCooldownTimeout(bool forceReset);
    void RefreshShownFinishedState();
    static Task<bool> OpenIfAlive(Ref<BattleRoyaleBadgeViewModel> self, bool reward);
    /// Runs a screen task that nobody waits for, and logs how it fails.
    static void Observe(Task<> task);

    BattleRoyaleBotsSystem& _botsSystem;
    BattleRoyaleAnalyticsHandler& _analyticsHandler;
    std::shared_ptr<BattleRoyaleMainScreenViewModel> _mainScreenViewModel;
    std::string _eventId;
    std::shared_ptr<IPopupManager> _popupManager;

    std::shared_ptr<BattleRoyaleOpenEnrollPopupCommand> _enrollPopupCommand;
    std::shared_ptr<BattleRoyaleOpenMatchmakingPopupCommand> _matchmakingPopupCommand;
    std::shared_ptr<BattleRoyaleOpenInfoPopupCommand> _infoPopupCommand;
    std::shared_ptr<BattleRoyaleOpenMainScreenCommand> _mainScreenCommand;
    std::shared_ptr<BattleRoyaleOpenRewardPopupCommand> _rewardPopupCommand;
    std::shared_ptr<BattleRoyaleOpenCooldownPopupCommand> _cooldownPopupCommand;
    std::unique_ptr<BattleRoyaleResetStateCommand> _resetStateCommand;
    OwnerSpan _running;
};

} // namespace pitfold
