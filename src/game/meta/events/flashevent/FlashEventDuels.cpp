/*
 * Takes a player through a flash event entry: joining the event, playing one duel after another
 * against a bot, settling results when time runs out, and leaving. Join() creates the entry
 * together with its first duel, and JoinDuel() adds later ones, taking the stage from the duel
 * before. InitializeBots() then builds the opponent whose score GetBotScore() reads, and the
 * timeout handlers compare that score with the player's. LeaveDuel() moves the finished duel into
 * the previous slot, which the next stage is worked out from, while Leave() reduces the whole
 * entry to a snapshot. These methods share the saved state, and _isSyncing marks a backend
 * exchange during which both joins are refused.
 */
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/social/bots/BotArchetype.h"
#include "game/config/IGameManager.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/checkpoints/IGameFlowCheckpoints.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

// Gives an empty reference when there is no backend, so callers test the result before they use
// it.
Ref<IPlayfabSocialEvents> SocialEvents() {
    IPlayfabManager* backend = FlashEventServices::Backend();
    return backend ? backend->SocialEvents() : Ref<IPlayfabSocialEvents>();
}

std::string PlayerId() {
    return FlashEventServices::Identity() ? FlashEventServices::Identity()->GetPlayerId() : std::string();
}

// The stored binary form is decoded and then marked as UTC, so that it can be compared with the
// event's other UTC times.
DateTime Utc(int64_t binary) {
    return DateTime::FromBinary(binary).WithKind(DateTimeKind::Utc);
}

} // namespace

// Folds the 64-bit tick count into 32 bits by XOR of its upper and lower halves. With an upper
// half of 5 and a lower half of 3 the result is 6. The same time gives the same number, which
// makes it usable as a bot seed, and the result may be negative.
int FlashEventManager::HashOfTime(DateTime time) {
    const uint64_t ticks = uint64_t(time.Ticks());
    return int32_t(uint32_t(ticks) ^ uint32_t(ticks >> 32));
}

// Joining -----------------------------------------------------------------------------------------------------------

void FlashEventManager::Join(Callback onSuccess, Callback onFailure) {
    // Logs the reason and then tells the caller. It returns void, so a refusal can be written as a
    // single return statement. Capturing by reference is fine because it runs only while Join() is
    // on the stack.
    const auto refuse = [&](auto log) {
        log();
        if (onFailure) onFailure();
    };
    if (!_isInitialized)
        return refuse([] {
            Log::Error("{}Can not join Event \"FlashEvent\" with PlayFab key \"FlashEvent\" because manager is not yet "
                       "initialized.",
                       DEBUG_PREFIX);
        });
    // _isSyncing stays up while another join or a timed-out duel talks to the backend; joining in
    // the middle could replace the entry that the exchange is about to update.
    if (_isSyncing)
        return refuse([] {
            Log::Error("{}Can not join Event \"FlashEvent\" with PlayFab key \"FlashEvent\" because manager is syncing "
                       "with backend.",
                       DEBUG_PREFIX);
        });
    if (!CanPlayerJoin())
        return refuse([] {
            Log::Warning("{}Tried to join Event \"FlashEvent\" with PlayFab key \"FlashEvent\", but could not.",
                         DEBUG_PREFIX);
        });
    // Read once and passed on, so that the window, the duel's end, the seed and the saved join
    // times are all based on the same instant.
    const DateTime joinTime = Now();
    int index = 0;
    int week = 0;
    DateTime windowStart;
    // Fills index, week and windowStart; their initial values are not meant to be used if it
    // returns false.
    if (!TryCalculateJoinSettings(joinTime, index, week, windowStart))
        return refuse([] {
            Log::Warning("{}Tried to join Event \"FlashEvent\", but could not calculate join settings.", DEBUG_PREFIX);
        });
    const Ref<IPlayfabSocialEvents> events = SocialEvents();
    if (!events) return refuse([] { Log::Error("{}Failed to join Event \"FlashEvent\".", DEBUG_PREFIX); });

    // The window's end limits the whole entry, while duelEnd limits only the first duel.
    const DateTime windowEnd = GetEventEndTime(joinTime, index);
    const DateTime duelEnd = GetDuelEndTime(joinTime, index);
    const int sessionIndex = SessionsCount();
    // One above PlayerLevel(), the same shift that the home check uses: a value of 11 joins as
    // level 12. Both the bracket and the stage list are picked from this number and then stay
    // fixed in the entry.
    const int joinLevel = PlayerLevel() + 1;
    int bracket = 0;
    std::vector<FlashEventStage> stages;
    GetLevelBracketAndStages(joinLevel, bracket, stages);
    _isSyncing = true;
    // Saved in the state as well as sent with the request, so that the backend record and the
    // local bot system start from one seed.
    state->BotSystemSeed = HashOfTime(joinTime);
    const std::shared_ptr<SocialEventData> record = events->CreateSocialEventAndGetData(
        EVENT_ID, state->BotSystemSeed, duelEnd, joinTime, SocialEventManager::DefaultBotsGeneratedProcessors(), 0);
    _lastSyncTime = Now();
    _isSyncing = false;
    // A record without players has no opponent to offer, so it counts as a failure too. The
    // current entry has not been touched yet, and the player keeps whatever entry was there
    // before.
    if (!record || record->PlayersData.empty()) {
        Log::Error("{}Failed to join Event \"FlashEvent\" with PlayFab key \"FlashEvent\".", DEBUG_PREFIX);
        if (onFailure) onFailure();
        return;
    }
    Log::Info("{}Joined Event \"FlashEvent\" with PlayFab key \"{}\" successfully. Updating data.", DEBUG_PREFIX,
              record->Id);
    auto entry = std::make_shared<FlashEventEntry>();
    // These values are frozen at the join. EntryIndex takes the entry counter before it is raised
    // below, so the first entry gets 0 and the second gets 1.
    entry->Data = std::make_shared<FlashEventEntryData>(FlashEventEntryData{.WeekInYearIndex = week,
                                                                            .EventInWeekIndex = index,
                                                                            .StartTimeUtc = windowStart,
                                                                            .EndTimeUtc = windowEnd,
                                                                            .LevelBracketIndex = bracket,
                                                                            .Stages = std::move(stages),
                                                                            .EntryIndex = state->EventEntriesCount,
                                                                            .JoinTimeUtc = joinTime,
                                                                            .JoinSessionIndex = sessionIndex,
                                                                            .JoinLevel = joinLevel});
    entry->Stages();
    // The first duel starts at stage 0 with join index 0. Its end comes from the backend record
    // and not from the duelEnd that was requested, so the entry follows what the backend stored.
    entry->CurrentDuelState.Data = {.PlayFabEventId = record->Id,
                                    .StageIndex = 0,
                                    .EndTimeUtc = Utc(record->EndDate),
                                    .JoinIndex = 0,
                                    .JoinTimeUtc = joinTime,
                                    .JoinSessionIndex = sessionIndex};
    // Counts the duel just created, so the next JoinDuel() hands out join index 1.
    entry->DuelEntriesCount = 1;
    // Has to be asked before the new entry is stored, because that entry lies in this very window
    // and could be taken for an earlier participation.
    const bool sameWindow = HasAlreadyParticipatedInThisEvent(week, index, windowStart);
    KeepWhatAJoinReplaces(windowStart);
    state->CurrentEntryState = entry;
    ++state->EventEntriesCount;
    // Entries and events are counted apart: joining twice in the same window adds 2 to
    // EventEntriesCount but only 1 to EventsPlayedCount.
    if (!sameWindow) ++state->EventsPlayedCount;
    state->IsParticipating = true;
    // Comes after the entry is stored, since the bot setup reads the join time, start time and
    // stage from the current entry. Passing true draws a new opponent even if an old bot system is
    // still there.
    InitializeBots(record->Id, joinTime, Utc(record->EndDate), *record, true);
    CurrentDuelStateChanged.Raise();
    SaveState();
    Log::Info("{}Joined Event \"FlashEvent\".", DEBUG_PREFIX);
    // A new entry starts with no stage marked as tracked. The list is cleared after SaveState(),
    // hence the separate SetDirty, and before the join itself is tracked.
    SavedState().StageEndedTracked.clear();
    PfdSaveGame::SetDirty<FlashEventState>();
    TrackJoinedEvent();
    RefreshViews();
    if (PfdSaveGame::Checkpoints) PfdSaveGame::Checkpoints->Trigger(GameFlowCheckpointKind::JoinedEvent);
    if (onSuccess) onSuccess();
}

// Starts another duel inside the running entry. The checks and the backend exchange match Join(),
// but the entry, its stages and its bracket stay as they are; only the duel state is replaced and
// the duel counter raised.
void FlashEventManager::JoinDuel(Callback onSuccess, Callback onFailure) {
    const auto refuse = [&](const char* why) {
        Log::Error("{}{}", DEBUG_PREFIX, why);
        if (onFailure) onFailure();
    };
    if (!_isInitialized)
        return refuse("Can not join duel \"FlashEvent\" with PlayFab key \"FlashEvent\" because manager is not yet "
                      "initialized.");
    if (_isSyncing)
        return refuse("Can not join duel \"FlashEvent\" with PlayFab key \"FlashEvent\" because manager is syncing "
                      "with backend.");
    if (!IsParticipating())
        return refuse("Tried to join duel \"FlashEvent\" with PlayFab key \"FlashEvent\", but player is not "
                      "participating in event.");
    // A finished duel still occupies the slot until LeaveDuel() or ForgetDuel() clears it, so one
    // of these has to run before the next duel can start.
    if (CurrentEntryIsParticipatingInDuel())
        return refuse("Can not join duel \"FlashEvent\" with PlayFab key \"FlashEvent\" because player is already "
                      "participating in duel.");
    const Ref<IPlayfabSocialEvents> events = SocialEvents();
    if (!events) return refuse("Failed to join duel \"FlashEvent\" with PlayFab key \"FlashEvent\".");

    const DateTime joinTime = Now();
    const DateTime duelEnd = GetDuelEndTime(joinTime, CurrentEntryEventInWeekIndex());
    const int sessionIndex = SessionsCount();
    // Worked out before the duel state is overwritten, because the answer depends on how the last
    // duel ended.
    const int stage = GetNextStageIndex();
    _isSyncing = true;
    state->BotSystemSeed = HashOfTime(joinTime);
    const std::shared_ptr<SocialEventData> record = events->CreateSocialEventAndGetData(
        EVENT_ID, state->BotSystemSeed, duelEnd, joinTime, SocialEventManager::DefaultBotsGeneratedProcessors(), 0);
    _lastSyncTime = Now();
    _isSyncing = false;
    // Up to this point only the seed and the sync fields have changed, so the entry and its
    // counters stay as they were when the backend gives nothing usable.
    if (!record || record->PlayersData.empty())
        return refuse("Failed to join duel \"FlashEvent\" with PlayFab key \"FlashEvent\".");
    Log::Info("{}Joined duel \"FlashEvent\" with PlayFab key \"{}\" successfully. Updating data.", DEBUG_PREFIX,
              record->Id);
    ForgetTheEntryEndedAhead();
    FlashEventEntry& entry = *MutableEntry();
    // Resets the whole state first, so that no score, end state or shown flag of an earlier duel
    // carries over; the assignment below covers only Data.
    entry.CurrentDuelState = {};
    entry.CurrentDuelState.Data = {.PlayFabEventId = record->Id,
                                   .StageIndex = stage,
                                   .EndTimeUtc = Utc(record->EndDate),
                                   .JoinIndex = entry.DuelEntriesCount,
                                   .JoinTimeUtc = joinTime,
                                   .JoinSessionIndex = sessionIndex};
    ++entry.DuelEntriesCount;
    CurrentDuelStateChanged.Raise();
    InitializeBots(record->Id, joinTime, Utc(record->EndDate), *record, true);
    SaveState();
    Log::Info("{}Joined duel \"FlashEvent\".", DEBUG_PREFIX);
    TrackJoinedEvent();
    RefreshViews();
    if (onSuccess) onSuccess();
}

// A won duel leads one stage up, any other end state repeats the stage. With 5 stages the last
// index is 4: winning stage 2 gives 3, losing it gives 2, and winning stage 4 gives 4 again.
// Without an entry the answer is 0.
int FlashEventManager::GetNextStageIndex() const {
    const FlashEventEntry* entry = CurrentEntry();
    if (!entry) return 0;
    // Keeps the cap at 0 for an empty stage list, where the count minus one would be -1.
    const int last = std::max(0, CurrentEntryStagesCount() - 1);
    const auto next = [last](const FlashEventDuelState& duel) {
        return duel.EndState == FlashEventDuelEndStates::Won ? std::min(duel.Data.StageIndex + 1, last)
                                                             : duel.Data.StageIndex;
    };
    // The duel in the slot takes precedence; the previous one counts only after LeaveDuel() or
    // ForgetDuel() has emptied the slot.
    if (const FlashEventDuelState* duel = CurrentDuel()) return next(*duel);
    // A previous duel with neither an id nor a join time is the blank default, meaning that no
    // duel has been left in this entry yet, so it begins at stage 0.
    if (entry->PreviousDuelState.Data.PlayFabEventId.empty() &&
        entry->PreviousDuelState.Data.JoinTimeUtc.Value() == DateTime())
        return 0;
    return next(entry->PreviousDuelState);
}

// The opponent ------------------------------------------------------------------------------------------------------

std::string FlashEventManager::ChooseArchetype(bool restoring) {
    FlashEventState& saved = SavedState();
    // A duel that is already running keeps the opponent that was drawn for it, whatever the level is now.
    if (restoring && !saved.LatestSelectedBotArchetypes.empty()) return saved.LatestSelectedBotArchetypes.front();
    // The outcome and end time of the latest duel, saved by SetDuelStatus(), go into the choice
    // next to skill and level, so the last result can influence the next opponent.
    const FlashEventBotSelection selection{.Criteria = GetBotSelectionCriteria(),
                                           .PlayerSkill = BotSelectionPlayerSkill(),
                                           .PlayerLevel = PlayerLevel(),
                                           .LatestDuelState = saved.LatestDuelState,
                                           .LatestDuelEndTime = saved.LatestDuelEndTime,
                                           .Now = Now()};
    const std::vector<BotSelectionCriteriaDataEntry>& entries = BotSelectionConfig();
    // An empty configuration is passed as a null pointer, not as an empty list.
    const std::vector<int> archetypes = selection.SelectBotArchetypes(entries.empty() ? nullptr : &entries);
    const std::string id =
        std::to_string(FlashEventBotSelection::ArchetypeForStage(archetypes, CurrentEntryCurrentDuelStageIndex()));
    // Replaces the list with this single id, which is what a later call with restoring set returns
    // instead of drawing again.
    saved.LatestSelectedBotArchetypes = {id};
    PfdSaveGame::SetDirty<FlashEventState>();
    return id;
}

// Builds the bot system for a duel and finds its participant in the record. With forceNew, as on a
// join, the opponent is drawn afresh; without it an existing system is kept, or a missing one is
// rebuilt around the archetype saved for the duel. The current entry must already be set, as its
// times and stage are read here.
void FlashEventManager::InitializeBots(const std::string& duelId, DateTime startDate, DateTime endDate,
                                       SocialEventData& cacheTarget, bool forceNew) {
    if (_botSystem && !forceNew) return;
    // Whole minutes from the window's start to the join: a window opened at 10:00 and joined at
    // 10:45 gives 45.
    const int joinOffset = int((CurrentEntryJoinTimeUtc() - CurrentEntryStartTimeUtc()).TotalMinutes());
    std::vector<int> points = CollectablesPerTry();
    // The lambda holds its own copy of the points table, so it does not depend on this call's
    // local. It maps a number of misses to points and answers 0 outside the table: with {10, 6,
    // 3}, one miss gives 6 and three misses give 0.
    _botSystem = std::make_shared<FlashEventBotSystem>(
        ChooseArchetype(!forceNew), BotSystemSeed(), joinOffset,
        [points](int misses) { return misses >= 0 && misses < int(points.size()) ? points[size_t(misses)] : 0; },
        LoadCentralArchetypes("FlashEventBotSystem"));
    // The player list goes in by pointer, so the bot system works on the record itself; the
    // opponent is therefore looked up only afterwards.
    _botSystem->InitializeBots(startDate, endDate, &cacheTarget.PlayersData);
    const std::string player = PlayerId();
    _cachedBotData = nullptr;
    // The first participant that is present and does not carry the player's id is taken as the
    // opponent.
    for (const auto& participant : cacheTarget.PlayersData)
        if (participant && participant->id != player) {
            _cachedBotData = participant;
            break;
        }
    if (!_cachedBotData) {
        Log::Error("FlashEventManager: Could not find bot data for player {}!", player);
        // Without an opponent the system is dropped again. GetBotScore() then answers 0, and a
        // later call without forceNew gets past the early return and tries anew.
        _botSystem = nullptr;
        return;
    }
    // The players are handed over only if the social event manager knows this duel.
    if (SocialEventManager::FindEvent(duelId))
        SocialEventManager::AssignSocialEventPlayers(duelId, cacheTarget.PlayersData,
                                                     SocialEventManager::DefaultBotsGeneratedProcessors(), true);
}

// Turns the time left into the minute of the battle and asks the bot system for the score at that
// minute. Nothing is accumulated here, so the score also comes out right after the game has been
// closed for a while. Without a bot system or a duel it is 0.
int FlashEventManager::GetBotScore() const {
    if (!_botSystem) {
        Log::Warning("FlashEventManager: Fetching bot score before bots are initialized!");
        return 0;
    }
    if (!CurrentDuel()) return 0;
    const double left = (CurrentEntryCurrentDuelEndTime() - FlashEventServices::ServerTime()).TotalMinutes();
    // Cutting off the fraction rounds the elapsed time up. In a 60-minute battle with 12.7 minutes
    // left, 12 is subtracted and the minute is 48. After the end the rest turns negative, so the
    // minute exceeds the duration: 3.5 minutes late gives 63.
    const int minute = BattleDuration() - int(std::trunc(left));
    return _botSystem->GetScoreAtMinute(minute);
}

// Lets time pass for the entry without touching the clock, by moving its saved times into the
// past. Moving 30 minutes turns an end at 18:00 into 17:30. Zero and negative amounts are ignored,
// so the entry can only be moved on, never given more time.
void FlashEventManager::MoveEntryTimesBack(int minutes) {
    FlashEventEntry* entry = MutableEntry();
    if (!entry || !entry->Data || minutes <= 0) return;
    const TimeSpan span = TimeSpan::FromMinutes(minutes);
    const auto moveBack = [&](SerializableDateTime& time) { time.SetValue(time.Value() - span); };
    moveBack(entry->Data->StartTimeUtc);
    moveBack(entry->Data->EndTimeUtc);
    moveBack(entry->Data->JoinTimeUtc);
    // The duel has its own times, which must shift by the same span to keep their place within the
    // entry.
    if (CurrentEntryIsParticipatingInDuel()) {
        FlashEventDuelEntryData& duel = entry->CurrentDuelState.Data;
        moveBack(duel.EndTimeUtc);
        moveBack(duel.JoinTimeUtc);
        // The record's times drive the opponent's score, and are read back over the entry's.
        if (const Ref<IPlayfabSocialEvents> events = SocialEvents())
            Log::Guarded(
                [&] {
                    events->FastForwardInEvent(duel.PlayFabEventId, minutes,
                                               [this](const std::shared_ptr<SocialEventData>& record) {
                                                   if (record) UpdateCurrentDuelStateFromPlayFab(*record);
                                               });
                },
                "FlashEventManager.MoveEntryTimesBack");
    }
    Log::Info("{}Debug: moved {} minutes on; the entry ends at {}.", DEBUG_PREFIX, minutes,
              CurrentEntryEndTimeUtc().ToString());
    SaveState();
    CurrentDuelStateChanged.Raise();
    RefreshViews();
}

// The end of a duel and of an entry ----------------------------------------------------------------------------------

void FlashEventManager::SetDuelStatus(FlashEventDuelEndStates endState) {
    // Must run once per duel, because each call with Won or Lost raises the matching win counter
    // again. Other end states leave both counters alone.
    FlashEventEntry* entry = MutableEntry();
    if (!entry) return;
    entry->CurrentDuelState.EndState = endState;
    // The result is also kept outside the entry, where it survives Leave() and feeds the next
    // choice of opponent in ChooseArchetype().
    if (FlashEventServices::Save()) {
        FlashEventState& saved = SavedState();
        saved.LatestDuelState = endState;
        saved.LatestDuelEndTime = Now();
        PfdSaveGame::SetDirty<FlashEventState>();
    }
    if (endState == FlashEventDuelEndStates::Won) ++entry->PlayerDuelWinsCount;
    if (endState == FlashEventDuelEndStates::Lost) ++entry->OpponentDuelWinsCount;
}

// Settles the duel by comparing the saved player score with the bot's score for this moment. The
// bot system should be set up beforehand, since the opponent otherwise counts as having 0 points.
// Only the offline path reports the end here.
void FlashEventManager::FinishTimedOutDuel(bool offline) {
    const bool won = PlayerWinsDuel(CurrentEntryCurrentDuelPlayerScore(), GetBotScore());
    Log::Info("{}Duel \"FlashEvent\" timed out {}. Player {}.", DEBUG_PREFIX, offline ? "offline" : "in-game",
              won ? "won" : "lost");
    SetDuelStatus(won ? FlashEventDuelEndStates::Won : FlashEventDuelEndStates::Lost);
    if (offline) TrackEventEnded(won ? EndReasonType::Completed : EndReasonType::Failed);
    SaveState();
}

// Fetches the record before settling, so that the comparison uses the latest data. If the fetch
// fails, the duel is still finished from the saved values rather than left open.
void FlashEventManager::OnDuelTimedOutInGame() {
    const std::string id = CurrentEntryCurrentDuelPlayFabEventId();
    Log::Info("{}Duel \"FlashEvent\" with PlayFab key \"{}\" timed out in-game. Getting event data.", DEBUG_PREFIX, id);
    _isSyncing = true;
    const Ref<IPlayfabSocialEvents> events = SocialEvents();
    if (const auto record = events ? events->GetSocialEventData(id) : nullptr) {
        _lastSyncTime = Now();
        Log::Info(
            "{}Got event data after duel \"FlashEvent\" with PlayFab key \"{}\" timed out in-game. Updating saved "
            "data and finishing event.",
            DEBUG_PREFIX, id);
        UpdateCurrentDuelStateFromPlayFab(*record);
    } else {
        Log::Warning("{}Error getting event data after duel \"FlashEvent\" with PlayFab key \"{}\" timed out in-game. "
                     "Finishing anyway, but something might be out of sync.",
                     DEBUG_PREFIX, id);
    }
    FinishTimedOutDuel(false);
    // Asked after the result is set, because a win in this duel may be the one that completes the
    // last stage. The entry then ends together with the duel.
    if (CurrentEntryIsLastStageWon()) OnPlayerWonInGame();
    // Held up until the duel and perhaps the entry are settled, so that no join can slip in
    // between, and lowered before the views read the state.
    _isSyncing = false;
    RefreshViews();
}

// Settles from saved data alone: there is no backend request and no view refresh, and the end of
// the entry is not checked here.
void FlashEventManager::OnDuelTimedOutOffline() {
    FinishTimedOutDuel(true);
}

// Records how and in which session the entry ended. IsParticipating stays set, so the result can
// still be shown; Leave() is what clears it. An end state other than Won is reported as expired.
void FlashEventManager::EndEntry(FlashEventEndStates endState, int endSessionIndex) {
    FlashEventEntry* entry = MutableEntry();
    if (!entry) return;
    entry->EndState = endState;
    entry->EndSessionIndex = endSessionIndex;
    TrackEventEnded(endState == FlashEventEndStates::Won ? EndReasonType::Completed : EndReasonType::Expired);
    SaveState();
}

void FlashEventManager::OnPlayerWonInGame() {
    Log::Info("{}Player won Event \"FlashEvent\" in-game.", DEBUG_PREFIX);
    EndEntry(FlashEventEndStates::Won, SessionsCount());
}

// The win belongs to the session before this one, hence the minus one: noticed in session 8, it is
// recorded as ended in session 7.
void FlashEventManager::OnPlayerWonOffline() {
    Log::Info("{}Player won Event \"FlashEvent\" offline.", DEBUG_PREFIX);
    EndEntry(FlashEventEndStates::Won, SessionsCount() - 1);
}

void FlashEventManager::OnEventTimedOutInGame() {
    Log::Info("{}Event \"FlashEvent\" timed out in-game.", DEBUG_PREFIX);
    IGameManager* const game = FlashEventServices::Game();
    // Without a game manager or player state the entry is left open and nothing is recorded.
    if (!game || !PfdSaveGame::TryGet<PlayerState>()) return;
    // The event ran out in the middle of a level, so the flag remembers that this attempt is owed
    // compensation.
    if (game->HasGameStarted && !game->HasGameEnded) shouldCompensateForTimingOutInLevel = true;
    EndEntry(FlashEventEndStates::TimedOut, SessionsCount());
    RefreshViews();
}

// Unlike the in-game version, a missing game manager only skips the compensation flag; the entry
// is ended regardless, and counted to the previous session.
void FlashEventManager::OnEventTimedOutOffline() {
    Log::Info("{}Event \"FlashEvent\" timed out offline.", DEBUG_PREFIX);
    if (IGameManager* const game = FlashEventServices::Game(); game && game->HasGameStarted && !game->HasGameEnded)
        shouldCompensateForTimingOutInLevel = true;
    EndEntry(FlashEventEndStates::TimedOut, SessionsCount() - 1);
}

// Leaving -----------------------------------------------------------------------------------------------------------

void FlashEventManager::LeaveDuel(Callback onSuccess, Callback onFailure) {
    if (!CurrentEntryIsParticipatingInDuel()) {
        Log::Error("{}Can not leave duel \"FlashEvent\" because Player is not participating in duel.", DEBUG_PREFIX);
        if (onFailure) onFailure();
        return;
    }
    // Copied now because the duel state holding the id is reset below, while the log line still
    // needs it.
    const std::string id = CurrentEntryCurrentDuelPlayFabEventId();
    if (const Ref<IPlayfabSocialEvents> events = SocialEvents()) events->CleanSocialEventData(id);
    // Reported while the duel is still in its slot, as the reason is read from its end state.
    // Anything but a win counts as failed, including a duel left unfinished.
    TrackEventEnded(CurrentEntryCurrentDuelEndState() == FlashEventDuelEndStates::Won ? EndReasonType::Completed
                                                                                      : EndReasonType::Failed);
    FlashEventEntry& entry = *MutableEntry();
    // The copy has to be made before the reset: GetNextStageIndex() reads it to decide whether the
    // player moves up or repeats the stage.
    entry.PreviousDuelState = entry.CurrentDuelState;
    // Keeps the points of duels already left: a sum of 40 and a duel score of 25 give 65.
    entry.PreviousDuelsPlayerScoreSum += entry.CurrentDuelState.PlayerScore;
    entry.CurrentDuelState = {};
    CurrentDuelStateChanged.Raise();
    SaveState();
    Log::Info("{}Left duel \"FlashEvent\" with PlayFab key \"{}\".", DEBUG_PREFIX, id);
    if (onSuccess) onSuccess();
}

// Completion is tested first, so a player who won the last stage is reported as completed even
// when leaving after the end. With 5 stages that means a highest won index of 4, as 4 + 1 equals
// 5. Otherwise the clock decides: expired from the end time on, failed before it.
FlashEventManager::EndReasonType
FlashEventManager::LeftEntryEndReason(const FlashEventPreviousEntryData& snapshot) const {
    if (HasClaimedAllRewards() || snapshot.HighestWonStageIndex + 1 == snapshot.StagesCount)
        return EndReasonType::Completed;
    return Now() >= snapshot.EndTimeUtc.Value() ? EndReasonType::Expired : EndReasonType::Failed;
}

// Ends participation and keeps only a snapshot of the entry. The snapshot and the end reason are
// taken first, then the backend duel is cleaned up and the end tracked, and only then is the entry
// replaced, because the earlier steps still read from it.
void FlashEventManager::Leave(Callback onSuccess, Callback onFailure) {
    if (!IsParticipating()) {
        Log::Warning("{}Tried to leave Event \"FlashEvent\", but is already not participating.", DEBUG_PREFIX);
        if (onFailure) onFailure();
        return;
    }
    // Refers into the entry that is replaced further down, so it must not be used after that; the
    // snapshot holds its own values.
    const FlashEventEntry& entry = *state->CurrentEntryState;
    FlashEventPreviousEntryData snapshot;
    // An entry without data leaves these fields of the snapshot at their defaults; the fields
    // below are filled either way.
    if (entry.Data) {
        const FlashEventEntryData& data = *entry.Data;
        snapshot = {.WeekInYearIndex = data.WeekInYearIndex,
                    .EventInWeekIndex = data.EventInWeekIndex,
                    .StartTimeUtc = data.StartTimeUtc,
                    .EndTimeUtc = data.EndTimeUtc,
                    .LevelBracketIndex = data.LevelBracketIndex,
                    .StagesCount = int(data.Stages.size()),
                    .EntryIndex = data.EntryIndex,
                    .JoinTimeUtc = data.JoinTimeUtc,
                    .JoinSessionIndex = data.JoinSessionIndex,
                    .JoinLevel = data.JoinLevel};
    }
    snapshot.HighestWonStageIndex = CurrentEntryHighestWonStageIndex();
    snapshot.StageRewardsClaimedCount = int(entry.StageRewardsClaimedIndices.size());
    snapshot.EndState = entry.EndState;
    snapshot.EndSessionIndex = entry.EndSessionIndex;
    const EndReasonType reason = LeftEntryEndReason(snapshot);
    // A duel still in its slot is cleaned up on the backend here, without passing through
    // LeaveDuel().
    if (CurrentEntryIsParticipatingInDuel()) {
        const std::string id = CurrentEntryCurrentDuelPlayFabEventId();
        _isSyncing = true;
        if (const Ref<IPlayfabSocialEvents> events = SocialEvents()) events->CleanSocialEventData(id);
        Log::Info("{}Left duel \"FlashEvent\" with PlayFab key \"{}\" with PlayFab.", DEBUG_PREFIX, id);
        _lastSyncTime = Now();
        _isSyncing = false;
    }
    SavedState().LastEventEndedTime = Now();
    TrackEventEnded(reason);
    // An empty entry takes its place instead of a null pointer.
    state->CurrentEntryState = std::make_shared<FlashEventEntry>();
    state->PreviousEntryState = snapshot;
    state->IsParticipating = false;
    // The opponent belongs to the entry just left; dropping it lets the next setup start from
    // nothing.
    _botSystem = nullptr;
    _cachedBotData = nullptr;
    SaveState();
    Log::Info("{}Left Event \"FlashEvent\".", DEBUG_PREFIX);
    if (onSuccess) onSuccess();
}

// Drops the duel without reporting it, adding its score or making it the previous one, so the next
// stage follows from the duel before it. It needs a current entry.
void FlashEventManager::ForgetDuel() {
    FlashEventEntry& entry = *MutableEntry();
    entry.CurrentDuelState = {};
    CurrentDuelStateChanged.Raise();
    // Checked after the duel is cleared. A negative index means that no stage has been reached any
    // more, so the reward and first-stage marks go back to their starting values.
    if (CurrentEntryHighestReachedStageIndex() < 0) {
        entry.HasRewardEverBeenAvailable = false;
        entry.LevelsPlayedSinceLastTimeRewardBecameAvailableCount = 0;
        entry.HasProgressionScreenBeenShownSinceReachingFirstStage = false;
    }
    SaveState();
}

} // namespace pitfold
