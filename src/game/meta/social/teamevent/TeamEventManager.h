#pragma once

#include "core/async/Cancellation.h"
#include "core/object/Object.h"
#include "game/backend/hosted/PlayfabTeamEventModule.h"
#include "game/config/RewardsForward.h"
#include "game/framework/IManagedFeature.h"
#include "game/framework/OwnerSpan.h"
#include "game/ui/screens/HomeHold.h"

namespace pitfold {

class TeamEventButton;
class TeamEventLeaderboardCell;
class TeamEventRewardPreviewButton;
class TeamEventState;

/// One rank's reward for the members who brought points, the best rank first.
struct TeamEventInfos {
    struct RewardsList {
        RewardsList();
        RewardsList(const RewardsList& other);
        RewardsList(RewardsList&& other) noexcept;
        RewardsList& operator=(const RewardsList& other);
        RewardsList& operator=(RewardsList&& other) noexcept;
        ~RewardsList();

        std::vector<RewardSettings> rewardInfos;
        void Describe(Fields& fields);
    };
    std::vector<RewardsList> ContributorRewards;

    void Describe(Fields& fields);
    /// Null for a rank, from 0, that the list has no entry for.
    const std::vector<RewardSettings>* GetIndividualRewards(int rank) const;
};

/// The team event: while the backend runs one for the player's team, every level holds three team items; each one
/// swallowed in a won level is a point, sent after the level. The team's total reaches up to three checkpoints, each
/// with its rewards, and at the end those who brought points share rewards by rank. It decides whether the player
/// takes part, counts the rewards to claim, carries a level's items to the backend, watches for the end of the event
/// and the start of the next, and claims and expires the rewards at the end. One is made with every game scene; the
/// saved state outlives it.
class TeamEventManager final : public Object, public IManagedFeature, public ITeamEventReceiver {
public:
    static constexpr const char* EventName = "TeamGardening";
    static constexpr const char* ItemId = "S_TeamEventItem";

    /// Defined beside the reward record, which the rewards it holds need.
    TeamEventManager();
    ~TeamEventManager() override;

    /// The one of this scene, when the feature manager has it.
    static std::shared_ptr<TeamEventManager> Instance();
    static TeamEventState& State();

    std::variant<FeatureId, LegacyFeatureId> Id() const override { return LegacyFeatureId::TeamEvent; }
    int FeatureGroupId() const override;
    DateTime StartDate() const override;
    bool ShouldBeInitialized() const override;
    bool HasPendingRewards() const override { return HasRewardsToClaim(); }
    Task<> PreInitializeAsync() override;
    Task<> InitializeAsync() override;
    void Dispose() override;

    // What the screens, the level and the game flow ask.
    bool TeamEventEnabled() const;
    void SetTeamEventEnabled(bool enabled);
    static bool PlayerHasTeam();
    bool IsExcludedFromEvents() const;
    bool PlayerCanCollectItemsForTeamEvent() const;
    bool IsTeamEventOver() const;
    TimeSpan GetTimeUntilEndOfTeamEvent() const;
    TimeSpan GetTimeUntilStartOfNextTeamEvent() const;
    std::string GetFormattedTimeUntilEndOfTeamEvent() const;
    int GetPlayerTeamEventScore() const;
    bool PlayerHasAtLeastBringOneItemToTeam() const { return GetPlayerTeamEventScore() > 0; }
    bool HasIndividualRewardsToClaim() const;
    bool HasRewardsToClaim() const;
    /// Whether the join popup still waits to show this visit; Play is held meanwhile.
    bool ShowPopUpDuringRewardsLoop() const;
    bool GetRewardClaimedState(int index) const;
    /// Whether the team's reward of that checkpoint may be claimed, its total aside: not claimed, and the event's state
    /// not waiting for the services' copy of a file that was lost, where it is not known whether it was.
    bool IsRewardToBeHad(int index) const;
    /// Whether the event's state waits for the services' copy of its lost file: the state that stands in knows nothing
    /// of the rewards claimed, so none is paid until the copy comes.
    static bool AreRewardsHeldForTheServicesCopy();
    /// The team's total, 0 without an event.
    int TeamTotal() const;
    /// The team's checkpoints that its total has reached and that are not claimed yet, whatever the bars show so far.
    int TeamRewardsReached() const;
    /// The player's place among those who brought points, from 0; past the last one when absent.
    int GetPlayerTeamEventRank() const;

    const std::shared_ptr<TeamEventData>& CurrentTeamEventData() const override { return _currentTeamEventData; }
    /// Keeps the event's start in the saved state, and tells whoever listens.
    void SetCurrentTeamEventData(std::shared_ptr<TeamEventData> data) override;
    int NumberOfTeamRewardsToClaim() const { return _numberOfTeamRewardsToClaim; }
    /// Also updates the badge's counter.
    void SetNumberOfTeamRewardsToClaim(int count);
    /// What the badge's counter shows: the team's rewards, and the player's own when it waits.
    int ClaimCount() const;

    // Called by the level, the game flow and the backend module.
    void ItemCollected();
    Task<> CheckGardeningEvent();
    /// The join popup that the home visit opens by itself, and what its join leads to: ends once they are over.
    static Task<bool> ShowJoinPopup();
    void SendAnalyticsProgressTeamEvent();
    void OnTeamResultsReceivedFromServer(std::shared_ptr<TeamEventData> eventData,
                                         std::shared_ptr<TeamEventDifficultyVariation> difficultyVariation,
                                         int64_t nextTeamEventTimestamp) override;
    void TeamEventWindowReceived(std::shared_ptr<GetTeamEventWindowResult> window) override;
    void CheckIfTeamRewardsAvailable() override;
    void CheckIfIndividualRewardsAvailable();
    void PlayerJoinTeam();
    void PlayerLeftTeam();
    /// Reads the contributors' rewards; false, with the event kept off, for a table that cannot be read.
    bool ParseInfos();

    // Called by the screens.
    void TeamEventWindowOpened();
    bool CheckIfHomeLoopAnimationIsPending();
    /// Held by the screens of an automatic claim while they show: the team event's home check does not finish
    /// meanwhile. It ends with the last of them, however it is left.
    HomeHold& HomeAnimationsLock() { return _homeAnimationsLock; }
    bool IsHomeAnimationsLockEnabled() const { return _homeAnimationsLock.IsHeld(); }
    void SeenTutorial();
    void SaveRewardClaimed(int index);
    void IndividualRewardClaimed();
    void DisableHomeAnimationsLock();
    void SetDataDirty();

    bool PopUpShownThisSession = false;
    bool AllTeamRewardsUnlocked = false;
    bool AutomaticallyClaimRewardsDuringHomeLoop = false;
    bool PendingHomeLoopAnimationCallback = false;
    DateTime NextTimeEventStartTime;
    TeamEventInfos Infos;
    std::vector<RewardSettings> IndividualRewards;
    std::shared_ptr<GetTeamEventWindowResult> CurrentTeamEventWindowForPlayer;
    std::shared_ptr<TeamEventDifficultyVariation> CurrentDifficultyVariation;
    Ref<TeamEventRewardPreviewButton> LastRewardsShown, LastCantClaimShown;
    Ref<TeamEventLeaderboardCell> LastIndividualRewardsShown;
    /// Raised whenever the event data is set.
    Event<> OnTeamEventDataReceived;

private:
    void CheckTeamEvent();
    void OnPlayfabInit();
    void LoadPreviousTeamEventInfosWhenPlayerIsParticipating();
    void JoinTeamEvent(bool isInMenu);
    static void SendStartRecord(const Json& record);
    /// Sends the start that a stand-in for a lost file held (`TeamEventState::StartHeldFor`), once its wait is over
    /// and the services had no copy of it.
    void SendTheHeldStart();
    /// Remembers that the event let go has started, so that joining it again sends no second start.
    void LetGoEventStarted(const TeamEventData& event);
    static bool NothingClaimedOfTheEvent();
    void ResetTeamEventForPlayer(bool updateUi);
    void ResetTeamEventAndRecheckIfNewOneIsAvailable();
    void ExcludePlayerFromTeamEventsUntil(int64_t ticks);
    void OnBackOnHomeScreen();
    void CheckIfTeamEventIsOver();
    void PlanningToAutomaticallyClaimRewards();
    void AutomaticallyClaimRewards();
    void SendEndAnalytics();
    Task<> GiveItemsCollectedDuringLevelAsync();
    void StartEndCheck();
    void StartAvailabilityCheck();
    Task<> CheckIfTeamEventIsOverEverySecondAsync(CancellationToken token);
    Task<> CheckIfTeamEventAvailableAsync(CancellationToken token);
    std::shared_ptr<CancellationSource> RestartCheck();
    /// The loss warning and the quit confirmation tell of the team items that the level would lose.
    static void BindLevelEndScreens();
    void ResetItemsOfLevel();
    static void UpdateUi();

    bool _teamEventEnabled = false;
    bool _isPreInitialized = false;
    /// Listens for the connection to come back, until the event has been checked.
    OwnerSpan _waitingForConnection;
    int _numberOfTeamRewardsToClaim = 0;
    std::shared_ptr<TeamEventData> _currentTeamEventData;
    /// The data came after the event's end, and holds its final score.
    bool _currentDataIsFinal = false;
    std::shared_ptr<CancellationSource> _checkCts;
    /// Its name is the footer's lock while it is held.
    HomeHold _homeAnimationsLock{"TeamEventUI"};
};

} // namespace pitfold
