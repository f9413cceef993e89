#pragma once

#include "engine/scene/Template.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/text/Strings.h"
#include "game/config/RewardsForward.h"
#include "game/telemetry/liveops/PopupTimeTracker.h"
#include "game/ui/home/badges/UIMetaFeatureBadgeBase.h"
#include "game/ui/level/end/UILossWarningInfoItemBase.h"
#include "game/ui/screens/UIPopup.h"

namespace pitfold {

class Animator;
class Button;
class CanvasGroup;
class Image;
class MetaButtonAnimation;
class Slider;
class TextLabel;
class UITeamEventLeaderboard;
class UITeamLogo;
class TeamEventManager;
struct TeamEventDifficultyVariation;
struct VariationData;

/// The team event on the home screen: the team's progress towards the checkpoints, the time left, a red dot for news
/// and a green counter of what waits to be claimed.
class TeamEventButton final : public UILegacyFeatureBadge {
public:
    static Ref<TeamEventButton> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    MetaFeatureBadgePosition Position() const override;
    void Init() override;
    void SetProgression();
    void SetGreenNotificationIcon(int amount, bool overrideWaitForAnim);
    void SetRedNotificationIcon(bool active);
    Task<> AnimateSpecialItemsAsync(int amount);
    void OnButtonClick();

    /// Until the level's items have been handed over, the counter keeps what it showed.
    bool WaitForAnimToUpdate = true;

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void UpdateTimerLabel();

    static inline Ref<TeamEventButton> _instance;

    Ref<TextLabel> _timerTmp;
    Ref<MetaButtonAnimation> _teamEventButtonAnimation;
    Ref<Node> _redNotif, _greenNotif, _claimGo, _timerGo;
    Ref<TextLabel> _greenNotifTmp;
};

/// One checkpoint of the team's bar: the points still missing, its rewards in a bubble, and its claim.
class TeamEventRewardPreviewButton final : public Component {
public:
    void Describe(Fields& fields) override;
    void UpdateCheckpointAndRewards(const VariationData& step);
    void SetCheckPointValue(int value);
    int CheckPointValue() const { return _checkPointValue; }
    void RefreshRewardState(bool isClaimable, bool isClaimed);
    void SetRewardGoalState();
    void Reset();
    void OnRewardClick();
    void OnClaimClick();
    void OnGrayClaimClick();
    void HideRewards();
    void HideCantClaimBubble();

    /// The step's place, 0 to 2.
    int Index = 0;

private:
    void OnEnable() override;
    void SetRewards(const std::vector<RewardSettings>& rewards);
    void ShowBubble(Ref<CanvasGroup> bubble, bool& showing, bool rewards);
    void HideBubble(Ref<CanvasGroup> bubble, bool& showing);

    Ref<Image> _rewardImage;
    Ref<TextLabel> _rewardAmount;
    Ref<Node> _amountContainer, _claimedGo, _outline;
    Ref<TextLabel> _checkpointTmp, _remainingTmp;
    Ref<Button> _claimButton, _grayClaimButton;
    Ref<CanvasGroup> _rewardsCanvasGroup, _cantClaimCanvasGroup;
    std::vector<Ref<Image>> _rewardSlots;
    std::vector<Ref<TextLabel>> _rewardSlotAmounts;
    std::vector<RewardSettings> _rewards;
    int _checkPointValue = 0;
    bool _showingRewards = false, _showingCantClaim = false;
};

/// The team's progress towards its checkpoints as bar segments, each ending in a reward step. It shows the total that
/// it last showed, and animates towards a higher one.
class TeamEventProgressUI final : public Component {
public:
    static void InitAll();
    static void ResetAll();
    static void RefreshAll();

    void Describe(Fields& fields) override;
    void Init();
    void SetProgressBars();
    void RefreshRewardsButtons();
    void CheckIfProgressBarNeedsUpdate();
    void AnimateProgressBars(int newValue, double delay);
    void UpdateRewardStateGoals();
    void Reset();

private:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;
    void GetTeamEventInfosAndSetRewards();

    static inline std::vector<Ref<TeamEventProgressUI>> _all;

    std::vector<Ref<TeamEventRewardPreviewButton>> _rewardPreviewButtons;
    std::vector<Ref<Slider>> _progressBars;
    bool _initialized = false;
};

/// The team event's screen: the team, the time left, the team's total against its last checkpoint, the bar and the
/// members by points. After the end it hosts the claims.
class TeamEventUI final : public UIPopup {
public:
    static Ref<TeamEventUI> Instance() { return _instance; }
    /// Records that the player has opened it in this event, and opens it.
    static void OpenTeamEventWindow();

    void Describe(Fields& fields) override;
    void Show();
    void RefreshOrInitTeamEventUI();
    /// Asked while one is under way, it runs once more after it.
    void RefreshLeaderboard();
    /// The list at its top, where those who brought the most stand.
    void FocusOnTopPlayers();
    void ResetUI();
    void SetUiForAutomaticRewardsClaim();
    void SetUiWhenEventIsOver();
    void ClaimAllTeamRewards();
    void OnClickClaimAllRewards();
    void OnClickContinue();
    void OpenInfo();

    bool RefreshOnOpen = false;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnOpened() override;
    void OnClosed() override;
    Task<> InitializeLeaderboard();
    void UpdateItemsCount();
    void ShowLoading(bool loading);
    void BuildLeaderboard();
    void OnLeaderboardGenerated();
    void ClaimRewards(int index, std::vector<RewardSettings> rewards, Action callback, bool individual);
    void OnAllTeamRewardsClaimedAutomatically();
    void OnIndividualRewardsClaimed();
    void ReleaseLocks();

    static inline Ref<TeamEventUI> _instance;

    Ref<TextLabel> _teamNameTmp, _timerTmp, _itemsCountTmp;
    Ref<UITeamLogo> _teamIcon;
    Ref<Node> _loadingGo, _itemsCountLoadingGo, _claimAllGo, _continueGo, _closeButton;
    /// The row of the claims after the end; the board takes its room while the event runs.
    Ref<Node> _endedRow;
    Ref<UITeamEventLeaderboard> _leaderboard;
    PopupTimeTracker _timeTracker;
    bool _initialized = false;
    bool _initializing = false;
    bool _refreshingLeaderboard = false;
    bool _needToRefreshAgain = false;
    bool _clickedClaimAllRewards = false;
    bool _autoClaimingIndividualReward = false;
};

/// A short message line of the team screens, brought in by its animation.
class TeamsGlobalMessage final : public Component {
public:
    void Describe(Fields& fields) override;
    void ShowMessage(const std::string& message);

private:
    Ref<TextLabel> messageText;
    Ref<Animator> _animator;
};

/// Invites a player whose team has an event running; the first time, a short tutorial comes first.
class TeamEventJoinPopUp final : public UIPopup {
public:
    static Ref<TeamEventJoinPopUp> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    /// Ends once it has closed.
    Task<> OpenAsync();
    void OnClickJoin();
    void CloseTuto();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnOpened() override;
    void OnClosed() override;
    void OnJoinEvent();

    static inline Ref<TeamEventJoinPopUp> _instance;

    /// Over the invitation, the first time.
    Ref<Node> _tutoPopup;
    Action _onClosed;
};

/// How the team event works, with the time left.
class TeamEventInfoPopup final : public UIPopup {
public:
    static Ref<TeamEventInfoPopup> Instance() { return _instance; }

    void Describe(Fields& fields) override;
    void Show();
    void _ClosePopup();

private:
    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    void OnClosed() override;

    static inline Ref<TeamEventInfoPopup> _instance;

    Ref<TextLabel> _timeLabel;
};

/// What a lost or quit level takes away from the team event.
class TeamEventEndOfLevelScreenViewModel final : public EndOfLevelViewModelBase {
public:
    bool IsActive() const override;
    virtual bool CanSpawnTeamEventItems() const;
    virtual int GetItemsCollectedDuringLevel() const;
};

class UITeamEventLossWarningInfoItem final
    : public WithViewModel<UILossWarningInfoItemBase, TeamEventEndOfLevelScreenViewModel> {
public:
    bool ShouldShowLossInfo() const override { return ShouldShowLossInfoInQuitScreen(); }
    bool ShouldShowLossInfoInQuitScreen() const override;
    int GetOrderIndex() const override { return 20; }
    std::string GetLossInfoString() const override;
};

} // namespace pitfold
