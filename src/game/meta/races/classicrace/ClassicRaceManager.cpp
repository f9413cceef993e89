/*
 * Sets up the race event, caches its configuration and answers questions about its schedule, its
 * current entry and its opponents. The backend's loading callback reads the saved state and then
 * runs the set-up: cache the configuration, work out availability, and either go on to
 * DoInitialize or end with the race off. Once the backend has loaded, each scene load runs the
 * set-up again. The entry getters go through CurrentEntry and fall back to neutral values outside
 * a race. Join checks combine an availability flag cached by CacheAvailability with a fresh look
 * at the schedule, so that flag has to be cached first.
 */
#include "game/meta/races/classicrace/ClassicRaceManager.h"

#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/PlayfabSocialEventsModule.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/gameflow/GameManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/races/MetaEventManagersInitializer.h"
#include "game/meta/races/classicrace/ClassicRaceBotSystem.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/classicrace/ClassicRaceTunables.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "game/util/schedule/MetaEventUtils.h"
#include "sdk/config/TypedConfig.h"

namespace pitfold {
namespace {

// Wait before the second and last attempt of one set-up to cache the configuration.
constexpr float RetryCachingSeconds = 3;

// Returns false while there is no manager. True means that OnSceneLoaded was called, not that the
// race is set up: before the backend has loaded, that call does nothing.
const MetaEventManagersInitializer::Registrar InitializerSlot("ClassicRace", [] {
    const Ref<ClassicRaceManager> manager = ClassicRaceServices::Manager();
    if (!manager) return false;
    manager->OnSceneLoaded();
    return true;
});

std::string Name() {
    return "event \"Race\"";
}

// The message is formatted first and then passed as an argument, so braces inside a formatted
// value, such as a piece of JSON, are not read as placeholders a second time.
template <class... Args>
void Info(fmt::format_string<Args...> format, Args&&... args) {
    Log::Info("{}{}", ClassicRaceManager::LogTag, fmt::format(format, std::forward<Args>(args)...));
}

template <class... Args>
void Warn(fmt::format_string<Args...> format, Args&&... args) {
    Log::Warning("{}{}", ClassicRaceManager::LogTag, fmt::format(format, std::forward<Args>(args)...));
}

// Reading the text and converting it to Config share one try block, so malformed JSON and JSON of
// the wrong shape both end as nullopt with an error in the log. `what` names the document in that
// error.
template <class Config>
std::optional<Config> ParseDocument(const std::string& text, const char* what) {
    try {
        return FromJson<Config>(Json::Parse(text, what));
    } catch (const std::exception& error) {
        Log::Error("{}Failed to parse {} config JSON: {}", ClassicRaceManager::LogTag, what, error.what());
        return std::nullopt;
    }
}

} // namespace

REGISTER_TYPE(ClassicRaceManager);

// Start-up --------------------------------------------------------------------------------------------------------

void ClassicRaceManager::OnSingletonAwake() {
    // Gives the manager a state to work on until the saved one is loaded; State() and
    // PreviousEntry() dereference it without a check.
    state = ClassicRaceLocalState::GetDefault();
    // Before the level's own checkpoint saves what changed.
    GameEventsProxy::OnLevelCompleted.Subscribe(this, [this](const LevelCompletedData&) { OnLevelWon(); });
    GameManager::OnGameLost.Subscribe(this, [this] { OnLevelLost(); });
    GameManager::OnGameQuit.Subscribe(this, [this] { OnLevelQuit(); });
}

// Registers for the backend's load instead of setting up at once, because the saved state is read
// when that load is done. With no backend nothing is registered, and scene loads then leave the
// race alone too, as OnPlayFabLoaded is what lets them set it up.
void ClassicRaceManager::Start() {
    IPlayfabManager* backend = ClassicRaceServices::Backend();
    if (!backend || !backend->Loading()) return Log::Error("{}The backend is missing; the race stays off.", LogTag);
    backend->Loading()->RegisterLoadingCallback(this, [this] { OnPlayFabLoaded(); });
}

void ClassicRaceManager::OnPlayFabLoaded() {
    // Unregistering first keeps a later load from running this first set-up again; from here on,
    // scene loads repeat it.
    if (IPlayfabManager* backend = ClassicRaceServices::Backend(); backend && backend->Loading())
        backend->Loading()->UnregisterLoadingCallback(this);
    // Has to come before Initialize: CacheAvailability reads from the state whether the player is
    // in a race and which events are completed.
    TryLoadState(state);
    Initialize();
    // Raised last, so that a scene that loads before the backend does cannot start a set-up on the
    // default state.
    shouldReinitializeOnSceneLoad = true;
}

void ClassicRaceManager::OnSceneLoaded() {
    if (!shouldReinitializeOnSceneLoad) return;
    // The previous scene's wait for an off race is over; this scene reads the configuration afresh.
    _endedOff = false;
    // Initialize refuses to run on a manager that is already set up, so the flag is dropped first.
    // If a set-up is still waiting for its retry, this call changes nothing, Initialize just
    // warns, and the pending retry finishes the work.
    SetIsInitialized(false);
    Initialize();
}

bool ClassicRaceManager::TryLoadState(std::shared_ptr<ClassicRaceLocalState>& loaded) {
    const auto saved = ClassicRaceServices::Save() ? PfdSaveGame::TryGet<ClassicRaceEventState>() : nullptr;
    if (saved && saved->State) {
        // The pointer is shared, not the contents copied: from here the manager and the save hold
        // the same object, and a change made through `state` is a change to the saved one.
        loaded = saved->State;
        return true;
    }
    Log::Info("{}Couldn't load ClassicRaceLocalState because ClassicRaceEventState is missing!", LogTag);
    // The default is not put into the save here; that takes a SaveState.
    loaded = ClassicRaceLocalState::GetDefault();
    return false;
}

// Puts the manager's state into the save and marks it dirty. Without a save it does nothing, and
// the state lives on in memory alone.
void ClassicRaceManager::SaveState() {
    if (!ClassicRaceServices::Save()) return;
    SavedState().State = state;
    // Remembers the address just stored, so that FollowADownloadedCopy does not take this
    // manager's own write for a download.
    _savedStateSeen = state.get();
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
}

bool ClassicRaceManager::FollowADownloadedCopy() {
    if (!_isInitialized || isInitializing || !ClassicRaceServices::Save()) return false;
    const ClassicRaceLocalState* saved = SavedState().State.get();
    // Copies are told apart by address, not by content: an object that is neither the one last
    // seen nor the one in play was put there by someone else. A save with no race in it gives
    // nothing to follow.
    if (!saved || saved == _savedStateSeen || saved == state.get()) return false;
    Log::Info("{}A copy of the race came down: the race is set up again from it.", LogTag);
    SetIsInitialized(false);
    Initialize();
    return true;
}

ClassicRaceEventState& ClassicRaceManager::SavedState() const {
    return PfdSaveGame::Get<ClassicRaceEventState>();
}

int ClassicRaceManager::SessionsCount() const {
    return PfdSaveGame::Get<PlayerState>().SessionsCount();
}

// Raises an event just on a real change, so setting the same value twice is silent. That early
// return also leaves isInitializing as it was: passing false during a first set-up does not cancel
// it. After a change the flag is cleared last, once the subscribers have run.
void ClassicRaceManager::SetIsInitialized(bool value) {
    if (_isInitialized == value) return;
    _isInitialized = value;
    if (value) {
        Info("Initialized.");
        Initialized.Raise();
    } else {
        Info("Un-initialized.");
        UnInitialized.Raise();
    }
    isInitializing = false;
}

Task<bool> ClassicRaceManager::WhenInitializedOrOff() {
    // The outcomes already reached are checked before subscribing. The events are not raised again
    // for a late listener, which would otherwise wait for the next set-up.
    if (_isInitialized) co_return true;
    if (_endedOff) co_return false;
    const CompletionSource<bool> ended;
    // Both are heard for as long as this waits, and by this wait only.
    const Object waiting;
    Initialized.Subscribe(&waiting, [ended] { ended.SetResult(true); });
    _initializationEndedOff.Subscribe(&waiting, [ended] { ended.SetResult(false); });
    co_return co_await ended.GetTask();
}

// Starts one set-up at a time. If the first attempt finds no tunables, a second follows after
// RetryCachingSeconds, and isInitializing stays set in between so that another request cannot
// start a parallel set-up.
void ClassicRaceManager::Initialize() {
    if (isInitializing) return Warn("Requested initialization, but is already initializing.");
    if (_isInitialized) return Warn("Requested initialization, but is already initialized.");
    isInitializing = true;
    if (TryCacheConfigParameters())
        InitializeAfterConfigParametersAreCached();
    else
        Invoke("TryCacheConfigParametersAndInitialize", RetryCachingSeconds,
               [this] { TryCacheConfigParametersAndInitialize(); });
}

void ClassicRaceManager::TryCacheConfigParametersAndInitialize() {
    // The result is ignored on purpose of ending the wait: after a second failure the parameters
    // are at their defaults, and the next step decides on those instead of scheduling a third
    // attempt.
    TryCacheConfigParameters();
    InitializeAfterConfigParametersAreCached();
}

void ClassicRaceManager::InitializeAfterConfigParametersAreCached() {
    // Comes before the branch, so the availability flags already fit the new configuration when
    // DoInitialize starts.
    CacheAvailability();
    if (configParameters.enabled) {
        // An earlier set-up that ended with the race off has deactivated the object, so it is
        // activated again before the set-up goes on.
        SetActive(true);
        return DoInitialize();
    }
    EndInitializationAsOff();
}

void ClassicRaceManager::EndInitializationAsOff() {
    SetEventAvailable(false);
    SetEventAvailableWithoutConnectivity(false);
    // Both flags are settled before the event is raised: a listener that asks for a new set-up is
    // not refused as already initializing, and one that calls WhenInitializedOrOff again gets
    // false at once.
    isInitializing = false;
    _endedOff = true;
    // A home check that waits for the race goes on without it.
    _initializationEndedOff.Raise();
    SetActive(false);
}

// Configuration ---------------------------------------------------------------------------------------------------

bool ClassicRaceManager::TryCacheConfigParameters() {
    // Starts from defaults, so that a failed attempt cannot leave the previous configuration in
    // force. The logged ranks go with it, since they were reported under the old one.
    configParameters = {};
    _ranksWithoutRewardsLogged.clear();
    const std::shared_ptr<ABTestManager> tunables = ClassicRaceServices::Tunables();
    if (!tunables) {
        Warn("Can not cache config parameters because could not find ABTestManager.");
        // False asks Initialize for a retry, which makes sense here because the tunables may still
        // turn up.
        return false;
    }
    if (!TypedConfig::IsInitialized())
        Warn("Caching config parameters before Caddis is initialized. This will probably cause problems.");
    try {
        configParameters.enabled = ClassicRaceTunables::Enabled(*tunables);
        configParameters.playfab_key = PlayFabKey;
        configParameters.level_appearance = ClassicRaceTunables::LevelAppearance(*tunables);
        configParameters.week_appearance = ClassicRaceTunables::WeekAppearance(*tunables);
        configParameters.start_date_and_duration =
            EventStartDateAndDurationHelper::GetSerializableStartDatesAndDurations(
                ClassicRaceTunables::StartDateAndDuration(*tunables));
        configParameters.difficulty_variation_start = ClassicRaceTunables::DifficultyVariationStart(*tunables);
        configParameters.difficulty_variation_rule = ClassicRaceTunables::DifficultyVariationRule(*tunables);
        configParameters.automatic_reward = ClassicRaceTunables::AutomaticReward(*tunables);
        configParameters.automatic_reward_games_required = ClassicRaceTunables::AutomaticRewardGamesRequired(*tunables);
    } catch (const std::exception& error) {
        // A schedule or list that cannot be read leaves the race off until the next scene.
        Log::Error("{}Error while caching config parameters: {}", LogTag, error.what());
        // Drops whatever was read before the exception, so a half-filled configuration is never
        // used. True means there is nothing to wait for: the set-up goes on with the defaults and
        // no retry is scheduled.
        configParameters = {};
        return true;
    }
    // These three are fixed here and not read from tunables. With
    // can_enter_same_event_more_than_once true, the checks through
    // HasAlreadyParticipatedInThisEvent do not hold a join back; completing all stages still does.
    configParameters.no_automatic_rewards = 1;
    configParameters.join_automatically = false;
    configParameters.can_enter_same_event_more_than_once = true;
    ParseTarvoLabConfig();
    Info("Cached configuration.");
    return true;
}

void ClassicRaceManager::ParseTarvoLabConfig() {
    // Each document stands alone, and one that cannot be read is taken as absent: the race runs on the fallback stage,
    // or without opponents, rather than going away for every player until a readable one comes.
    const ABTestManager& tunables = *ClassicRaceServices::Tunables();
    // The tunables are dereferenced without a check, so this may run only after
    // TryCacheConfigParameters has found them.
    if (const std::string stages = ClassicRaceTunables::StagesConfig(tunables); stages.empty()) {
        Warn("Stages config JSON is empty, using fallback configuration.");
    } else {
        configParameters.stages_config = ParseDocument<ClassicRaceStagesConfig>(stages, "stages");
        if (configParameters.stages_config)
            Info("Successfully parsed stages config with {} stages.", configParameters.stages_config->Stages.size());
    }
    if (const std::string bots = ClassicRaceTunables::StageBotsConfig(tunables); bots.empty()) {
        Warn("Bots config JSON is empty, using fallback configuration.");
    } else {
        configParameters.bots_config = ParseDocument<ClassicRaceBotsConfig>(bots, "bots");
        if (configParameters.bots_config) Info("Successfully parsed bots config.");
    }
}

// Identity and queries ---------------------------------------------------------------------------------------------

bool ClassicRaceManager::IsLocalPlayer(const std::string& playerId) {
    return ClassicRaceServices::Identity() && playerId == ClassicRaceServices::Identity()->GetPlayerId();
}

// Within a race the id keeps the entry's start date for as long as the race runs. Outside one it
// takes today's UTC date and stage 1, so it changes from day to day. Stage index 2 is written as
// "stage_3".
std::string ClassicRaceManager::EventId() const {
    DateTime start = CurrentEntryStartTimeUtc();
    if (!IsParticipating() || start == DateTime()) start = ClassicRaceServices::Clock()->UtcNow();
    return fmt::format("submarine_race_{}_stage_{}", start.ToString("yyyy-MM-dd"), CurrentEntryStageIndex() + 1);
}

// Null when not participating and also when the state says so but holds no entry, so callers need
// just this one check. The entry stays owned by the state; the pointer must not be kept beyond the
// entry's replacement.
const ClassicRaceEntry* ClassicRaceManager::CurrentEntry() const {
    return IsParticipating() && state->CurrentEntryState ? state->CurrentEntryState.get() : nullptr;
}

std::string ClassicRaceManager::CurrentEntryPlayFabEventId() const {
    return CurrentEntry() ? CurrentEntry()->Data.PlayFabEventId : std::string();
}
int ClassicRaceManager::CurrentEntryWeekInYearIndex() const {
    return CurrentEntry() ? CurrentEntry()->Data.WeekInYearIndex : 0;
}
int ClassicRaceManager::CurrentEntryEventInWeekIndex() const {
    return CurrentEntry() ? CurrentEntry()->Data.EventInWeekIndex : 0;
}
// The default DateTime stands for "no entry"; EventId tests for it.
DateTime ClassicRaceManager::CurrentEntryStartTimeUtc() const {
    return CurrentEntry() ? CurrentEntry()->Data.StartTimeUtc.Value() : DateTime();
}
DateTime ClassicRaceManager::CurrentEntryEndTimeUtc() const {
    return CurrentEntry() ? CurrentEntry()->Data.EndTimeUtc.Value() : DateTime();
}
int ClassicRaceManager::CurrentEntryDifficultyIndex() const {
    return CurrentEntry() ? CurrentEntry()->Data.DifficultyIndex : 0;
}
int ClassicRaceManager::CurrentEntryStageIndex() const {
    return CurrentEntry() ? CurrentEntry()->Data.StageIndex : 0;
}
int ClassicRaceManager::CurrentEntryLevelsToBeat() const {
    return CurrentEntry() ? CurrentEntry()->Data.LevelsToBeat : 0;
}
int ClassicRaceManager::CurrentEntryEntryIndex() const {
    return CurrentEntry() ? CurrentEntry()->Data.EntryIndex : 0;
}
// Returns a reference, so the fallback is an empty member that lives as long as the manager; a
// temporary vector would be gone by the time the caller read it.
const std::vector<MetaEventParticipant>& ClassicRaceManager::CurrentEntryParticipants() const {
    return CurrentEntry() ? CurrentEntry()->Participants : _emptyParticipantsArray;
}
const std::vector<MetaEventParticipant>& ClassicRaceManager::CurrentEntrySortedParticipants() const {
    return CurrentEntry() ? CurrentEntry()->SortedParticipants : _emptyParticipantsArray;
}
const std::vector<MetaEventParticipant>& ClassicRaceManager::CurrentEntryFinishedParticipants() const {
    return CurrentEntry() ? CurrentEntry()->FinishedParticipants : _emptyParticipantsArray;
}
int ClassicRaceManager::CurrentEntryPlayerScore() const {
    return CurrentEntry() ? CurrentEntry()->PlayerScore() : 0;
}
// Positions count from 0, so the 0 returned without an entry looks the same as first place. Check
// for an entry before reading it as a rank.
int ClassicRaceManager::CurrentEntryPlayerPosition() const {
    return CurrentEntry() ? CurrentEntry()->PlayerPosition() : 0;
}
int ClassicRaceManager::CurrentEntryGetPosition(const std::string& playerId) const {
    return CurrentEntry() ? CurrentEntry()->GetPosition(playerId) : 0;
}
ClassicRaceEndStates ClassicRaceManager::CurrentEntryEndState() const {
    return CurrentEntry() ? CurrentEntry()->EndState : ClassicRaceEndStates::None;
}
bool ClassicRaceManager::CurrentEntryIsRewardClaimed() const {
    return CurrentEntry() && CurrentEntry()->IsRewardClaimed;
}
int ClassicRaceManager::CurrentEntryLevelsPlayedSinceEventEndedCount() const {
    return CurrentEntry() ? CurrentEntry()->LevelsPlayedSinceEventEndedCount : 0;
}
bool ClassicRaceManager::CurrentEntryHasProgressionScreenBeenShownSinceEventEnded() const {
    return CurrentEntry() && CurrentEntry()->HasProgressionScreenBeenShownSinceEventEnded;
}

// Outside a race the stage index is 0, so this gives the first stage.
ClassicRaceStage ClassicRaceManager::GetCurrentStageConfig() const {
    return configParameters.GetCurrentStageConfig(CurrentEntryStageIndex());
}

std::vector<int> ClassicRaceManager::GetCurrentBotsConfig() const {
    return configParameters.GetCurrentBotsConfig(CurrentEntryStageIndex());
}

// Never below 1: without a readable stages document the race has a single stage, and
// IsLastStage(0) is true. With three stages, index 2 is the last.
int ClassicRaceManager::MaxStage() const {
    const auto& stages = configParameters.stages_config;
    return stages && !stages->Stages.empty() ? int(stages->Stages.size()) : 1;
}

void ClassicRaceManager::InitializeStateIfNeeded() {
    if (!ProgressionScreenState.IsInitialized) ProgressionScreenState = ClassicRaceProgressionScreenState::Load();
}

// Schedule and availability ----------------------------------------------------------------------------------------

bool ClassicRaceManager::IsConnected() {
    return ClassicRaceServices::IsOnline();
}

// The new value is stored before the event is raised, so a listener that asks the manager sees it
// already. Setting the same value again raises nothing.
void ClassicRaceManager::SetEventAvailable(bool value) {
    if (std::exchange(_isEventAvailable, value) != value) IsEventAvailableChanged.Raise(value);
}

void ClassicRaceManager::SetEventAvailableWithoutConnectivity(bool value) {
    if (std::exchange(_isEventAvailableWithoutConnectivity, value) != value)
        IsEventAvailableWithoutConsideringConnectivityChanged.Raise(value);
}

void ClassicRaceManager::CacheAvailability() {
    const auto unavailable = [this] {
        SetEventAvailable(false);
        SetEventAvailableWithoutConnectivity(false);
    };
    if (!configParameters.enabled) return unavailable();
    // With no save or no player state the question cannot be answered yet, so both flags keep
    // their values instead of turning false.
    if (!ClassicRaceServices::Save()) return;
    const auto player = PfdSaveGame::TryGet<PlayerState>();
    if (!player) return;
    // Compares Level() + 1 with the threshold: for a level_appearance of 20, a Level() of 19
    // passes and 18 does not.
    if (player->Level() + 1 < configParameters.level_appearance) return unavailable();
    const DateTime now = ClassicRaceServices::ServerTime();
    const int index = GetEventIndex(now);
    if (index < 0) return unavailable();
    const DateTime start = GetEventStartTime(now, index);
    // The week is that of the window's start, not of the present moment. A window that opens on
    // the Sunday of week 10 and runs into Monday stays in week 10 throughout, which keeps it the
    // same event for the completed and previous entry checks.
    const int week = start.IsoWeek();
    const auto& weeks = configParameters.week_appearance;
    // The week number is used directly as the index. With 10 entries, weeks up to 9 can be open
    // and week 10 counts as closed, as does any week whose entry is 0 or less.
    if (week >= int(weeks.size()) || weeks[size_t(week)] <= 0) return unavailable();
    // A running race keeps the event available without passing the joining conditions, though the
    // level, window and week checks above still apply to it. CanJoinWindowNow therefore tests
    // those conditions again.
    if (IsParticipating() || (!HasCompletedAllStagesInThisEvent(week, index, start) &&
                              (configParameters.can_enter_same_event_more_than_once || EventEntriesCount() == 0 ||
                               !HasAlreadyParticipatedInThisEvent(week, index, start)))) {
        // A state that stands in for one lost from its file knows nothing of the join lives and chests paid before
        // the loss, and would join the window again and pay them twice; the race waits for the services' copy as it
        // waits for the network.
        SetEventAvailable(IsConnected() &&
                          !ClassicRaceServices::AwaitsTheServicesCopy(ClassicRaceEventState().ServerStateKey()));
        // Stays true while offline or waiting for the services' copy, so the button can still be
        // shown.
        SetEventAvailableWithoutConnectivity(true);
        return;
    }
    unavailable();
}

int ClassicRaceManager::GetEventIndex(DateTime time) const {
    return EventStartDateAndDurationHelper::GetActiveEventIndex(configParameters.start_date_and_duration, time);
}

// Looks back from `time` to the window's start day and hour: for a Monday 08:00 start, a Wednesday
// noon gives that week's Monday at 08:00. The time is expected to lie inside the window, as
// nothing here checks it. An index out of range, such as the -1 of no window, gives the default
// DateTime.
DateTime ClassicRaceManager::GetEventStartTime(DateTime time, int eventIndex) const {
    const auto& windows = configParameters.start_date_and_duration;
    if (eventIndex < 0 || eventIndex >= int(windows.size())) return {};
    const auto& window = windows[size_t(eventIndex)];
    return EventStartDateAndDurationHelper::GetPreviousDayOfWeekAtTime(time, window.StartDay, window.StartHour,
                                                                       window.StartMinute);
}

DateTime ClassicRaceManager::GetEventStartTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index < 0)
        Log::Error("{}Could not find start time for {} because it is not available at {}. Returning default, and "
                   "something might be broken.",
                   LogTag, Name(), time.ToString());
    // The negative index is passed on deliberately: the overload answers it with the default
    // DateTime.
    return GetEventStartTime(time, index);
}

// Looks forward from `time` to the window's end day and hour, so a time already past the end would
// give the end of a later occurrence.
DateTime ClassicRaceManager::GetEventEndTime(DateTime time, int eventIndex) const {
    const auto& windows = configParameters.start_date_and_duration;
    if (eventIndex < 0 || eventIndex >= int(windows.size())) return {};
    const auto& window = windows[size_t(eventIndex)];
    return EventStartDateAndDurationHelper::GetNextDayOfWeekAtTime(time, window.EndDay(), window.EndHour(),
                                                                   window.EndMinute());
}

DateTime ClassicRaceManager::GetEventEndTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index < 0)
        Log::Error("{}Could not find end time for {} because it is not available at {}. Returning default, and "
                   "something might be broken.",
                   LogTag, Name(), time.ToString());
    return GetEventEndTime(time, index);
}

DateTime ClassicRaceManager::GetNextEventStartTime(DateTime now) const {
    const auto& windows = configParameters.start_date_and_duration;
    const int index = EventStartDateAndDurationHelper::GetClosestNextEventIndex(windows, now);
    // No next window, as with an empty schedule, gives the default DateTime; callers have to tell
    // it from a real start.
    if (index < 0) return {};
    const auto& window = windows[size_t(index)];
    return EventStartDateAndDurationHelper::GetNextDayOfWeekAtTime(now, window.StartDay, window.StartHour,
                                                                   window.StartMinute);
}

bool ClassicRaceManager::HasAlreadyParticipatedInThisEvent(int week, int eventIndex, DateTime eventStartTime) const {
    // The count comes first because it is 0 when there is no state, which keeps PreviousEntry from
    // dereferencing null. Week and index come round again each year, so the start times are
    // compared as well.
    return EventEntriesCount() > 0 && PreviousEntry().WeekInYearIndex == week &&
           PreviousEntry().EventInWeekIndex == eventIndex &&
           MetaEventUtils::IsSameOccurrence(PreviousEntry().StartTimeUtc.Value(), eventStartTime);
}

// Looks at the (week, index) pair alone; the overload that takes a start time also rules out an
// entry from another year.
bool ClassicRaceManager::HasCompletedAllStagesInThisEvent(int week, int eventIndex) const {
    const EventIdentifier event{week, eventIndex};
    return std::ranges::find(state->CompletedAllStagesEvents, event) != state->CompletedAllStagesEvents.end();
}

bool ClassicRaceManager::HasCompletedAllStagesInThisEvent(int week, int eventIndex, DateTime eventStartTime) const {
    if (!HasCompletedAllStagesInThisEvent(week, eventIndex)) return false;
    // The pairs name no year. The latest entry made in a window of that week and place is the one that won its last
    // stage; when it is last year's, so is the pair.
    const auto madeThere = [&](int entryWeek, int entryIndex) { return entryWeek == week && entryIndex == eventIndex; };
    if (const std::shared_ptr<ClassicRaceEntry>& current = state->CurrentEntryState;
        current && madeThere(current->Data.WeekInYearIndex, current->Data.EventInWeekIndex))
        return MetaEventUtils::IsSameOccurrence(current->Data.StartTimeUtc.Value(), eventStartTime);
    const ClassicRacePreviousEntryData& previous = PreviousEntry();
    if (madeThere(previous.WeekInYearIndex, previous.EventInWeekIndex))
        return MetaEventUtils::IsSameOccurrence(previous.StartTimeUtc.Value(), eventStartTime);
    // Neither entry was made in that window, so there is no start time to compare and the recorded
    // pair is taken at its word.
    return true;
}

bool ClassicRaceManager::TryCalculateJoinSettings(DateTime joinTimeUtc, int& eventInWeekIndex, int& weekInYearIndex,
                                                  DateTime& eventStartTime) const {
    // The outputs are set on both paths. On failure they hold a negative index, week 0 and a
    // default start, so nothing is left over from the caller's earlier values.
    eventInWeekIndex = GetEventIndex(joinTimeUtc);
    if (eventInWeekIndex < 0) {
        weekInYearIndex = 0;
        eventStartTime = {};
        return false;
    }
    eventStartTime = GetEventStartTime(joinTimeUtc, eventInWeekIndex);
    weekInYearIndex = eventStartTime.IsoWeek();
    return true;
}

bool ClassicRaceManager::CanJoin(bool available) const {
    return !IsParticipating() && CanJoinWindowNow(available);
}

// Answers for a player who is still participating, which CanPlayerJoin rules out. A reward still
// to be claimed makes it false.
bool ClassicRaceManager::CanPlayerJoinOnceFinishedEntryIsLeft() const {
    return IsParticipating() && CurrentEntryIsFinished() && !CurrentEntryIsRewardAvailable() &&
           CanJoinWindowNow(_isEventAvailable);
}

bool ClassicRaceManager::CanJoinWindowNow(bool available) const {
    if (!available) return false;
    int index = 0;
    int week = 0;
    DateTime start;
    // The window is looked up again at the moment of asking, since the cached flag may be older
    // than the window's end.
    if (!TryCalculateJoinSettings(ClassicRaceServices::Clock()->UtcNow(), index, week, start)) return false;
    // Needed even when the flag is true: it may have been cached during a race, when completed
    // stages are not looked at.
    if (HasCompletedAllStagesInThisEvent(week, index, start)) return false;
    return configParameters.can_enter_same_event_more_than_once ||
           !HasAlreadyParticipatedInThisEvent(week, index, start);
}

bool ClassicRaceManager::ShouldDisplayButton() const {
    // The feature switch and the configuration hide the button even from a player in a running
    // race.
    if (FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::ClassicRace) || !configParameters.enabled) return false;
    // Uses the flag that ignores connectivity, so losing the network does not make the button
    // vanish.
    return IsParticipating() || CouldPlayerJoinIfConnected();
}

// Opponents ---------------------------------------------------------------------------------------------------------

void ClassicRaceManager::InitializeBots(int64_t enrollmentDate, const SocialEventData& socialEventData) {
    // Created once and kept over later set-ups; each call gives it the dates of the entry in play.
    if (!_botSystem) _botSystem = std::make_shared<ClassicRaceBotSystem>(Ref<ClassicRaceManager>(this));
    _botSystem->InitializeBots(DateTime::FromBinary(enrollmentDate), DateTime::FromBinary(socialEventData.EndDate));
    // The offset is kept in the state, so opponents moved forward by a tester stay there when they
    // are set up again.
    _botSystem->SetDebugOffsetMinutes(state ? state->DebugOffsetMinutes : 0);
}

void ClassicRaceManager::DebugFastForwardBots(int minutes) {
    if (!IsParticipating() || CurrentEntryIsFinished() || _isSyncing || !_botSystem) return;
    state->DebugOffsetMinutes += minutes;
    // Passes the total and not the step: 30 minutes and then 15 set an offset of 45.
    _botSystem->SetDebugOffsetMinutes(state->DebugOffsetMinutes);
    Log::Info("{}Opponents moved on by {} minutes ({} in all).", LogTag, minutes, state->DebugOffsetMinutes);
    // Grants no points; it runs the usual score update so that the standings take in the
    // opponents' new scores.
    DoUpdateScores(0, {}, {});
    if (ClassicRaceServices::Screens()) UpdateAndDisplayProgression();
}

void ClassicRaceManager::DebugTimeOut() {
    if (!IsParticipating() || CurrentEntryIsFinished()) return;
    // Moves the end to the present and saves it. The end state is not set here; that is left to
    // the usual time-out handling.
    state->CurrentEntryState->Data.EndTimeUtc.SetValue(ClassicRaceServices::ServerTime());
    SaveState();
}

// Gives a line such as "Stage 1 of 10 levels, None; scores 4 3 0; bots +45 min", with the scores
// in standings order.
std::string ClassicRaceManager::DebugDescribe() const {
    if (!IsParticipating()) return fmt::format("Not in a race; {} races played", EventsPlayedCount());
    std::string scores;
    for (const MetaEventParticipant& participant : CurrentEntrySortedParticipants())
        scores += fmt::format("{}{}", scores.empty() ? "" : " ", participant.Score);
    return fmt::format("Stage {} of {} levels, {}; scores {}; bots +{} min", CurrentEntryStageIndex() + 1,
                       CurrentEntryLevelsToBeat(), EnumName(CurrentEntryEndState()), scores, state->DebugOffsetMinutes);
}

SocialEventPlayers ClassicRaceManager::GetPlayerAndBotsWithCurrentScores(const SocialEventPlayers& players) const {
    SocialEventPlayers records;
    for (const auto& player : players)
        if (player && !player->id.starts_with(IBotProfileService::BotPrefix)) records.push_back(player);
    if (!_botSystem) {
        Log::Warning("ClassicRaceManager: Fetching bots scores before bots are initialized!");
        return records;
    }
    // Bots go after the real players whatever their scores; the result is not in standings order.
    for (const auto& bot : _botSystem->GetCurrentBots())
        records.push_back(bot);
    return records;
}

std::vector<int> ClassicRaceManager::GetCurrentBotsArrayScore() const {
    // Without a bot system the result is empty, which a caller cannot tell from a race with no
    // opponents except by the warning.
    if (!_botSystem) {
        Log::Warning("ClassicRaceManager: Fetching bots scores before bots are initialized!");
        return {};
    }
    return _botSystem->GetCurrentBotsScores();
}

} // namespace pitfold
