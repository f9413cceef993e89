#pragma once

#include "game/config/HeldRewardList.h"
#include "game/meta/races/classicrace/ClassicRaceConfig.h"
#include "game/meta/races/classicrace/ClassicRaceRecords.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class ClassicRaceBotSystem;
class ClassicRaceEventState;
struct ClassicRaceEntryEndedAhead;
struct ClassicRaceSetAside;
struct EventEndAnalyticsData;
struct KeptEntry;
template <class Saved>
class KeptEntryJoins;
class UIClassicRaceButton;

enum class ClassicRaceScreensToOpen { None = 0, Onboarding = 1, Progression = 2 };
ENUM_NAMES(ClassicRaceScreensToOpen, None, Onboarding, Progression)

/// The daily race against four simulated opponents: the player joins an entry in an open window, each won level is a
/// point, the first to reach the stage's target take the rewarded places, and a first place opens the next stage. It
/// lives for the whole run of the game; its screens and button belong to the game scene and are rebuilt with it.
class ClassicRaceManager final : public FunctioningSingletonMB<ClassicRaceManager> {
public:
    static constexpr const char* LogTag = "[Classic Race] ";
    static constexpr const char* PlayFabKey = "Race";
    static constexpr const char* EventName = "Zivoduzod Adiz";

    struct ClaimRewardsResult {
        static ClaimRewardsResult CreateFailure();
        static ClaimRewardsResult CreateSuccess(ChestType chestType, std::vector<RewardSettings> rewards);

        bool Success = false;
        ChestType ChestType{};
        std::vector<RewardSettings> Rewards;
    };

    struct JoinSettings {
        DateTime JoinTimeUtc;
        int EventInWeekIndex = -1;
        int WeekInYearIndex = 0;
        DateTime EventStartTimeUtc;
        bool IsNewEvent = false;
        int EntryInEventIndex = 0;
        int LevelsToBeat = 0;
    };

    // Set-up.
    bool IsInitialized() const { return _isInitialized; }
    void SetIsInitialized(bool value);
    bool IsInitializing() const { return isInitializing; }
    void OnPlayFabLoaded();
    void OnSceneLoaded();
    void Initialize();
    /// The saved local state, or a new one (and false) when the save has none.
    static bool TryLoadState(std::shared_ptr<ClassicRaceLocalState>& state);
    void SaveState();
    /// Resolves when the manager is set up, or when a set-up ends with the race off.
    Task<bool> WhenInitializedOrOff();

    Event<> Initialized;
    Event<> UnInitialized;
    Event<bool> IsEventAvailableChanged;
    Event<bool> IsEventAvailableWithoutConsideringConnectivityChanged;

    // Configuration.
    bool TryCacheConfigParameters();
    const ClassicRaceConfigParameters& Config() const { return configParameters; }
    bool EventEnabled() const { return configParameters.enabled; }
    int LevelAppearance() const { return configParameters.level_appearance; }
    int DifficultyVariationStart() const { return configParameters.difficulty_variation_start; }
    const std::vector<int>& DifficultyVariationRule() const { return configParameters.difficulty_variation_rule; }
    bool AutomaticReward() const { return configParameters.automatic_reward; }
    int AutomaticRewardGamesRequired() const { return configParameters.automatic_reward_games_required; }
    int NoAutomaticRewardButtonDisappears() const { return configParameters.no_automatic_rewards; }
    bool CanEnterSameEventMoreThanOnce() const { return configParameters.can_enter_same_event_more_than_once; }
    const EventSchedule& StartDatesAndDurations() const { return configParameters.start_date_and_duration; }

    // Identity and analytics.
    static bool IsLocalPlayer(const std::string& playerId);
    static bool IsLocalPlayer(const MetaEventParticipant& participant) { return IsLocalPlayer(participant.Id); }
    /// "submarine_race_2026-03-02_stage_1".
    std::string EventId() const;

    // The local state.
    const ClassicRaceLocalState& State() const { return *state; }
    bool IsParticipating() const { return state && state->IsParticipatingInRace; }
    int EventsPlayedCount() const { return state ? state->EventsPlayedCount : 0; }
    int EventEntriesCount() const { return state ? state->EventEntriesCount : 0; }
    bool HasOnboardingPopupEverBeenShown() const { return state && state->HasOnboardingPopupBeenShown; }
    int CurrentRaceEntryIndex() const { return EventEntriesCount() + (IsParticipating() ? 0 : 1); }

    // The current entry: its defaults while not participating.
    const ClassicRaceEntry* CurrentEntry() const;
    std::string CurrentEntryPlayFabEventId() const;
    int CurrentEntryWeekInYearIndex() const;
    int CurrentEntryEventInWeekIndex() const;
    DateTime CurrentEntryStartTimeUtc() const;
    DateTime CurrentEntryEndTimeUtc() const;
    int CurrentEntryDifficultyIndex() const;
    int CurrentEntryStageIndex() const;
    int CurrentEntryLevelsToBeat() const;
    int CurrentEntryEntryIndex() const;
    const std::vector<MetaEventParticipant>& CurrentEntryParticipants() const;
    const std::vector<MetaEventParticipant>& CurrentEntrySortedParticipants() const;
    const std::vector<MetaEventParticipant>& CurrentEntryFinishedParticipants() const;
    int CurrentEntryPlayerScore() const;
    /// From 0.
    int CurrentEntryPlayerPosition() const;
    int CurrentEntryGetPosition(const std::string& playerId) const;
    ClassicRaceEndStates CurrentEntryEndState() const;
    bool CurrentEntryIsFinished() const { return CurrentEntryEndState() != ClassicRaceEndStates::None; }
    bool CurrentEntryIsRewardClaimed() const;
    int CurrentEntryLevelsPlayedSinceEventEndedCount() const;
    bool CurrentEntryHasProgressionScreenBeenShownSinceEventEnded() const;
    const ClassicRacePreviousEntryData& PreviousEntry() const { return state->PreviousEntryState; }

    // Stages.
    ClassicRaceStage GetCurrentStageConfig() const;
    int GetCurrentLevelsToBeat() const { return GetCurrentStageConfig().LevelsToBeat; }
    int GetCurrentOpponentsCount() const { return GetCurrentStageConfig().NbOpponents; }
    std::vector<int> GetCurrentBotsConfig() const;
    int MaxStage() const;
    bool IsLastStage(int stageIndex) const { return stageIndex + 1 == MaxStage(); }

    // Schedule and availability.
    bool IsEventAvailable() const { return _isEventAvailable; }
    bool IsEventAvailableWithoutConsideringConnectivity() const { return _isEventAvailableWithoutConnectivity; }
    void CacheAvailability();
    static bool IsConnected();
    int GetEventIndex(DateTime time) const;
    DateTime GetEventStartTime(DateTime time, int eventIndex) const;
    DateTime GetEventStartTime(DateTime time) const;
    DateTime GetEventEndTime(DateTime time, int eventIndex) const;
    DateTime GetEventEndTime(DateTime time) const;
    DateTime GetNextEventStartTime(DateTime now) const;
    bool HasAlreadyParticipatedInThisEvent(int week, int eventIndex, DateTime eventStartTime) const;
    bool HasCompletedAllStagesInThisEvent(int week, int eventIndex) const;
    /// The same for the occurrence of that window that starts then.
    bool HasCompletedAllStagesInThisEvent(int week, int eventIndex, DateTime eventStartTime) const;
    /// The window open at the time: false outside every window.
    bool TryCalculateJoinSettings(DateTime joinTimeUtc, int& eventInWeekIndex, int& weekInYearIndex,
                                  DateTime& eventStartTime) const;
    /// What a join now would get.
    bool TryCalculateJoinSettings(JoinSettings& settings) const;
    bool CanPlayerJoin() const { return CanJoin(_isEventAvailable); }
    bool CouldPlayerJoinIfConnected() const { return CanJoin(_isEventAvailableWithoutConnectivity); }
    /// Whether the player, still in a race that is over with nothing to claim, could join a new one once it is left.
    bool CanPlayerJoinOnceFinishedEntryIsLeft() const;
    bool ShouldDisplayButton() const;

    // Opponents.
    SocialEventPlayers GetPlayerAndBotsWithCurrentScores(const SocialEventPlayers& players) const;
    std::vector<int> GetCurrentBotsArrayScore() const;

    // Standings and end states.
    std::vector<int> GetCurrentRewardedPositions() const;
    int MinRankToWin() const;
    int MinRankToHaveRewards() const { return MinRankToWin(); }
    static void CreateParticipantsAndSortedParticipantsLists(const SocialEventPlayers& records,
                                                             std::vector<MetaEventParticipant>& participants,
                                                             std::vector<MetaEventParticipant>& sortedParticipants);
    void UpdateParticipantsLists(const SocialEventPlayers& records);
    void CheckIfPlayerWonOrLost(bool isOffline);
    bool HasPlayerCompletedAllStages() const;
    void UpdateAndDisplayProgression();

    // Rewards.
    bool CurrentEntryIsRewardAvailable() const;
    bool IsPositionRewarded(int position) const;
    static ChestType GetChestType(int position);
    std::vector<RewardSettings> GetRewardsForPosition(int position) const;
    HeldRewardList GetRewardsForCurrentEntry() const;
    static HeldRewardList GetRewardsForUIDisplay(int rank);
    static bool TryConvertRewardType(const std::string& text, RewardType& type);
    void TryClaimRewards(const std::function<void(const ClaimRewardsResult&)>& callback);
    /// Lives on after its caller, so that a claim always reaches the save.
    static Task<ClaimRewardsResult> TryClaimRewardsAsync();

    // Joining, stages and leaving.
    int GetNextStageIndex() const;
    int GetNextDifficultyVariationIndex(const std::string& playFabKey) const;
    int GetLevelsToBeat(int participationInEventIndex) const;
    bool ShouldGrantUnlimitedLivesOnJoin() const;
    static int GrantedUnlimitedLivesForFirstStageDurationInMinutes();
    /// Whether the join of the window that starts at `windowStart` paid its lives already, on any clock.
    bool JoinLivesPaidFor(DateTime windowStart) const;
    bool Join(std::string& failReason);
    /// Calls back before it returns, so a caller's callbacks may capture the caller.
    void Leave(const Action& onSuccess = {}, const Action& onFailure = {});
    static Task<bool> LeaveAsync();

    // Level outcomes.
    void OnLevelWon(const Action& onSuccess = {}, const Action& onFailure = {});
    void OnLevelWonIncreasePoints(int pointsToGrant, const Action& onSuccess = {}, const Action& onFailure = {});
    void OnLevelLost(const Action& onSuccess = {}, const Action& onFailure = {});
    void OnLevelQuit(const Action& onSuccess = {}, const Action& onFailure = {});
    bool IsSyncing() const { return _isSyncing; }

    // For testers of development builds.
    void DebugFastForwardBots(int minutes);
    /// The race runs out at the next frame.
    void DebugTimeOut();
    std::string DebugDescribe() const;
    DateTime LastSyncTime() const { return _lastSyncTime; }

    // The home screen.
    Task<> CheckSubmarine();
    Task<> CheckScreensToOpen();
    static Task<bool> TryOpenOnboardingPopup(Action continuationCallback = {});
    static Task<bool> OpenProgressionPopup();
    bool WillDisplayClassicRacePopup() const;
    void UpdateButtonAndLeaveEventIfAppropriate(Ref<UIClassicRaceButton> button);
    void DisplayAsParticipating(Ref<UIClassicRaceButton> button);
    void DisplayAsNotParticipating(Ref<UIClassicRaceButton> button);
    void OnOnboardingPopupShown();
    void OnProgressionScreenShown();
    void TrackInvitation(EventInvitationAnalyticsData::AnalyticsInvitationType invitationType, bool joined) const;
    void TrackPopupOpened() const;
    void TrackMenuClosed(double timeSinceOpened) const;
    ClassicRaceScreensToOpen ScreenToOpen() const { return _classicRaceScreenToOpen; }

    /// Run-time: the onboarding popup was shown since the last join, leave or lost participation.
    bool HasOnboardingPopupBeenShown = false;
    ClassicRaceProgressionScreenState ProgressionScreenState;
    void InitializeStateIfNeeded();

private:
    void OnSingletonAwake() override;
    void Start() override;
    void Update() override;
    void OnFocus(bool focused) override;

    void ParseTarvoLabConfig();
    void TryCacheConfigParametersAndInitialize();
    void InitializeAfterConfigParametersAreCached();
    void DoInitialize();
    void DoInitializeFullyFromPlayFab(bool newSession);
    void DoInitializeAndUpdateFromPlayFab(bool newSession);
    void DoInitializeAsNewSession();
    /// The running entry as it stands, to be kept should this start end it on a clock past its window.
    std::optional<ClassicRaceEntryEndedAhead> KeepTheRunningEntry() const;
    void TakeBackAnEndOfAClockThatRanAhead();
    /// A join or a claim makes the kept entry's end stand for good, and sends the reports held back with it.
    void ForgetTheEntryEndedAhead();
    /// A join of the window starting at `windowStart` keeps what it replaces; the kept entry is held over it, with the
    /// reports held back with it, when that window lies well past the next one after the kept entry's, as a join on
    /// a clock that had run ahead would. Any other join lets the kept entry's end stand.
    void KeepWhatAJoinReplaces(DateTime windowStart);
    /// A start finds the entry joined on a clock that had run ahead: it starts later than the next window on this
    /// clock, its reward is not claimed and it has not ended. It is let go with its one end report, and what the join
    /// replaced comes back.
    void LetGoAnEntryJoinedOnAClockAhead();
    /// A download put another copy of the race in the save since the last set-up or write: the race is set up again
    /// from it, so that nothing acts on the race as it stood before, a join would start the copy's stage a second time
    /// and a write would put the older race back over the copy. True when it did.
    bool FollowADownloadedCopy();
    /// A race set aside whose own copy came down meanwhile, as it was sent before it was set aside, takes the copy's
    /// place as it stood here, with its own competition record: with the clock before its window it stays aside, and
    /// otherwise it is back in play. The higher score of the two stands. A copy of it that ended elsewhere is that
    /// race.
    void SettleTheCopyOfARaceSetAside();
    /// A start with the clock before the window of the running race, with nothing to claim, sets the race aside as it
    /// stands, with its competition's record, so that this clock's windows have their own races.
    void SetAsideARaceBeforeItsWindow();
    /// Those let go with the progress given up, and those past the most kept, go with their one end.
    void LetGoTheRacesSetAsideThatGo();
    /// Once the clock has come to the window of the earliest race set aside, and no race in play holds the event, it
    /// is back as it stood; false when none came back. A join brings back only a race whose window is open.
    bool BringBackARaceSetAside(bool atAJoin = false);
    /// Puts `aside` in play in place of the running race, its competition's record back under the race's key.
    void PutInPlay(const ClassicRaceSetAside& aside);
    /// The race brought back takes up its opponents where they stand now, and ends if the clock says so.
    void TakeUpTheRaceBroughtBack(bool offline);
    /// The end record of the race as it stands in `aside`, sent by the caller.
    Json EndRecordOfARaceSetAside(const ClassicRaceSetAside& aside);
    /// The join of the window that starts at `windowStart` pays its lives.
    void MarkTheJoinLivesPaid(DateTime windowStart);
    /// Where an end's report waits while that end may be taken back, or none.
    KeptEntry* EndReportsHeldWith() const;
    void ForgetCompletedEventsOfOtherWeeks();
    void EndInitializationAsOff();

    void SetEventAvailable(bool value);
    void SetEventAvailableWithoutConnectivity(bool value);
    bool CanJoin(bool available) const;
    /// The joining conditions of the window open now, whoever is in a race.
    bool CanJoinWindowNow(bool available) const;

    void InitializeBots(int64_t enrollmentDate, const SocialEventData& socialEventData);
    ClassicRaceEventState& SavedState() const;
    /// The kept entry's part of a join and of letting one go, over the saved state.
    KeptEntryJoins<ClassicRaceEventState> Joins() const;
    int SessionsCount() const;

    void OnPlayerWonInGame();
    void OnPlayerWonOffline();
    void OnPlayerLostInGame();
    void OnPlayerLostOffline();
    void OnPlayerCompletedAllStages();
    void OnEventTimedOutInGame();
    void OnEventTimedOutOffline();
    void EndEntry(const char* prefix, const char* middle, ClassicRaceEndStates endState, int endSessionIndex,
                  bool capitalised);

    void OnGetSocialEventDataSuccess(const SocialEventData& socialEventData, const JoinSettings& settings,
                                     int difficultyIndex, int stageIndex);
    /// Keeps the start record of the entry just joined with the join, which is dirty, and sends it once both are
    /// written.
    void TrackStarted() const;
    /// The entry's end record as it stands, unless it is held back with the entry that a clock past its window ended.
    std::optional<Json> TrackEnded() const;
    /// The running entry's end record, as it stands; `botsScore` in place of the opponents in play.
    EventEndAnalyticsData EndData(std::optional<std::vector<int>> botsScore = std::nullopt) const;
    /// Keeps the end records with the race's state as it stands in the saved state, and sends them once that is
    /// written.
    void SendEndRecords(const std::vector<Json>& records) const;

    void OnLevelOutcome(int points, int outcome, const Action& onSuccess, const Action& onFailure);
    void ContinueAfterLevel(bool rewardWasAvailable, bool won, int points, const Action& callback);
    void DoUpdateScores(int pointsToGrant, const Action& onSuccess, const Action& onFailure);
    void TrackProgress(bool wonLastLevel, int pointsEarned) const;

    void DoPlayClassicRaceHomeAnimations(const Action& onComplete);
    bool IsAutomaticRewardDue() const;
    void LeaveFinishedEntryWhenSeen(Ref<UIClassicRaceButton> button);

    ClassicRaceConfigParameters configParameters;
    std::shared_ptr<ClassicRaceLocalState> state;
    bool _isEventAvailable = false;
    bool _isEventAvailableWithoutConnectivity = false;
    bool _isSyncing = false;
    DateTime _lastSyncTime;
    std::shared_ptr<ClassicRaceBotSystem> _botSystem;
    bool shouldCompensateForTimingOutInLevel = false;
    bool _isInitialized = false;
    bool isInitializing = false;
    bool shouldReinitializeOnSceneLoad = false;
    bool isNewSession = true;
    /// The saved state as this manager last read or wrote it: another in its place came with a download.
    const ClassicRaceLocalState* _savedStateSeen = nullptr;
    /// The entry as it stood before this start, while the start finds what ended since.
    KeptEntry* _keptByThisStart = nullptr;
    /// A set-up that ended with the race off, since the last scene start.
    bool _endedOff = false;
    Event<> _initializationEndedOff;
    ClassicRaceScreensToOpen _classicRaceScreenToOpen = ClassicRaceScreensToOpen::None;
    std::vector<MetaEventParticipant> _emptyParticipantsArray;
    /// (stage, rank) pairs already reported as paying nothing under the cached configuration.
    std::set<std::pair<int, int>> _ranksWithoutRewardsLogged;
};

} // namespace pitfold
