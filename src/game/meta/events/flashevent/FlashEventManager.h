#pragma once

#include "game/config/ChestType.h"
#include "game/config/RewardsForward.h"
#include "game/meta/events/FlashEventConfig.h"
#include "game/meta/events/flashevent/FlashEventBotSystem.h"
#include "game/meta/events/flashevent/FlashEventRecords.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

class FlashEventState;
struct FlashEventEntryEndedAhead;
struct KeptEntry;
template <class Saved>
class KeptEntryJoins;
struct SocialEventData;
class UIFlashEventButton;

enum class FlashEventScreensToOpen { None = 0, Onboarding = 1, Progression = 2 };
ENUM_NAMES(FlashEventScreensToOpen, None, Onboarding, Progression)

/// The flash event: while a weekly window is open the player joins an entry and fights one timed duel per stage of a
/// small ladder, each against one simulated opponent; a won level adds points to the running duel, fewer the more
/// tries it took, and a won stage pays its rewards. It lives for the whole run of the game; its screens and button
/// belong to the game scene. Its code is split by subject: FlashEventManager.cpp (state, configuration, schedule and
/// availability), -Duels, -Levels, -Startup, -Rewards and -Home.
class FlashEventManager final : public FunctioningSingletonMB<FlashEventManager> {
public:
    static constexpr const char* EVENT_ID = "FlashEvent";
    static constexpr const char* DEBUG_PREFIX = "[Flash Event] ";
    static constexpr const char* EventName = "Zezevoz uvav";
    /// Who pays and who is paid, in the resource reports.
    static constexpr const char* ResourceSource = "ZezevozUvav";

    using EndReasonType = EventEndAnalyticsData::EndReasonType;
    using Callback = std::function<void()>;

    struct ClaimRewardsResult {
        static ClaimRewardsResult CreateFailure();
        static ClaimRewardsResult CreateSuccess(ChestType chestType, std::vector<RewardSettings> rewards);

        bool Success = false;
        pitfold::ChestType ChestType{};
        std::vector<RewardSettings> Rewards;
    };

    // Set-up.
    bool IsInitialized() const { return _isInitialized; }
    void SetIsInitialized(bool value);
    void OnPlayFabLoaded();
    void OnSceneLoaded();
    void Initialize();
    static bool TryLoadState(std::shared_ptr<FlashEventLocalState>& state);
    void SaveState();
    Event<> Initialized;
    /// Any change of the running duel's record.
    static inline Event<> CurrentDuelStateChanged;
    Event<bool> IsEventAvailableChanged;
    Event<bool> IsEventAvailableWithoutConsideringConnectivityChanged;

    // Configuration.
    const FlashEventConfig& Config() const;
    static std::string PlayFabKey() { return EVENT_ID; }
    bool EventEnabled() const { return Config().Enabled; }
    int LevelAppearance() const { return Config().LevelAppearance; }
    const std::vector<int>& WeekAppearance() const { return Config().WeekAppearance.Value; }
    const EventSchedule& StartDatesAndDurations() const { return Config().StartDateAndDuration.Value; }
    int BattleDuration() const { return Config().BattleDuration; }
    int PricingCoins() const { return Config().PricingCoins; }
    const std::vector<int>& CollectablesPerTry() const { return Config().CollectablesPerTry.Value; }
    const std::vector<BotSelectionCriteriaDataEntry>& BotSelectionConfig() const { return Config().BotSelectionConfig; }
    BotSelectionCriteria GetBotSelectionCriteria() const;
    std::string BotSelectionPlayerSkill() const;
    static int GetLevelBracketConfigIndex(const std::vector<FlashEventLevelBracket>& brackets, int level);
    /// The ladder for a player about to play `playerLevel`; the built-in one when the configuration has none.
    void GetLevelBracketAndStages(int playerLevel, int& bracketIndex, std::vector<FlashEventStage>& stages) const;
    static FlashEventLevelBracket GetDefaultConfiguration();
    /// A configuration as text for the debug views: one labelled member a line, each line led by `linePrefix`.
    static std::string GetConfigString(const FlashEventConfig& config, std::string_view linePrefix = {});
    std::vector<FlashEventStageData> GetStages(int playerLevel) const;

    // The local state.
    const FlashEventLocalState& State() const { return *state; }
    bool IsParticipating() const { return state && state->IsParticipating; }
    int EventsPlayedCount() const { return state ? state->EventsPlayedCount : 0; }
    int EventEntriesCount() const { return state ? state->EventEntriesCount : 0; }
    int BotSystemSeed() const { return state ? state->BotSystemSeed : 0; }
    bool HasOnboardingPopupEverBeenShown() const { return state && state->HasOnboardingPopupBeenShown; }
    bool HasInfoScreenEverBeenShown() const { return state && state->HasInfoScreenBeenShown; }
    bool HasOnboardingPopupBeenShownThisSession = false;
    bool IsSyncing() const { return _isSyncing; }
    DateTime LastSyncTime() const { return _lastSyncTime; }
    const std::shared_ptr<SocialEventPlayersData>& CachedBotData() const { return _cachedBotData; }

    // The current entry: neutral values while not participating.
    const FlashEventEntry* CurrentEntry() const;
    int CurrentEntryWeekInYearIndex() const;
    int CurrentEntryEventInWeekIndex() const;
    DateTime CurrentEntryStartTimeUtc() const;
    DateTime CurrentEntryEndTimeUtc() const;
    int CurrentEntryLevelBracketIndex() const;
    const std::vector<FlashEventStageData>& CurrentEntryStages() const;
    int CurrentEntryStagesCount() const { return int(CurrentEntryStages().size()); }
    int CurrentEntryEntryIndex() const;
    DateTime CurrentEntryJoinTimeUtc() const;
    int CurrentEntryDuelEntriesCount() const;
    int CurrentEntryTotalPlayerScore() const;
    const std::vector<int>& CurrentEntryStageRewardsClaimedIndices() const;
    bool CurrentEntryIsRewardClaimed(int stageIndex) const;
    FlashEventEndStates CurrentEntryEndState() const;
    bool CurrentEntryIsFinished() const { return CurrentEntryEndState() != FlashEventEndStates::None; }
    bool CurrentEntryIsRewardAvailable() const { return CurrentEntryAvailableRewardsCount() > 0; }
    int CurrentEntryAvailableRewardsCount() const;
    bool CurrentEntryIsLastStageWon() const;
    int CurrentEntryHighestReachedStageIndex() const;
    int CurrentEntryHighestWonStageIndex() const;
    int CurrentEntryLevelsPlayedSinceLastTimeRewardBecameAvailableCount() const;
    int CurrentEntryLevelsPlayedSinceEventEndedCount() const;
    int CurrentEntryLevelsPlayedSinceEventEndedWhileNoRewardAvailableCount() const;
    bool CurrentEntryHasProgressionScreenBeenShownSinceEventEnded() const;

    // The duel in the current slot, and the one before it.
    bool CurrentEntryIsParticipatingInDuel() const;
    const FlashEventDuelState* CurrentDuel() const;
    std::string CurrentEntryCurrentDuelPlayFabEventId() const;
    int CurrentEntryCurrentDuelStageIndex() const;
    int CurrentEntryCurrentDuelJoinIndex() const;
    int CurrentEntryCurrentDuelPlayerScore() const;
    DateTime CurrentEntryCurrentDuelEndTime() const;
    DateTime CurrentEntryCurrentDuelJoinTime() const;
    FlashEventDuelEndStates CurrentEntryCurrentDuelEndState() const;
    bool CurrentEntryCurrentDuelIsFinished() const;
    bool CurrentEntryCurrentDuelHasProgressionPopupBeenShownSinceEnding() const;
    int CurrentEntryPreviousDuelStageIndex() const;
    int CurrentEntryPreviousDuelJoinIndex() const;
    int CurrentEntryPreviousDuelPlayerScore() const;
    FlashEventDuelEndStates CurrentEntryPreviousDuelEndState() const;
    const FlashEventPreviousEntryData& PreviousEntry() const { return state->PreviousEntryState; }

    /// What the duel views showed last.
    FlashEventProgressionScreenState ProgressionScreenState;
    void InitializeStateIfNeeded();

    // Schedule.
    int GetEventIndex(DateTime time) const;
    bool IsInTimeInterval(DateTime time) const { return GetEventIndex(time) >= 0; }
    DateTime GetEventStartTime(DateTime time, int index) const;
    bool TryGetEventStartTime(DateTime time, DateTime& start) const;
    DateTime GetEventEndTime(DateTime time, int index) const;
    DateTime GetEventEndTime(DateTime time) const;
    bool TryGetEventEndTime(DateTime time, DateTime& end) const;
    DateTime GetNextEventStartTime(DateTime now) const;
    DateTime GetDuelEndTime(DateTime time, int index) const;
    DateTime GetDuelEndTime(DateTime time) const;
    bool TryCalculateJoinSettings(DateTime joinTime, int& eventInWeekIndex, int& weekInYearIndex,
                                  DateTime& eventStartTime) const;

    // Availability.
    bool IsEventAvailable() const { return _isEventAvailable; }
    bool IsEventAvailableWithoutConsideringConnectivity() const { return _isEventAvailableWithoutConnectivity; }
    static bool IsConnected();
    bool CacheAvailability(int completedLevels, DateTime now);
    bool CanPlayerJoin() const;
    bool CouldPlayerJoinIfConnected() const;
    bool CouldPlayerJoinAtTimeIfConnected(DateTime time) const;
    bool HasAlreadyParticipatedInThisEvent(int weekInYearIndex, int eventInWeekIndex, DateTime eventStartTime) const;
    bool CanPlayerJoinDuel() const;
    bool CouldPlayerJoinDuelAtTimeIfConnected(DateTime time) const;
    /// At least a whole duel is left before the window's end.
    bool IsLateForADuel(DateTime now) const;
    bool ShouldDisplayButton() const;
    void UpdateButtonAndLeaveEventIfAppropriate(Ref<UIFlashEventButton> button);
    void DisplayAsParticipating(Ref<UIFlashEventButton> button);
    void DisplayAsNotParticipating(Ref<UIFlashEventButton> button);

    // Entries and duels. These call back before they return, so a caller's callbacks may capture the caller: a paid
    // join takes its coins in its success callback, while the screen or banner that was tapped is still there.
    void Join(Callback onSuccess = {}, Callback onFailure = {});
    void JoinDuel(Callback onSuccess = {}, Callback onFailure = {});
    void LeaveDuel(Callback onSuccess = {}, Callback onFailure = {});
    void Leave(Callback onSuccess = {}, Callback onFailure = {});
    int GetNextStageIndex() const;
    int GetBotScore() const;
    /// The 32-bit hash of a time's ticks.
    static int HashOfTime(DateTime time);
    /// The player loses below the opponent, and with no point at all.
    static bool PlayerWinsDuel(int playerScore, int opponentScore) {
        return playerScore >= 1 && playerScore >= opponentScore;
    }

    // Level outcomes.
    int GetPointsToGrant(int attemptIndex) const;
    int GetPointsPlayerWillNotGainIfTheyQuitLevel(int attemptIndex) const;
    int GetPointsPlayerWillNotGainIfTheyLoseLevel(int attemptIndex) const {
        return GetPointsPlayerWillNotGainIfTheyQuitLevel(attemptIndex);
    }
    void OnLevelWon(int attemptIndex, Callback onSuccess = {}, Callback onFailure = {});
    void OnLevelLost(Callback onSuccess = {}, Callback onFailure = {});
    void OnLevelQuit(Callback onSuccess = {}, Callback onFailure = {});

    // Rewards.
    std::vector<RewardSettings> GetRewardsForStage(int stageIndex) const;
    static ChestType GetChestType(int stageIndex, int stagesCount);
    void TryClaimRewardsForStage(int stageIndex, const std::function<void(const ClaimRewardsResult&)>& onComplete);
    void TryClaimAllAvailableRewards(const std::function<void(const ClaimRewardsResult&)>& onComplete);
    bool HasClaimedAllRewards() const;
    int GetClaimedStageRewardsCount() const;
    std::vector<std::vector<RewardSettings>> GetGrantedRewardPerStage() const;
    std::vector<RewardSettings> GetAllGrantedRewards() const;
    std::vector<RewardSettings> GetAllAvailableRewards(int& highestNotClaimedStage,
                                                       const std::function<void(int)>& onNotClaimedStageIndex) const;

    // Analytics.
    std::string GetEventId(int stageNumber) const;
    static std::string GetDuelStatus(FlashEventDuelEndStates endState);
    void TrackJoinedEvent() const;
    void TrackProgress(bool won, int attemptIndex) const;
    void TrackEventEnded(EndReasonType endReason);
    /// Keeps the stages' end records with their marks in the saved state, and sends them once that is written.
    void SendEndRecords(const std::vector<Json>& records) const;
    void TrackInvitation(bool hasJoined, EventInvitationAnalyticsData::AnalyticsInvitationType invitationType) const;
    void TrackMenuClosed(double timeSpent) const;

    // Home.
    Task<> CheckZezeVozUvavAsync();
    Task<> CheckScreensToOpen();
    static Task<bool> ShowOnboarding();
    static Task<bool> ShowProgressPopup();
    void OnOnboardingPopupShown();
    void OnInfoScreenShown();
    void OnProgressionScreenShown();
    FlashEventScreensToOpen ScreenToOpen() const { return _flashEventScreenToOpen; }
    /// The button and the progression screen show what changed, if they are there.
    void RefreshViews();

    // For developers.
    /// As if that many minutes had passed for the entry and its duel: their times move back, and the opponent plays
    /// on. Ends that have passed are noticed at the next frame, as with the real clock.
    void MoveEntryTimesBack(int minutes);

private:
    void OnSingletonAwake() override;
    void Start() override;
    void Update() override;

    // Set-up.
    void DoInitialize();
    void ReconcileFromStoreAlone();
    void ReconcileWithStore();
    void DoInitializeAsNewSession();
    /// The running entry as it stands, to be kept should this start end it on a clock past its window.
    std::optional<FlashEventEntryEndedAhead> KeepTheRunningEntry() const;
    /// Puts back the entry ended ahead as it stood before that end, with its duel.
    void PutBackTheEntryEndedAhead();
    void TakeBackAnEndOfAClockThatRanAhead();
    /// A join makes the kept entry's end stand for good, and sends the reports held back with it.
    void ForgetTheEntryEndedAhead();
    /// A join of the window starting at `windowStart` keeps what it replaces; the kept entry is held over it, with the
    /// reports held back with it, when that window lies well past the next one after the kept entry's, as a join on
    /// a clock that had run ahead would. Any other join lets the kept entry's end stand.
    void KeepWhatAJoinReplaces(DateTime windowStart);
    /// A start finds the entry joined on a clock that had run ahead: it starts later than the next window on this
    /// clock, and nothing of it is claimed nor ended. It is let go with its one end report, and what the join
    /// replaced comes back.
    void LetGoAnEntryJoinedOnAClockAhead();
    /// A stage claimed after a start past the window ended the entry stays claimed should the entry come back, and
    /// the end is left as it was: the right clock may still bring the entry back to run its later duels.
    void KeepTheClaimsWithTheEntryEndedAhead(const std::vector<int>& stages);
    /// Where an end's report waits while that end may be taken back, or none.
    KeptEntry* EndReportsHeldWith() const;
    FlashEventState& SavedState() const;
    /// The kept entry's part of a join and of letting one go, over the saved state.
    KeptEntryJoins<FlashEventState> Joins() const;
    static int SessionsCount();
    static int PlayerLevel();
    static DateTime Now();

    // Availability.
    void SetEventAvailable(bool value);
    void SetEventAvailableWithoutConnectivity(bool value);
    void RefreshAvailability(bool store);
    void OnEventBecameAvailable();
    void OnEventBecameUnavailable();
    bool CanJoinAt(bool available, DateTime time) const;
    bool CanJoinDuelAt(bool available, DateTime time) const;

    // Duels.
    FlashEventEntry* MutableEntry();
    void InitializeBots(const std::string& duelId, DateTime startDate, DateTime endDate, SocialEventData& cacheTarget,
                        bool forceNew);
    std::string ChooseArchetype(bool restoring);
    void SetDuelStatus(FlashEventDuelEndStates endState);
    void FinishTimedOutDuel(bool offline);
    void OnDuelTimedOutInGame();
    void OnDuelTimedOutOffline();
    void OnPlayerWonInGame();
    void OnPlayerWonOffline();
    void OnEventTimedOutInGame();
    void OnEventTimedOutOffline();
    void EndEntry(FlashEventEndStates endState, int endSessionIndex);
    void ForgetDuel();
    EndReasonType LeftEntryEndReason(const FlashEventPreviousEntryData& snapshot) const;

    // Levels.
    void OnLevelOutcome(bool won, int attemptIndex, const char* verb, Callback onSuccess, Callback onFailure);
    void AdvanceAfterEndCounters(int availableBefore);
    void ContinueAfterLevel(int availableBefore, bool connected, bool won, int attemptIndex, const Callback& callback);
    void GivePoints(int pointsToGrant, Callback onSuccess, Callback onFailure);
    void UpdateCurrentDuelStateFromPlayFab(SocialEventData& record);
    void ProcessDuelParticipation(DateTime now);
    static bool IsPlayingALevel();
    void OpenProgressionScreenIfAtHome();
    /// Opens it unless it is open; nothing waits for it.
    static void OpenProgressionScreen();

    // Home.
    void DoPlayFlashEventHomeAnimations();

    mutable std::optional<FlashEventConfig> _config;
    std::shared_ptr<FlashEventLocalState> state;
    std::vector<FlashEventStageData> _emptyStagesArray;
    std::vector<int> _emptyIntArray;
    bool _isSyncing = false;
    DateTime _lastSyncTime;
    std::shared_ptr<FlashEventBotSystem> _botSystem;
    std::shared_ptr<SocialEventPlayersData> _cachedBotData;
    bool shouldCompensateForTimingOutInLevel = false;
    bool _isEventAvailable = false;
    bool _isEventAvailableWithoutConnectivity = false;
    bool _isInitialized = false;
    bool isInitializing = false;
    bool shouldReinitializeOnSceneLoad = false;
    bool isNewSession = true;
    /// The entry as it stood before this start, while the start finds what ended since.
    KeptEntry* _keptByThisStart = nullptr;
    FlashEventScreensToOpen _flashEventScreenToOpen = FlashEventScreensToOpen::None;
};

} // namespace pitfold
