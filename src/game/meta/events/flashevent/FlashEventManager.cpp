/*
 * Holds the manager's configuration, its view of the saved entry and duels, the weekly schedule
 * and the decision whether the event is offered. The getters go through CurrentEntry and
 * CurrentDuel, which return null when there is nothing to read, so each getter can fall back to a
 * neutral value. RefreshAvailability combines configuration, player level, schedule and past
 * participation into two flags, one of which also needs a connection. When the connection-free
 * flag flips, it updates the button, may leave an entry that is over and may open the onboarding
 * screen. The join checks test those flags again together with the time left in the window.
 */
#include "game/meta/events/flashevent/FlashEventManager.h"

#include <fmt/ranges.h>

#include "game/config/RewardType.h"
#include "game/config/Rewards.h"
#include "game/config/tunables/ABTestManager.h"
#include "game/config/tunables/FeatureSwitches.h"
#include "game/gameflow/GameManager.h"
#include "game/meta/events/FlashEventTunables.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/events/flashevent/FlashEventUI.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"
#include "game/util/ITime.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

/// An empty slot: nothing in it was ever set. Dates are compared as dates, since reading repairs their text.
bool IsEmpty(const FlashEventDuelState& duel) {
    const FlashEventDuelEntryData& data = duel.Data;
    // One field away from its default is enough to make the slot count as used. A duel on stage 0
    // with no points yet is therefore still recognised by its event id or its dates.
    return data.PlayFabEventId.empty() && data.StageIndex == 0 && data.EndTimeUtc.Value() == DateTime() &&
           data.JoinIndex == 0 && data.JoinTimeUtc.Value() == DateTime() && data.JoinSessionIndex == 0 &&
           duel.PlayerScore == 0 && duel.EndState == FlashEventDuelEndStates::None && !duel.IsRewardClaimed &&
           !duel.HasProgressionPopupBeenShownSinceEnding;
}

std::string Name() {
    return "Event \"FlashEvent\"";
}

} // namespace

REGISTER_TYPE(FlashEventManager);

// Configuration -----------------------------------------------------------------------------------------------------

const FlashEventConfig& FlashEventManager::Config() const {
    if (_config) return *_config;
    // Filled with defaults before anything can fail, so every path below has a configuration to
    // return. The result is kept, and later calls return at the first line without consulting the
    // tunables.
    _config.emplace();
    const std::shared_ptr<ABTestManager> tunables = FlashEventServices::Tunables();
    if (!tunables) return *_config;
    *_config = FlashEventTunables::Config(*tunables);
    // The facade keeps the last document that it could read; one that is there but broken keeps the event off.
    const std::string& text = FlashEventTunables::Remote::Config().Value();
    if (!text.empty()) {
        try {
            // The parsed value is dropped: the settings were already taken from the tunables
            // above, and this call only shows whether the present text can be read. If it throws,
            // those settings stay but the event is switched off.
            FromJson<FlashEventConfig>(Json::Parse(text, "FLASH_EVENT_CONFIG_2"));
        } catch (const std::exception& error) {
            Log::Error("{}Error while caching config parameters: {}", DEBUG_PREFIX, error.what());
            _config->Enabled = false;
        }
    }
    return *_config;
}

BotSelectionCriteria FlashEventManager::GetBotSelectionCriteria() const {
    const std::shared_ptr<ABTestManager> tunables = FlashEventServices::Tunables();
    return FlashEventBotSelection::ParseCriteria(tunables ? FlashEventTunables::BotSelectionCriteria(*tunables)
                                                          : "level");
}

std::string FlashEventManager::BotSelectionPlayerSkill() const {
    const std::shared_ptr<ABTestManager> tunables = FlashEventServices::Tunables();
    return tunables ? FlashEventTunables::BotSelectionPlayerSkill(*tunables) : "master";
}

// Builds a text with one setting per line, each starting with linePrefix; nested parts are
// indented by four more spaces. Empty lists print as null, and a list of 10 and 5 prints as "10,
// 5".
std::string FlashEventManager::GetConfigString(const FlashEventConfig& config, std::string_view linePrefix) {
    const auto list = [](const std::vector<int>& values) {
        return values.empty() ? std::string("null") : fmt::format("{}", fmt::join(values, ", "));
    };
    const std::string inner = fmt::format("{}    ", linePrefix);
    std::string bots = "null";
    if (!config.BotSelectionConfig.empty()) {
        std::vector<std::string> entries;
        for (const BotSelectionCriteriaDataEntry& entry : config.BotSelectionConfig)
            entries.push_back(entry.ContentsToString(inner));
        bots = fmt::format("\n{}", fmt::join(entries, "\n"));
    }
    return fmt::format("{0}enabled: {1}\n{0}level_appearance: {2}\n{0}week_appearance: {3}\n{0}battle_duration: {4}\n"
                       "{0}pricing_coins: {5}\n{0}collectables_per_try: {6}\n"
                       "{0}battle_stages_difficulty_and_rewards: {7}\n{0}bot_selection_config: {8}\n",
                       linePrefix, config.Enabled ? "True" : "False", config.LevelAppearance,
                       list(config.WeekAppearance.Value), config.BattleDuration, config.PricingCoins,
                       list(config.CollectablesPerTry.Value),
                       config.BattleStagesDifficultyAndRewards.ContentsToString(inner), bots);
}

// Bounds are inclusive and the first match wins. A level outside every bracket gets the last one
// if it lies above the first bracket's maximum, otherwise the first. With 0-50, 60-100 and
// 101-200, level 75 gives 1, level 250 gives 2, and level 55, in the gap, also gives 2. An empty
// list gives 0, which is no valid index, so callers must test for emptiness before using the
// result.
int FlashEventManager::GetLevelBracketConfigIndex(const std::vector<FlashEventLevelBracket>& brackets, int level) {
    for (size_t index = 0; index < brackets.size(); ++index)
        if (brackets[index].LevelMin <= level && level <= brackets[index].LevelMax) return int(index);
    if (brackets.empty()) return 0;
    return level > brackets.front().LevelMax ? int(brackets.size()) - 1 : 0;
}

// A ladder of three stages with growing rewards. GetLevelBracketAndStages takes only the stages
// from it, so the level bounds do not restrict who receives it.
FlashEventLevelBracket FlashEventManager::GetDefaultConfiguration() {
    const auto stage = [](std::vector<ServerRewardSettings> rewards) {
        return FlashEventStage{.BotDifficulty = 0, .Rewards = std::move(rewards)};
    };
    return {.LevelMin = 0,
            .LevelMax = 50,
            .Stages = {stage({{"UnlimitedLives", 15}}), stage({{"Bonus_Magnet", 1}, {"Bonus_Compass", 1}}),
                       stage({{"Coin", 1000}, {"Bonus_Enlarge", 1}, {"Bonus_TimeFreeze", 1}})}};
}

// Sets both outputs on every path. With the built-in ladder, bracketIndex still holds the index
// found in the configuration, or 0 for an empty list.
void FlashEventManager::GetLevelBracketAndStages(int playerLevel, int& bracketIndex,
                                                 std::vector<FlashEventStage>& stages) const {
    const auto& brackets = Config().BattleStagesDifficultyAndRewards.LevelBracketConfigs;
    bracketIndex = GetLevelBracketConfigIndex(brackets, playerLevel);
    // A list that is missing or empty, or a bracket without stages, has no ladder to give: the built-in one stands in.
    if (brackets.empty() || brackets[size_t(bracketIndex)].Stages.empty()) {
        Log::Error("{}Error getting {} configuration. Will use a default one instead.", DEBUG_PREFIX, Name());
        stages = GetDefaultConfiguration().Stages;
        return;
    }
    stages = brackets[size_t(bracketIndex)].Stages;
}

// Reads the ladder from the current configuration, whereas CurrentEntryStages asks the entry the
// player has joined.
std::vector<FlashEventStageData> FlashEventManager::GetStages(int playerLevel) const {
    int bracket = 0;
    std::vector<FlashEventStage> stages;
    GetLevelBracketAndStages(playerLevel, bracket, stages);
    return FlashEventEntry::GetParsed(stages);
}

// The state ---------------------------------------------------------------------------------------------------------

bool FlashEventManager::TryLoadState(std::shared_ptr<FlashEventLocalState>& loaded) {
    // The output is filled either way: false means that nothing was saved, or that no save is
    // available, and that a fresh state was made.
    const auto saved = FlashEventServices::Save() ? PfdSaveGame::TryGet<FlashEventState>() : nullptr;
    if (saved && saved->LocalState) {
        loaded = saved->LocalState;
        return true;
    }
    loaded = std::make_shared<FlashEventLocalState>();
    return false;
}

// Changes made through MutableEntry reach the save only by way of this call. Without a save it
// does nothing, and the state lives in memory alone.
void FlashEventManager::SaveState() {
    if (!FlashEventServices::Save()) return;
    SavedState().LocalState = state;
    PfdSaveGame::SetDirty<FlashEventState>();
}

FlashEventState& FlashEventManager::SavedState() const {
    return PfdSaveGame::Get<FlashEventState>();
}

int FlashEventManager::SessionsCount() {
    return PfdSaveGame::Get<PlayerState>().SessionsCount();
}

int FlashEventManager::PlayerLevel() {
    return PfdSaveGame::Get<PlayerState>().Level();
}

DateTime FlashEventManager::Now() {
    return FlashEventServices::Clock()->UtcNow();
}

// Copies the saved screen state once; later calls return early, so they cannot overwrite what has
// changed in memory since.
void FlashEventManager::InitializeStateIfNeeded() {
    if (ProgressionScreenState.IsInitialized || !FlashEventServices::Save()) return;
    ProgressionScreenState = SavedState().ScreenState;
    // Set after the copy, because the copy replaces the whole object, this flag included.
    ProgressionScreenState.IsInitialized = true;
}

// The one place that decides whether there is an entry to read. A non-null result also guarantees
// its Data, which is why the getters below use Data without a check of their own.
const FlashEventEntry* FlashEventManager::CurrentEntry() const {
    return IsParticipating() && state->CurrentEntryState && state->CurrentEntryState->Data
               ? state->CurrentEntryState.get()
               : nullptr;
}

// Goes through CurrentEntry so that reading and writing obey the same checks. It can return null,
// and the pointer should not be kept across a call that may leave the event.
FlashEventEntry* FlashEventManager::MutableEntry() {
    return const_cast<FlashEventEntry*>(CurrentEntry());
}

int FlashEventManager::CurrentEntryWeekInYearIndex() const {
    return CurrentEntry() ? CurrentEntry()->Data->WeekInYearIndex : 0;
}
int FlashEventManager::CurrentEntryEventInWeekIndex() const {
    return CurrentEntry() ? CurrentEntry()->Data->EventInWeekIndex : 0;
}
DateTime FlashEventManager::CurrentEntryStartTimeUtc() const {
    return CurrentEntry() ? CurrentEntry()->Data->StartTimeUtc.Value() : DateTime();
}
// Without an entry this is the default date, which a real clock has long passed. Comparisons with
// it mean something only after IsParticipating has been tested, as Update and CanJoinDuelAt do.
DateTime FlashEventManager::CurrentEntryEndTimeUtc() const {
    return CurrentEntry() ? CurrentEntry()->Data->EndTimeUtc.Value() : DateTime();
}
int FlashEventManager::CurrentEntryLevelBracketIndex() const {
    return CurrentEntry() ? CurrentEntry()->Data->LevelBracketIndex : 0;
}
// Returns a reference, so the fallback has to be a member that outlives the call; a temporary
// empty list would dangle. CurrentEntryStageRewardsClaimedIndices follows the same rule.
const std::vector<FlashEventStageData>& FlashEventManager::CurrentEntryStages() const {
    return CurrentEntry() ? CurrentEntry()->Stages() : _emptyStagesArray;
}
int FlashEventManager::CurrentEntryEntryIndex() const {
    return CurrentEntry() ? CurrentEntry()->Data->EntryIndex : 0;
}
DateTime FlashEventManager::CurrentEntryJoinTimeUtc() const {
    return CurrentEntry() ? CurrentEntry()->Data->JoinTimeUtc.Value() : DateTime();
}
int FlashEventManager::CurrentEntryDuelEntriesCount() const {
    return CurrentEntry() ? CurrentEntry()->DuelEntriesCount : 0;
}
// The running sum covers earlier duels only, so the current one is added on top: 40 from before
// and 15 now make 55.
int FlashEventManager::CurrentEntryTotalPlayerScore() const {
    if (!CurrentEntry()) return 0;
    return CurrentEntry()->PreviousDuelsPlayerScoreSum + (CurrentDuel() ? CurrentDuel()->PlayerScore : 0);
}
const std::vector<int>& FlashEventManager::CurrentEntryStageRewardsClaimedIndices() const {
    return CurrentEntry() ? CurrentEntry()->StageRewardsClaimedIndices : _emptyIntArray;
}
bool FlashEventManager::CurrentEntryIsRewardClaimed(int stageIndex) const {
    return std::ranges::count(CurrentEntryStageRewardsClaimedIndices(), stageIndex) > 0;
}
FlashEventEndStates FlashEventManager::CurrentEntryEndState() const {
    return CurrentEntry() ? CurrentEntry()->EndState : FlashEventEndStates::None;
}
int FlashEventManager::CurrentEntryLevelsPlayedSinceLastTimeRewardBecameAvailableCount() const {
    return CurrentEntry() ? CurrentEntry()->LevelsPlayedSinceLastTimeRewardBecameAvailableCount : 0;
}
int FlashEventManager::CurrentEntryLevelsPlayedSinceEventEndedCount() const {
    return CurrentEntry() ? CurrentEntry()->LevelsPlayedSinceEventEndedCount : 0;
}
int FlashEventManager::CurrentEntryLevelsPlayedSinceEventEndedWhileNoRewardAvailableCount() const {
    return CurrentEntry() ? CurrentEntry()->LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount : 0;
}
bool FlashEventManager::CurrentEntryHasProgressionScreenBeenShownSinceEventEnded() const {
    return CurrentEntry() && CurrentEntry()->HasProgressionScreenBeenShownSinceEventEnded;
}

// The current duel's stage counts as reached whether or not it is decided. Between duels the
// previous one answers, and -1 means that no duel was ever entered, which keeps that case apart
// from stage 0.
int FlashEventManager::CurrentEntryHighestReachedStageIndex() const {
    const FlashEventEntry* entry = CurrentEntry();
    if (!entry) return -1;
    if (CurrentDuel()) return CurrentDuel()->Data.StageIndex;
    return IsEmpty(entry->PreviousDuelState) ? -1 : entry->PreviousDuelState.Data.StageIndex;
}

// A current duel counts only once it is won; until then the answer comes from the previous duel.
int FlashEventManager::CurrentEntryHighestWonStageIndex() const {
    const FlashEventEntry* entry = CurrentEntry();
    if (!entry) return -1;
    if (const FlashEventDuelState* duel = CurrentDuel(); duel && duel->EndState == FlashEventDuelEndStates::Won)
        return duel->Data.StageIndex;
    const FlashEventDuelState& previous = entry->PreviousDuelState;
    if (IsEmpty(previous)) return -1;
    // Being on a stage implies that the ones below it were won. A previous duel won on stage 1
    // gives 1, one lost on stage 2 also gives 1, and one lost on stage 0 gives -1, meaning none.
    return previous.EndState == FlashEventDuelEndStates::Won ? previous.Data.StageIndex : previous.Data.StageIndex - 1;
}

// Counts the won stages that have rewards and are not yet claimed. With three stages, stage 1 the
// highest won and stage 0 claimed, the result is 1.
int FlashEventManager::CurrentEntryAvailableRewardsCount() const {
    const auto& stages = CurrentEntryStages();
    // Capped so that a stage index from a longer ladder cannot run past this list. With no stages
    // or no win the cap is -1 and the loop is skipped.
    const int highest = std::min(CurrentEntryHighestWonStageIndex(), int(stages.size()) - 1);
    int count = 0;
    for (int stage = 0; stage <= highest; ++stage)
        if (!stages[size_t(stage)].Rewards.empty() && !CurrentEntryIsRewardClaimed(stage)) ++count;
    return count;
}

bool FlashEventManager::CurrentEntryIsLastStageWon() const {
    return CurrentEntry() && CurrentEntryHighestWonStageIndex() >= CurrentEntryStagesCount() - 1;
}

// Null for an empty slot as well as for a missing entry. The pointer leads into the entry itself,
// so it is good only as long as that entry is.
const FlashEventDuelState* FlashEventManager::CurrentDuel() const {
    const FlashEventEntry* entry = CurrentEntry();
    return entry && !IsEmpty(entry->CurrentDuelState) ? &entry->CurrentDuelState : nullptr;
}

// Stays true after the duel has a result, until the slot is emptied. To ask for a running duel,
// combine it with CurrentEntryCurrentDuelIsFinished, which is false both for a running duel and
// for none.
bool FlashEventManager::CurrentEntryIsParticipatingInDuel() const {
    return CurrentDuel() != nullptr;
}
std::string FlashEventManager::CurrentEntryCurrentDuelPlayFabEventId() const {
    return CurrentDuel() ? CurrentDuel()->Data.PlayFabEventId : std::string();
}
int FlashEventManager::CurrentEntryCurrentDuelStageIndex() const {
    return CurrentDuel() ? CurrentDuel()->Data.StageIndex : 0;
}
int FlashEventManager::CurrentEntryCurrentDuelJoinIndex() const {
    return CurrentDuel() ? CurrentDuel()->Data.JoinIndex : 0;
}
int FlashEventManager::CurrentEntryCurrentDuelPlayerScore() const {
    return CurrentDuel() ? CurrentDuel()->PlayerScore : 0;
}
DateTime FlashEventManager::CurrentEntryCurrentDuelEndTime() const {
    return CurrentDuel() ? CurrentDuel()->Data.EndTimeUtc.Value() : DateTime();
}
DateTime FlashEventManager::CurrentEntryCurrentDuelJoinTime() const {
    return CurrentDuel() ? CurrentDuel()->Data.JoinTimeUtc.Value() : DateTime();
}
FlashEventDuelEndStates FlashEventManager::CurrentEntryCurrentDuelEndState() const {
    return CurrentDuel() ? CurrentDuel()->EndState : FlashEventDuelEndStates::None;
}
bool FlashEventManager::CurrentEntryCurrentDuelIsFinished() const {
    return CurrentEntryCurrentDuelEndState() != FlashEventDuelEndStates::None;
}
bool FlashEventManager::CurrentEntryCurrentDuelHasProgressionPopupBeenShownSinceEnding() const {
    return CurrentDuel() && CurrentDuel()->HasProgressionPopupBeenShownSinceEnding;
}
// The previous-duel getters do not look for an empty slot, so 0 can mean stage 0 or no earlier
// duel. CurrentEntryHighestReachedStageIndex does tell the two apart.
int FlashEventManager::CurrentEntryPreviousDuelStageIndex() const {
    return CurrentEntry() ? CurrentEntry()->PreviousDuelState.Data.StageIndex : 0;
}
int FlashEventManager::CurrentEntryPreviousDuelJoinIndex() const {
    return CurrentEntry() ? CurrentEntry()->PreviousDuelState.Data.JoinIndex : 0;
}
int FlashEventManager::CurrentEntryPreviousDuelPlayerScore() const {
    return CurrentEntry() ? CurrentEntry()->PreviousDuelState.PlayerScore : 0;
}
FlashEventDuelEndStates FlashEventManager::CurrentEntryPreviousDuelEndState() const {
    return CurrentEntry() ? CurrentEntry()->PreviousDuelState.EndState : FlashEventDuelEndStates::None;
}

// Schedule ----------------------------------------------------------------------------------------------------------

int FlashEventManager::GetEventIndex(DateTime time) const {
    // Negative when no window is open at that time. The functions below take that as their signal
    // for "not available".
    return EventStartDateAndDurationHelper::GetActiveEventIndex(StartDatesAndDurations(), time);
}

// Searches backwards from time, so the index must belong to a window that is open then. For a
// window opening on Friday at 10:00, a time on Saturday at 09:00 gives the day before at 10:00.
DateTime FlashEventManager::GetEventStartTime(DateTime time, int index) const {
    const auto& windows = StartDatesAndDurations();
    if (index < 0 || index >= int(windows.size())) return {};
    const auto& window = windows[size_t(index)];
    return EventStartDateAndDurationHelper::GetPreviousDayOfWeekAtTime(time, window.StartDay, window.StartHour,
                                                                       window.StartMinute);
}

bool FlashEventManager::TryGetEventStartTime(DateTime time, DateTime& start) const {
    const int index = GetEventIndex(time);
    if (index < 0) {
        Log::Warning("{}Could not find start time for {} because it is not available at {}. Returning default, and "
                     "something might be broken.",
                     DEBUG_PREFIX, Name(), time.ToString());
        start = {};
        return false;
    }
    start = GetEventStartTime(time, index);
    return true;
}

// Searches forwards from time and needs an open window just as the start does; once the window has
// closed, the search would land on a later week's end.
DateTime FlashEventManager::GetEventEndTime(DateTime time, int index) const {
    const auto& windows = StartDatesAndDurations();
    if (index < 0 || index >= int(windows.size())) return {};
    const auto& window = windows[size_t(index)];
    return EventStartDateAndDurationHelper::GetNextDayOfWeekAtTime(time, window.EndDay(), window.EndHour(),
                                                                   window.EndMinute());
}

DateTime FlashEventManager::GetEventEndTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index < 0) {
        Log::Error("{}Could not find end time for {} because it is not available at {}. Returning default, and "
                   "something might be broken.",
                   DEBUG_PREFIX, Name(), time.ToString());
        return {};
    }
    return GetEventEndTime(time, index);
}

// Stays silent when no window is open, while the overload above logs an error. It suits callers
// for whom a closed event is a normal answer.
bool FlashEventManager::TryGetEventEndTime(DateTime time, DateTime& end) const {
    const int index = GetEventIndex(time);
    end = index < 0 ? DateTime() : GetEventEndTime(time, index);
    return index >= 0;
}

// Returns the default date when the schedule has no upcoming window, so callers have to allow for
// that value.
DateTime FlashEventManager::GetNextEventStartTime(DateTime now) const {
    const auto& windows = StartDatesAndDurations();
    const int index = EventStartDateAndDurationHelper::GetClosestNextEventIndex(windows, now);
    if (index < 0) return {};
    const auto& window = windows[size_t(index)];
    return EventStartDateAndDurationHelper::GetNextDayOfWeekAtTime(now, window.StartDay, window.StartHour,
                                                                   window.StartMinute);
}

DateTime FlashEventManager::GetDuelEndTime(DateTime time, int index) const {
    if (index < 0 || index >= int(StartDatesAndDurations().size())) return {};
    const DateTime full = time + TimeSpan::FromMinutes(BattleDuration());
    const DateTime windowEnd = GetEventEndTime(time, index);
    // A duel never outlasts its window. With a duration of 120 minutes and a window closing at
    // 21:30, a duel begun at 19:00 ends at 21:00, and one begun at 20:00 is cut to 21:30.
    return windowEnd < full ? windowEnd : full;
}

DateTime FlashEventManager::GetDuelEndTime(DateTime time) const {
    const int index = GetEventIndex(time);
    if (index < 0) {
        Log::Error("{}Could not find end time for duel \"FlashEvent\" because event is not available at {}. Returning "
                   "default, and something might be broken.",
                   DEBUG_PREFIX, time.ToString());
        return {};
    }
    return GetDuelEndTime(time, index);
}

// Identifies the window by its place in the week, its week number and its start. All three outputs
// are reset when no window is open, so nothing stale remains in them.
bool FlashEventManager::TryCalculateJoinSettings(DateTime joinTime, int& eventInWeekIndex, int& weekInYearIndex,
                                                 DateTime& eventStartTime) const {
    eventInWeekIndex = GetEventIndex(joinTime);
    if (eventInWeekIndex < 0) {
        weekInYearIndex = 0;
        eventStartTime = {};
        return false;
    }
    eventStartTime = GetEventStartTime(joinTime, eventInWeekIndex);
    // Taken from the start and not from the join time: ISO weeks begin on Monday, so a window
    // running from Sunday into Monday would otherwise change its week halfway and look like a new
    // one.
    weekInYearIndex = eventStartTime.IsoWeek();
    return true;
}

// Availability ------------------------------------------------------------------------------------------------------

bool FlashEventManager::IsConnected() {
    return FlashEventServices::IsOnline();
}

// The field already holds the new value when listeners are told, and setting the same value again
// raises nothing.
void FlashEventManager::SetEventAvailable(bool value) {
    if (std::exchange(_isEventAvailable, value) != value) IsEventAvailableChanged.Raise(value);
}

void FlashEventManager::SetEventAvailableWithoutConnectivity(bool value) {
    if (std::exchange(_isEventAvailableWithoutConnectivity, value) != value)
        IsEventAvailableWithoutConsideringConnectivityChanged.Raise(value);
}

// Stores the answer that ignores the connection and returns the stricter one, which the caller has
// to store itself.
bool FlashEventManager::CacheAvailability(int completedLevels, DateTime now) {
    const auto offered = [&] {
        // The level compared is the next one to play: with an appearance level of 20, a count of
        // 19 is enough.
        if (!EventEnabled() || completedLevels + 1 < LevelAppearance()) return false;
        const int index = GetEventIndex(now);
        if (index < 0) return false;
        const DateTime start = GetEventStartTime(now, index);
        const int week = start.IsoWeek();
        const auto& weeks = WeekAppearance();
        // The list is indexed by the week number itself, so week 1 reads its second element. A
        // week beyond the list, or one with zero or a negative value, has no event.
        if (week >= int(weeks.size()) || weeks[size_t(week)] <= 0) return false;
        // A player who has joined keeps the event through its window; the check for an earlier
        // entry applies only to those outside it.
        return IsParticipating() || !HasAlreadyParticipatedInThisEvent(week, index, start);
    };
    const bool available = offered();
    SetEventAvailableWithoutConnectivity(available);
    // An event whose state stands in for one lost from its file would take a join of a window joined already, and
    // pay its stages again; the services' copy, which knows them, takes its place unjoined. Until it comes, the
    // event waits as it does for the services.
    return available && IsConnected() && !FlashEventServices::AwaitsTheServicesCopy(FlashEventState().ServerStateKey());
}

void FlashEventManager::RefreshAvailability(bool store) {
    if (!FlashEventServices::Save()) return;
    // Remembered before CacheAvailability overwrites it. The two handlers follow this flag and not
    // the connected one, so losing the connection alone neither hides the button nor ends an
    // entry.
    const bool before = _isEventAvailableWithoutConnectivity;
    const bool available = CacheAvailability(PlayerLevel(), Now());
    // Must precede the handlers, because OnEventBecameAvailable asks CanPlayerJoin, which reads
    // the flag stored here. With store false, that flag keeps its earlier value.
    if (store) SetEventAvailable(available);
    if (!before && _isEventAvailableWithoutConnectivity) OnEventBecameAvailable();
    if (before && !_isEventAvailableWithoutConnectivity) OnEventBecameUnavailable();
}

void FlashEventManager::OnEventBecameAvailable() {
    const Ref<UIFlashEventButton> button = FlashEventServices::Button();
    if (!FlashEventServices::Screens()) return;
    // Done first, since it may leave an entry from an earlier window. Only then does
    // IsParticipating below say whether the player is free to join this one.
    UpdateButtonAndLeaveEventIfAppropriate(button);
    if (IsParticipating() || !CanPlayerJoin()) {
        Log::Info("{}{} became available. Updated button. Player is participating or can not join.", DEBUG_PREFIX,
                  Name());
    } else if (IsPlayingALevel()) {
        Log::Info("{}{} became available. Updated button. Player can join, but is playing a level.", DEBUG_PREFIX,
                  Name());
    } else {
        Log::Info("{}{} became available. Updated button. Player can join. Opening onboarding screen.", DEBUG_PREFIX,
                  Name());
        ShowOnboarding();
    }
}

void FlashEventManager::OnEventBecameUnavailable() {
    if (FlashEventServices::Screens()) UpdateButtonAndLeaveEventIfAppropriate(FlashEventServices::Button());
}

// Week and place in the week come round again every year, so the start times are compared as well.
// Only the latest entry is looked at, and the count is tested first so that PreviousEntry is not
// asked when there has been none.
bool FlashEventManager::HasAlreadyParticipatedInThisEvent(int weekInYearIndex, int eventInWeekIndex,
                                                          DateTime eventStartTime) const {
    return EventEntriesCount() > 0 && PreviousEntry().WeekInYearIndex == weekInYearIndex &&
           PreviousEntry().EventInWeekIndex == eventInWeekIndex &&
           MetaEventUtils::IsSameOccurrence(PreviousEntry().StartTimeUtc.Value(), eventStartTime);
}

bool FlashEventManager::CanJoinAt(bool available, DateTime time) const {
    if (!available || IsParticipating()) return false;
    int index = 0;
    int week = 0;
    DateTime start;
    if (!TryCalculateJoinSettings(time, index, week, start)) return false;
    // A whole duel must still fit into the window. With 120 minutes and an end at 22:00, joining
    // at 20:00 is allowed and at 20:01 it is not.
    if ((GetEventEndTime(time, index) - time).TotalMinutes() < BattleDuration()) return false;
    return !HasAlreadyParticipatedInThisEvent(week, index, start);
}

bool FlashEventManager::CanPlayerJoin() const {
    return CanJoinAt(_isEventAvailable, Now());
}

bool FlashEventManager::CouldPlayerJoinIfConnected() const {
    return CanJoinAt(_isEventAvailableWithoutConnectivity, Now());
}

bool FlashEventManager::CouldPlayerJoinAtTimeIfConnected(DateTime time) const {
    return CanJoinAt(_isEventAvailableWithoutConnectivity, time);
}

// Measures against the end stored in the entry, not against the schedule. A decided duel that
// still fills the slot also blocks a new one.
bool FlashEventManager::CanJoinDuelAt(bool available, DateTime time) const {
    return available && IsParticipating() && !CurrentEntryIsFinished() && !CurrentEntryIsParticipatingInDuel() &&
           (CurrentEntryEndTimeUtc() - time).TotalMinutes() >= BattleDuration();
}

bool FlashEventManager::CanPlayerJoinDuel() const {
    return CanJoinDuelAt(_isEventAvailable, Now());
}

bool FlashEventManager::CouldPlayerJoinDuelAtTimeIfConnected(DateTime time) const {
    return CanJoinDuelAt(_isEventAvailableWithoutConnectivity, time);
}

// Meant for a time inside a window. Outside one, the end is the default date, the difference is
// hugely negative and the answer is true, with an error logged on the way.
bool FlashEventManager::IsLateForADuel(DateTime now) const {
    return (GetEventEndTime(now) - now).TotalMinutes() < BattleDuration();
}

bool FlashEventManager::ShouldDisplayButton() const {
    if (FeatureSwitches::IsMetaFeatureDisabled(LegacyFeatureId::FlashEvent) || !_isInitialized || !EventEnabled())
        return false;
    // A participant sees the button even after the window has closed, since rewards may still be
    // waiting. For everyone else the connection-free flag decides, so the button survives going
    // offline.
    if (IsParticipating()) return true;
    int index = 0;
    int week = 0;
    DateTime start;
    if (!_isEventAvailableWithoutConnectivity || !TryCalculateJoinSettings(Now(), index, week, start)) return false;
    return !HasAlreadyParticipatedInThisEvent(week, index, start);
}

// The button may be null: nothing is drawn then, but an entry that is over is still left.
void FlashEventManager::UpdateButtonAndLeaveEventIfAppropriate(Ref<UIFlashEventButton> button) {
    if (!_isInitialized && EventEnabled()) {
        Log::Error("{}Trying to update button and leave event if appropriate but manager is not initialized. This is a "
                   "problem. Hiding button.",
                   DEBUG_PREFIX);
        if (button) button->SetShouldBeVisible(false);
        return;
    }
    // Returns before the participation check, so a disabled event hides the button without ending
    // the player's entry.
    if (!EventEnabled()) {
        Log::Info("{}Hiding {} Button because event is disabled.", DEBUG_PREFIX, Name());
        if (button) button->SetShouldBeVisible(false);
        return;
    }
    if (IsParticipating()) {
        // An ended entry is kept while a reward waits, and otherwise until one level has been
        // played with none waiting. With no rewards at the end the counter is 0 and the button
        // stays; the next counted level makes it 1 and the entry is left.
        if (Now() < CurrentEntryEndTimeUtc() || CurrentEntryIsRewardAvailable() ||
            CurrentEntryLevelsPlayedSinceEventEndedWhileNoRewardAvailableCount() < 1)
            return DisplayAsParticipating(button);
        // Falls through on purpose: once the entry is gone, the button is judged afresh for a
        // player outside the event.
        Leave();
    }
    DisplayAsNotParticipating(button);
}

void FlashEventManager::DisplayAsParticipating(Ref<UIFlashEventButton> button) {
    Log::Info("{}Displaying {} Button as participating.", DEBUG_PREFIX, Name());
    if (!button) return;
    // Brought up to date before it is shown, so it does not appear with old contents.
    button->UpdateStateAndDisplay(*this);
    button->SetShouldBeVisible(true);
}

void FlashEventManager::DisplayAsNotParticipating(Ref<UIFlashEventButton> button) {
    if (ShouldDisplayButton()) {
        Log::Info("{}Displaying {} Button as not participating and available.", DEBUG_PREFIX, Name());
        if (!button) return;
        button->UpdateStateAndDisplay(*this);
        button->SetShouldBeVisible(true);
    } else {
        Log::Info("{}Hiding {} Button because Player is not participating and event is not available.", DEBUG_PREFIX,
                  Name());
        if (!button) return;
        button->SetShouldBeVisible(false);
        button->UpdateStateAndDisplay(*this);
    }
}

// Without a game component the answer is true, the cautious choice, as it keeps
// OnEventBecameAvailable from opening the onboarding screen. A level that is still starting counts
// as being played.
bool FlashEventManager::IsPlayingALevel() {
    const Ref<GameManager> game = FlashEventServices::GameComponent();
    return !game || game->HasGameStarted || game->IsGameStarting;
}

} // namespace pitfold
