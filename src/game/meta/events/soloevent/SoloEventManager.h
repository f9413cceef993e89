#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"
#include "game/config/RewardsForward.h"
#include "game/framework/popups/AutoPopupRequest.h"
#include "game/meta/events/soloevent/SoloEventConfig.h"
#include "game/meta/events/soloevent/SoloEventRecords.h"
#include "game/meta/events/soloevent/SoloEventState.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class SoloEventEndOfLevelViewModel;
class UISoloEventButton;

enum class SoloEventScreensToOpen { None = 0, Onboarding = 1, Progression = 2 };
ENUM_NAMES(SoloEventScreensToOpen, None, Onboarding, Progression)

/// A reached milestone's rewards, and the chest they come in. Its members are defined beside the reward record, so that
/// passing one along needs only the record's name.
struct SoloEventMilestoneRewards {
    SoloEventMilestoneRewards();
    SoloEventMilestoneRewards(int milestoneIndex, ChestType chest, std::vector<RewardSettings> rewards);
    SoloEventMilestoneRewards(const SoloEventMilestoneRewards& other);
    SoloEventMilestoneRewards(SoloEventMilestoneRewards&& other) noexcept;
    SoloEventMilestoneRewards& operator=(const SoloEventMilestoneRewards& other);
    SoloEventMilestoneRewards& operator=(SoloEventMilestoneRewards&& other) noexcept;
    ~SoloEventMilestoneRewards();

    int MilestoneIndex = 0;
    ChestType Chest{};
    std::vector<RewardSettings> Rewards;
    /// For the granted list only.
    std::vector<bool> Claimed;
};

/// Runs the solo collection event: inside its weekly windows the player joins, every won level adds the event items
/// swallowed in it, and the score passes milestones whose rewards are claimed in order. It lives for the whole run of
/// the game and sets up again after every load of the game scene. Nothing leaves the device but the saved state.
class SoloEventManager final : public FunctioningSingletonMB<SoloEventManager> {
public:
    static constexpr const char* EVENT_ID = "SoloEvent";
    static constexpr const char* EventName = "Zodivuz Erere";
    /// What every grant and item count is booked under.
    static constexpr const char* RewardSource = "CookingParty";

    void Describe(Fields& fields) override;

    // ---- State, lifecycle and availability
    void OnPlayFabLoaded();
    void Initialize();
    void OnSceneLoaded();
    bool IsInitialized() const { return _isInitialized; }
    void SetIsInitialized(bool value);
    bool IsEventAvailable() const { return _isEventAvailable; }
    bool GetIsEventAvailable() const { return _isEventAvailable; }
    bool IsEventAvailableWithoutConsideringConnectivity() const {
        return _isEventAvailableWithoutConsideringConnectivity;
    }
    bool GetIsEventAvailableWithoutConsideringConnectivity() const {
        return _isEventAvailableWithoutConsideringConnectivity;
    }
    void SetIsEventAvailable(bool value);
    void SetIsEventAvailableWithoutConsideringConnectivity(bool value);
    static bool IsConnected();
    void CacheAvailability();
    int GetEventIndex(DateTime time) const;
    bool IsInTimeInterval(DateTime time) const { return GetEventIndex(time) >= 0; }
    DateTime GetEventStartTime(DateTime time, int index) const;
    DateTime GetEventStartTime(DateTime time) const;
    DateTime GetEventEndTime(DateTime time, int index) const;
    DateTime GetEventEndTime(DateTime time) const;
    DateTime GetNextEventStartTime(DateTime now) const;
    const std::shared_ptr<SoloEventLocalState>& State() const { return stateContainer; }
    std::string StateToStringFull() const;
    const SoloEventConfigParameters& ConfigParameters() const { return configParameters; }

    bool IsEventEnabled() const { return configParameters.Enabled; }
    const std::vector<SoloEventConfiguration>& Configurations() const {
        return configParameters.ProgressionRewardConfigurations;
    }
    const EventSchedule& StartDatesAndDurations() const { return configParameters.StartDatesAndDurations; }
    bool AutomaticReward() const { return configParameters.AutomaticReward; }
    int AutomaticRewardGamesRequired() const { return configParameters.AutomaticRewardGamesRequired; }
    int NoAutomaticRewardButtonDisappears() const { return configParameters.NoAutomaticRewardButtonDisappears; }

    // ---- The entry's values; each setter saves, and raises its event on a change
    bool IsParticipating() const { return stateContainer->_isParticipating; }
    void SetIsParticipating(bool value);
    int CurrentWeekIndex() const { return stateContainer->_weekIndex; }
    void SetCurrentWeekIndex(int value);
    int CurrentDifficultyIndex() const { return stateContainer->_difficultyIndex; }
    void SetCurrentDifficultyIndex(int value);
    DateTime CurrentStartTimeUtc() const { return stateContainer->_startTimeUtc.Value(); }
    void SetCurrentStartTimeUtc(DateTime value);
    DateTime CurrentEndTimeUtc() const { return stateContainer->_endTimeUtc.Value(); }
    void SetCurrentEndTimeUtc(DateTime value);
    int CurrentEntryIndex() const { return stateContainer->_entryIndex; }
    void SetCurrentEntryIndex(int value);
    DateTime CurrentJoinTimeUtc() const { return stateContainer->_joinTimeUtc.Value(); }
    void SetCurrentJoinTimeUtc(DateTime value);
    int CurrentJoinSessionIndex() const { return stateContainer->_joinSessionIndex; }
    void SetCurrentJoinSessionIndex(int value);
    int CurrentLocalPlayerScore() const { return stateContainer->_localPlayerScore; }
    void SetCurrentLocalPlayerScore(int value);
    SoloEventEndStates CurrentEventEndState() const { return stateContainer->_endState; }
    void SetCurrentEventEndState(SoloEventEndStates value);
    int CurrentEndSessionIndex() const { return stateContainer->_endSessionIndex; }
    void SetCurrentEndSessionIndex(int value);
    int CurrentMilestoneRewardsClaimed() const { return stateContainer->_milestoneRewardsClaimed; }
    /// How many dishes of the window that starts at `windowStart` were paid, from the first on, by any entry of it.
    int DishesPaidIn(DateTime windowStart) const;
    /// Whether every dish of that window was paid so, leaving a join of it nothing to pay.
    bool AllDishesPaidIn(DateTime windowStart) const;
    void SetCurrentMilestoneRewardsClaimed(int value);
    int CurrentGamesPlayedSinceRewardBecameAvailable() const {
        return stateContainer->_gamesPlayedSinceRewardBecameAvailable;
    }
    void SetCurrentGamesPlayedSinceRewardBecameAvailable(int value);
    int CurrentGamesPlayedSinceEventEnded() const { return stateContainer->_gamesPlayedSinceEventEnded; }
    void SetCurrentGamesPlayedSinceEventEnded(int value);
    int CurrentGamesPlayedSinceEventEndedOrRewardCollected() const {
        return stateContainer->_gamesPlayedSinceEventEndedOrRewardCollected;
    }
    void SetCurrentGamesPlayedSinceEventEndedOrRewardCollected(int value);
    bool CurrentHasPlayerOpenedProgressionScreenSinceCollectingAllRewards() const {
        return stateContainer->_hasPlayerOpenedProgressionScreenSinceCollectingAllRewards;
    }
    void SetCurrentHasPlayerOpenedProgressionScreenSinceCollectingAllRewards(bool value);

    // ---- Entries, score, milestones and claims
    bool IsJoining() const { return _isJoining; }
    int ItemsCollectedDuringLevel = 0;
    /// Calls back before it returns, so a caller's callbacks may capture the caller.
    void Join(Action onSuccess = {}, Action onFailure = {});
    int GetNextDifficultyVariationIndex() const;
    void OnGameWon(int itemsCollectedDuringLevel);
    void OnGameLost(int itemsCollectedDuringLevel);
    void IncreaseScore(int amount, Action onSuccess = {}, Action onFailure = {});
    bool ClaimRewards(int indexToClaim);
    void Leave();
    void OnPlayerWonInGame();
    void OnEventTimedOutInGame();
    void OnEventTimedOutOffline();

    /// The table at that difficulty, or none for an index outside the tables.
    const SoloEventConfiguration* TableAt(int configurationIndex) const;
    int CurrentMaxScore() const;
    bool CurrentDidLocalPlayerWin() const;
    bool CurrentIsRewardAvailable() const;
    bool CurrentAreAllRewardsClaimed() const;
    bool CurrentIsLastMilestoneReachedOrAreAllRewardsClaimed() const;
    bool CurrentIsEventFinished() const;
    int CurrentLocalPlayerPosition() const;
    int GetMilestonesCount(int configurationIndex) const;
    int GetLastMilestoneReachedIndex(int configurationIndex, int score) const;
    std::pair<int, int> GetMinMaxPointsForMilestone(int configurationIndex, int milestoneIndex) const;
    static ChestType GetChestType(int rewardIndex, int rewardCount);
    std::vector<SoloEventMilestoneRewards> GetGrantedRewards() const;
    std::vector<SoloEventMilestoneRewards> GetClaimedRewards() const;
    std::vector<SoloEventMilestoneRewards> GetAllPendingClaimableRewards() const;

    // ---- Analytics
    std::string EventId() const;
    /// Sends the new entry's start, after `endBefore`, the end record of the entry before it, where one waits.
    void TrackJoined(const std::optional<Json>& endBefore) const;
    void TrackProgress(bool wonLastLevel, int pointsEarned) const;
    void TrackEnded(EventEndAnalyticsData::EndReasonType endReason) const;
    /// The end record of the current entry as it stands.
    Json EndRecord(EventEndAnalyticsData::EndReasonType endReason) const;
    /// Keeps an end record with the event's state as it stands in the saved state, and sends it once that is written.
    void SendEndRecord(const Json& record) const;
    void TrackInvitation(EventInvitationAnalyticsData::AnalyticsInvitationType invitationType, bool hasJoined) const;
    void TrackMenuClosed(float timeSpent) const;

    // ---- Home screen, pop-ups and home button
    static Task<> CheckCookingParty();
    bool WillDisplaySoloEventPopup() const;
    Task<> CheckScreensToOpen();
    void UpdateButtonAndLeaveEventIfAppropriate(Ref<UISoloEventButton> button);
    void DisplayAsParticipating(Ref<UISoloEventButton> button);
    void DisplayAsNotParticipating(Ref<UISoloEventButton> button);
    void PlaySoloEventAnimations(Action onComplete);
    TriggerType GetTriggerType(SoloEventScreensToOpen screen) const;
    static Task<bool> OpenSoloPopup();
    SoloEventScreensToOpen ScreenToOpen() const { return soloEventScreenToOpen; }

    Event<bool> IsEventAvailableChanged;
    Event<bool> IsEventAvailableWithoutConsideringConnectivityChanged;
    Event<> Initialized;
    Event<> UnInitialized;
    Event<bool> IsParticipatingChanged;
    Event<int> WeekIndexChanged;
    Event<int> DifficultyIndexChanged;
    Event<DateTime> StartTimeUtcChanged;
    Event<DateTime> EndTimeUtcChanged;
    Event<int> EntryIndexChanged;
    Event<DateTime> JoinTimeUtcChanged;
    Event<int> JoinSessionIndexChanged;
    Event<int> LocalPlayerScoreChanged;
    Event<SoloEventEndStates> EventEndStateChanged;
    Event<int> EndSessionIndexChanged;
    Event<int> MilestoneRewardsClaimedChanged;
    Event<int> GamesPlayedSinceRewardBecameAvailableChanged;
    Event<int> GamesPlayedSinceEventEndedChanged;
    Event<int> GamesPlayedSinceEventEndedOrRewardCollectedChanged;
    Event<bool> HasPlayerOpenedProgressionScreenSinceCollectingAllRewardsChanged;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void DoInitialize();
    void BindLevelEndScreens();
    void OnLevelEnded(bool won);
    bool EndEntry(SoloEventEndStates endState, EventEndAnalyticsData::EndReasonType reason);
    /// The clock is the player's: one that had run ahead timed out the entry, and one put right inside its window
    /// finds it running again, even where a level played on the clock ahead had left it. Tells whether it did.
    bool TakeBackATimeOutOfAClockThatRanAhead();
    /// Whether `timeOut` was found on the right clock, near enough the window: it stands wherever the clock stands.
    bool TheTimeOutWasTheRightClocks(const SoloEventTimeOut& timeOut) const;
    /// A launch whose clock stands past the window of an entry left there: whether that clock was put right since or
    /// is still ahead, as far as the device can tell it ran on, and the end stands; its record goes.
    void LetTheEndOfAnEntryLeftPastItsWindowStand();
    /// A join of the window starting at `start`, on a clock that may have run ahead: the time-out of the entry before,
    /// kept with that entry, when a launch found it and that window lies well past the next one after the entry's.
    /// An end held over an earlier join stands.
    std::optional<SoloEventTimeOut> HoldTheTimeOutOverAJoin(DateTime start);
    /// What an entry of the window starting at `start` replaces as it takes the event's place, at a join or as an entry
    /// set aside comes back: the time-out held over it, or else the end record that was waiting, for the caller to
    /// send with that entry's state.
    std::optional<Json> HoldWhatAnEntryOfThisWindowReplaces(DateTime start);
    /// A launch finds the entry joined on a clock that had run ahead: it starts later than the next window on this
    /// clock, and nothing of it is paid. It is let go, and what the join replaced comes back. Tells whether it did.
    bool LetGoAnEntryJoinedOnAClockAhead();
    /// An entry with nothing to claim whose window this launch's clock stands before makes way for this clock's
    /// windows, which it would otherwise keep back until the clock came to it: it is set aside as it stands, nothing of
    /// its end sent, and what an entry held over its join brings back comes back. The clock may have run ahead for its
    /// join, or be set back from the right one; either way the entry is its window's own.
    void SetAsideAnEntryBeforeItsWindow();
    /// Puts the earliest entry set aside whose window this clock has reached back in the event, where no entry in play
    /// holds it: inside its window it goes on, past it it ends as any entry found over does. One whose window the
    /// event has seen through with another entry goes with its end. Whether one came back.
    bool BringBackAnEntrySetAside();
    /// Sends the end of each entry set aside that the progress kept at a conflict let go, and of the earliest ones past
    /// the most kept, and forgets them.
    void LetGoTheEntriesSetAsideThatGo();
    /// The end record of `entry`, set aside, as it stands.
    Json EndRecordOfAnEntrySetAside(const std::shared_ptr<SoloEventLocalState>& entry);
    /// Leaves the entry as `Leave` does, but for one that a launch timed out and whose time-out may still be taken
    /// back: that one is kept with its time-out, so that a clock put right inside its window brings it back, and its
    /// end record waits with it.
    void LeaveKeepingATimeOut();
    void LeaveTheEntry(bool keepTheTimeOut);
    /// The end record of a time-out that can no longer be taken back, once, for the caller to send with the state
    /// that has left the entry.
    std::optional<Json> TakeTheWaitingEndRecord();
    bool IsWindowRunning() const;
    /// Whether the window of that ISO week, place in the week and start is the one entered last. The saved week and
    /// place come round again a year later; the end of the last entry, which lies in its window, tells the years apart.
    bool IsLastEnteredWindow(int week, int index, DateTime start) const;

    SoloEventConfigParameters configParameters;
    SoloEventScreensToOpen soloEventScreenToOpen = SoloEventScreensToOpen::None;
    bool _isEventAvailable = false;
    bool _isEventAvailableWithoutConsideringConnectivity = false;
    std::shared_ptr<SoloEventLocalState> stateContainer = SoloEventLocalState::GetDefault();
    bool _isInitialized = false;
    bool isInitializing = false;
    bool shouldReinitializeOnSceneLoad = false;
    /// Until the first set-up of this run of the game has read the clock.
    bool isLaunch = true;
    bool _isJoining = false;
};

} // namespace pitfold
