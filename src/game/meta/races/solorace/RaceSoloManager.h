#pragma once

#include "core/async/Task.h"
#include "core/object/Event.h"
#include "game/config/HeldRewardList.h"
#include "game/meta/races/solorace/RaceSoloRecords.h"
#include "game/telemetry/liveops/EventAnalyticsData.h"
#include "game/util/SingletonMB.h"

namespace pitfold {

enum class RaceSoloScreensToOpen { None = 0, Onboarding = 1, Progression = 2 };
ENUM_NAMES(RaceSoloScreensToOpen, None, Onboarding, Progression)

/// Runs the solo race: a weekly climb over checkpoints, one point for every won level, back to the last checkpoint for
/// every lost or quit one. It lives for the whole run of the game and starts again, with fresh configuration, after
/// every load of the game scene. Nothing leaves the device but the saved state.
struct KeptEntry;
struct RaceSoloEntryEndedAhead;

class RaceSoloManager final : public FunctioningSingletonMB<RaceSoloManager> {
public:
    static constexpr const char* DEBUG_PREFIX = "[Race Solo] ";
    static constexpr const char* EventName = "event \"RaceSolo\"";
    /// The name that its analytics records go by.
    static constexpr const char* AnalyticsName = "Davov Er";
    /// The source name of every grant.
    static constexpr const char* RewardSource = "DrillUp";

    void Describe(Fields& fields) override;

    // Start-up
    void OnPlayFabLoaded();
    void Initialize();
    void OnSceneLoaded();
    static bool TryLoadState(std::shared_ptr<RaceSoloLocalState>& state);
    void SaveState();

    bool IsInitialized() const { return _isInitialized; }
    void SetIsInitialized(bool value);
    bool IsActive() const { return _isInitialized && _isEventAvailable; }
    bool IsEventAvailable() const { return _isEventAvailable; }
    bool IsEventAvailableWithoutConsideringConnectivity() const {
        return _isEventAvailableWithoutConsideringConnectivity;
    }
    static bool IsConnected();
    /// Whether the last initialisation found the race switched off or could not read its configuration.
    bool IsOffForThisScene() const { return _isOffForThisScene; }

    // Configuration
    void CacheConfigParameters();
    void GetNextConfigurationAndConfigurationIndex(int playerLevel, DifficultyVariation& configuration,
                                                   int& levelBracketIndex, int& configurationIndex) const;
    static int GetLevelBracketConfigIndex(const std::vector<LevelBracketConfig>& levelBracketConfigs, int level);
    static LevelBracketsUserWiseConfiguration GetDefaultConfiguration();
    const RaceSoloConfigParameters& ConfigParameters() const { return _configParameters; }
    bool EventEnabled() const { return _configParameters.enabled; }
    const EventSchedule& StartDatesAndDurations() const { return _configParameters.start_date_and_duration; }
    bool AutomaticReward() const { return _configParameters.automatic_reward; }
    int AutomaticRewardGamesRequired() const { return _configParameters.automatic_reward_games_required; }
    int NoAutomaticRewardButtonDisappears() const { return _configParameters.no_automatic_rewards; }
    bool JoinAutomatically() const { return _configParameters.join_automatically; }
    bool CanEnterSameEventMoreThanOnce() const { return _configParameters.can_enter_same_event_more_than_once; }
    bool AutomaticPopupOpeningOnWin() const { return _configParameters.automatic_popup_opening_on_win; }

    // Availability and schedule
    void CacheAvailability();
    int GetEventIndex(DateTime time) const;
    bool IsInTimeInterval(DateTime time) const { return GetEventIndex(time) >= 0; }
    DateTime GetEventStartTime(DateTime time, int eventIndex) const;
    DateTime GetEventStartTime(DateTime time) const;
    DateTime GetEventEndTime(DateTime time, int eventIndex) const;
    DateTime GetEventEndTime(DateTime time) const;
    DateTime GetNextEventStartTime(DateTime now) const;

    // The end of an entry
    void Leave();
    void UpdateButtonAndLeaveEventIfAppropriate();
    /// What the last update decided about the home button.
    bool ShouldShowButton() const { return _showButton; }
    void OnPlayerWonInGame();
    void OnPlayerWonOffline();
    void OnEventTimedOutInGame();
    void OnEventTimedOutOffline();

    // Joining, outcomes and rewards
    bool CanPlayerJoin() const;
    bool CouldPlayerJoinIfConnected() const;
    bool HasAlreadyParticipatedInThisEvent(int eventWeekInYearIndex, int eventInWeekIndex,
                                           DateTime eventStartTime) const;
    bool TryCalculateJoinSettings(DateTime& joinTime, int& eventInWeekIndex, int& eventWeekInYearIndex,
                                  DateTime& eventStartTime) const;
    void Join(Action onSuccess = {}, Action onFailure = {});
    void OnLevelWon() { OnLevelEnded(RaceSoloScoreEvent::LevelWon); }
    void OnLevelLost() { OnLevelEnded(RaceSoloScoreEvent::LevelLost); }
    void OnLevelQuit() { OnLevelEnded(RaceSoloScoreEvent::LevelQuit); }

    // For testers of development builds: the window ends that much sooner, or at that time (clamped to now).
    void DebugBringEndNearer(TimeSpan by);
    void DebugSetEndTime(DateTime end);
    std::string DebugDescribe() const;
    int GetPointsPlayerWillLoseIfTheyLoseLevel() const;
    using CheckpointFilter = std::function<bool(int)>;
    std::vector<HeldRewardList> GetRewardsPerCheckpoint(int checkPointStart, int checkPointEnd,
                                                        const CheckpointFilter& filter = {}) const;
    std::vector<RewardSettings> GetAllRewards(int checkPointStart, int checkPointEnd,
                                              const CheckpointFilter& filter = {},
                                              const std::function<void(int)>& onNotClaimedRewardFound = {});
    bool TryClaimRewardsForCheckpoint(int checkpointIndex, std::vector<RewardSettings>& rewards);
    bool TryClaimAllAvailableRewards(std::vector<RewardSettings>& rewards);
    bool CurrentEntryIsRewardClaimed(int checkpointIndex) const;

    // What the screens read of the entries
    bool IsParticipating() const { return _state && _state->IsParticipating; }
    const RaceSoloEntry* CurrentEntry() const { return IsParticipating() ? _state->CurrentEntryState.get() : nullptr; }
    RaceSoloEndStates CurrentEntryEndState() const;
    bool CurrentEntryIsFinished() const;
    bool CurrentEntryIsRewardAvailable() const;
    int CurrentEntryAvailableRewardsCount() const;
    bool CurrentEntryIsLastCheckpointReached() const;
    int CurrentEntryLastCheckpointReachedIndex() const;
    int CurrentEntryScore() const;
    int CurrentEntryMaxScore() const;
    const std::vector<int>& CurrentEntryScoreProgression() const;
    const std::vector<RaceSoloCheckpointData>& CurrentEntryCheckpoints() const;
    int CurrentEntryCheckpointsCount() const;
    const std::vector<int>& CurrentEntryCheckpointRewardsClaimedIndices() const;
    DateTime CurrentEntryStartTimeUtc() const;
    DateTime CurrentEntryEndTimeUtc() const;
    int CurrentEntryConfigurationIndex() const;
    int CurrentEntryRank() const;
    int EventsPlayedCount() const { return _state ? _state->EventsPlayedCount : 0; }
    int EventEntriesCount() const { return _state ? _state->EventEntriesCount : 0; }
    const LastRaceSoloEntry& LastEntry() const { return _state->LastEntryState; }

    // Home screen, popups and analytics
    static Task<> CheckDrillUpAsync();
    Task<bool> PlayRaceSoloHomeAnimationsAsync();
    bool WillDisplaySoloRacePopup() const;
    Task<> CheckScreensToOpen();
    Task<bool> ShowOnboarding();
    static Task<bool> ShowProgressPopup();
    /// The onboarding, and the climb after it when the player goes on from there. Ends when both have closed.
    /// `direct` passes through the rules at once, as a join from the badge does.
    static Task<bool> ShowOnboardingThenClimb(bool direct = false);
    bool HasOnboardingPopupBeenShown() const { return _state && _state->HasOnboardingPopupBeenShown; }
    void SetHasOnboardingPopupBeenShown(bool value);
    bool HasFirstTimeProgressionAnimationBeenShown() const {
        return _state && _state->HasFirstTimeProgressionAnimationBeenShown;
    }
    void SetHasFirstTimeProgressionAnimationBeenShown(bool value);
    void OnProgressionScreenShown();
    /// The player closed the climb after `timeSpent` seconds: reports the close with the climb as it was shown, and then
    /// takes what it told as seen, which may set aside a climb of a later window.
    void OnProgressionScreenClosed(float timeSpent);
    std::string EventId() const;
    /// The id that the reports of a climb of the window starting at `windowStart` go under.
    static std::string EventIdOf(DateTime windowStart);
    void TrackJoined() const;
    void TrackProgress(bool wonLastLevel) const;
    void TrackEnded(EventEndAnalyticsData::EndReasonType endReason) const;
    /// The end record of the current entry as it stands.
    Json EndRecord(EventEndAnalyticsData::EndReasonType endReason) const;
    /// Keeps an end record with the race's state as it stands in the saved state, and sends it once that is written.
    void SendEndRecord(const Json& record) const;
    /// Sends what `kept` held back of the climb's end, as `SendEndRecord` sends a record once its end stands.
    static void SendTheHeldEndRecords(KeptEntry& kept);
    /// How the current entry ended, by its end state.
    EventEndAnalyticsData::EndReasonType EntryEndReason() const;
    /// Reports the end of the current entry, by its end state.
    void TrackEntryEnded() const;
    /// Reports the end of an ended entry whose last chest has just been claimed.
    void TrackEndedOnceClaimed(bool hadRewards) const;
    void TrackMenuClosed(float timeSpent) const;
    RaceSoloScreensToOpen ScreenToOpen() const { return _raceSoloScreenToOpen; }

    Event<> Initialized;
    Event<> UnInitialized;
    /// The initialisation of this scene ended without initialising: the race is off until the next scene load.
    Event<> InitializationAbandoned;
    Event<bool> IsEventAvailableChanged;
    Event<bool> IsEventAvailableWithoutConsideringConnectivityChanged;
    /// The entry changed in a way that its views show: a join, a claim, a level, an end.
    static inline Event<> StateChanged;
    /// The home button is to fill its bar up to the live score.
    static inline Event<> ButtonAnimationRequested;

private:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    Task<> TryCacheConfigParametersAndInitializeAsync();
    void InitializeAfterConfigParametersAreCached();
    void DoInitialize();
    void DoInitializeAsNewSession();
    /// The start's look at the saved climb, keeping it as it stood should a clock past its window time it out.
    void DoInitializeAsNewSessionKeepingAnEndOfAClockAhead();
    /// Notes the latest moment that the clock has shown.
    void FollowTheClock();
    /// The clock is the player's: one set back into a window that had ended joins it again, and once the clock is
    /// right, that entry is taken back if it paid nothing, as if never joined. Tells whether it was.
    bool TakeBackAnEntryOfAClockSetBack();
    /// A running climb whose window this start's clock stands before makes way for this clock's climbs, which it would
    /// otherwise keep back until the clock came to it: it is set aside as it stands, nothing of its end sent. The clock
    /// may have run ahead for its join, or be set back from the right one; either way the climb is its window's own.
    void SetAsideAClimbBeforeItsWindow();
    /// Puts the earliest climb set aside whose window this clock has reached back in the race, where no climb in play
    /// holds it: inside its window it goes on, past it it ends as any climb found over does. One whose window the race
    /// has seen through with another climb goes, with its end unless that climb was this one. Whether one came back.
    bool BringBackAClimbSetAside();
    /// Sends the end of each climb set aside that the progress kept at a conflict let go, and of the earliest ones past
    /// the most kept, and forgets them.
    void LetGoTheClimbsSetAsideThatGo();
    /// The end record of `climb`, set aside, as it stands.
    Json EndRecordOfAClimbSetAside(const std::shared_ptr<RaceSoloEntry>& climb);
    /// Marks the chest of `checkpointIndex` paid in the running climb's window, whichever climb comes to it again.
    void MarkTheChestPaid(int checkpointIndex);
    /// The running climb as it stands, to be kept should this start time it out on a clock past its window.
    std::optional<RaceSoloEntryEndedAhead> KeepTheRunningEntry() const;
    /// A start back inside the window of a climb that a start past it timed out takes the climb up again; one past
    /// the window again lets that end stand.
    void TakeBackAnEndOfAClockThatRanAhead();
    /// A join makes the kept climb's end stand for good, and sends its held records.
    void ForgetTheEntryEndedAhead();
    /// What the current climb has claimed is claimed too in the climb kept as it stood before a clock past its window
    /// ended it: should that climb come back, those chests are paid already, and its later ones still to be earned.
    void KeepTheClaimsWithTheEntryEndedAhead();
    /// Where the end record `record` waits while the end of its climb may still be taken back; none sends it now.
    KeptEntry* EndReportsHeldWith(const Json& record) const;
    void AbandonInitialization();
    /// Gives the loss warning's and the quit confirmation's rows of the climb what they show.
    void BindLevelEndScreens();
    void SetIsEventAvailable(bool value);
    void SetIsEventAvailableWithoutConsideringConnectivity(bool value);
    void DisplayAsParticipating();
    void DisplayAsNotParticipating();
    void EndEntry(RaceSoloEndStates endState, int endSessionIndex);
    void OnLevelEnded(RaceSoloScoreEvent scoreEvent);
    /// The onboarding comes before anything else of a climb that is still running.
    bool IsOnboardingDue() const;
    bool IsResultDue() const;
    void DoPlayRaceSoloHomeAnimations();
    RaceSoloEntry& Entry() const { return *_state->CurrentEntryState; }

    RaceSoloConfigParameters _configParameters;
    std::shared_ptr<RaceSoloLocalState> _state;
    bool _isEventAvailable = false;
    bool _isEventAvailableWithoutConsideringConnectivity = false;
    bool _isInitialized = false;
    bool isInitializing = false;
    bool shouldReinitializeOnSceneLoad = false;
    bool isNewSession = true;
    bool shouldCompensateForTimingOutInLevel = false;
    bool _isOffForThisScene = false;
    bool _showButton = false;
    RaceSoloScreensToOpen _raceSoloScreenToOpen = RaceSoloScreensToOpen::None;
    /// While a start decides whether it keeps the climb it found running, what it reports of that climb's end.
    KeptEntry* _keptByThisStart = nullptr;
};

} // namespace pitfold
