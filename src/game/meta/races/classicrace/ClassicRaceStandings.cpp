/*
 * Ranks the player and the bots of a race by score, ends the race as won, lost, timed out or with
 * its stages completed, and at start-up brings the saved race into line with the PlayFab data and
 * the clock. The methods work on the shared state and its CurrentEntryState: PlayFab records
 * become ordered lists, CheckIfPlayerWonOrLost reads those lists, and the endings go through
 * EndEntry, which stamps and saves the result. DoInitialize has to run its steps in order, since
 * later ones rely on the race that earlier ones restored or dropped. Once initialised, Update
 * watches the running race for its end time.
 */
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/social/SocialEventManager.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/config/IGameManager.h"
#include "game/meta/races/classicrace/ClassicRaceEventState.h"
#include "game/meta/races/classicrace/ClassicRaceManager.h"
#include "game/meta/races/classicrace/ClassicRaceRestore.h"
#include "game/meta/races/classicrace/ClassicRaceServices.h"
#include "game/meta/races/classicrace/UIClassicRaceButton.h"
#include "game/meta/races/classicrace/UIClassicRaceProgressionScreen.h"
#include "game/meta/shared/KeptEntryJoins.h"
#include "game/save/PfdSaveGame.h"
#include "game/ui/screens/UIProxy.h"
#include "game/util/ITime.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

// Ranks count from zero here, so 2 stands for third place.
constexpr int DefaultMinRankToWin = 2;

// Builds the name used in log lines. The capitalised form is for messages that start with it, as
// the time-out ones do with their empty prefix.
std::string KeyedName(const std::string& id, bool capitalised) {
    return fmt::format("{}vent \"Race\" with PlayFab key \"{}\"", capitalised ? "E" : "e", id);
}

} // namespace

// Positions count from one, unlike the ranks they are compared with. A stage that configures none
// rewards the first three, so the result is never empty.
std::vector<int> ClassicRaceManager::GetCurrentRewardedPositions() const {
    const std::vector<int> positions = GetCurrentStageConfig().GetRewardedPositionNumbers();
    return positions.empty() ? std::vector<int>{1, 2, 3} : positions;
}

// Gives the worst zero-based rank that still earns a reward: positions 1, 2, 3 end in 3, which
// gives rank 2. It reads only the last position, so the configured list must end with its largest
// number.
int ClassicRaceManager::MinRankToWin() const {
    const std::vector<int> positions = GetCurrentRewardedPositions();
    return positions.empty() ? DefaultMinRankToWin : positions.back() - 1;
}

// Fills both lists from the same records, replacing what they held. The first list puts the player
// ahead of the bots, the second is ordered by score from high to low. Null records are skipped.
void ClassicRaceManager::CreateParticipantsAndSortedParticipantsLists(
    const SocialEventPlayers& records, std::vector<MetaEventParticipant>& participants,
    std::vector<MetaEventParticipant>& sortedParticipants) {
    participants.clear();
    for (const auto& record : records)
        if (record && IsLocalPlayer(record->id)) {
            participants.push_back(MetaEventParticipant::FromSocialEvent(record));
            // Only the first record of the local player is taken. The loop below skips that player
            // altogether, so a duplicate record cannot add a second line.
            break;
        }
    for (const auto& record : records)
        if (record && !IsLocalPlayer(record->id)) participants.push_back(MetaEventParticipant::FromSocialEvent(record));
    sortedParticipants = participants;
    // Stable: the player ranks ahead of every bot with the same score, and bots keep their generation order.
    std::ranges::stable_sort(sortedParticipants, std::greater(), &MetaEventParticipant::Score);
}

// Rebuilds the entry's three lists from fresh records. Earlier finishers stay on top in finishing
// order, the rest follow by score, and those who have now reached the target join the finishers.
// Nothing is saved here, so the caller has to call SaveState. For example, with target 10, A
// already finished, the player at 12 and B at 11, the standings become A, player, B, even though A
// has the lowest score.
void ClassicRaceManager::UpdateParticipantsLists(const SocialEventPlayers& records) {
    ClassicRaceEntry& entry = *state->CurrentEntryState;
    const int target = entry.Data.LevelsToBeat;

    std::vector<MetaEventParticipant> participants;
    for (const auto& record : records) {
        if (!record) continue;
        const MetaEventParticipant participant = MetaEventParticipant::FromSocialEvent(record);
        if (IsLocalPlayer(record->id))
            participants.insert(participants.begin(), participant);
        else
            participants.push_back(participant);
    }
    entry.Participants = std::move(participants);

    // Those who reached the target keep the order in which they reached it, whatever they score later.
    SocialEventPlayers remaining;
    // Works on a copy without nulls, because matched records are erased from it and the caller's
    // list is const.
    for (const auto& record : records)
        if (record) remaining.push_back(record);
    std::vector<MetaEventParticipant> standings;
    for (const MetaEventParticipant& finished : entry.FinishedParticipants) {
        const auto found =
            std::ranges::find_if(remaining, [&](const auto& record) { return finished.Matches(record.get()); });
        if (found == remaining.end()) {
            Log::Warning("{}Could not find matching finished participant in list from PlayFab. Something is broken.",
                         LogTag);
            continue;
        }
        standings.push_back(MetaEventParticipant::FromSocialEvent(*found));
        // Each record can back one finisher only, and whatever is left over is ranked by score
        // below.
        remaining.erase(found);
    }
    std::vector<MetaEventParticipant> others;
    for (const auto& record : remaining)
        others.push_back(MetaEventParticipant::FromSocialEvent(record));
    // Sorts on raw scores, before the clamp at the end. Two who pass the target in the same update
    // are thus ordered by how far they passed it: 12 goes ahead of 11 with a target of 10, though
    // both are later shown as 10.
    std::ranges::stable_sort(others, std::greater(), &MetaEventParticipant::Score);
    // Read before the loop below, which grows FinishedParticipants. With one earlier finisher at
    // index 0 the scan starts at 1, so that finisher is not added again.
    const size_t finishedBefore = entry.FinishedParticipants.size();
    standings.insert(standings.end(), others.begin(), others.end());
    entry.SortedParticipants = std::move(standings);

    for (size_t index = finishedBefore; index < entry.SortedParticipants.size(); ++index)
        if (entry.SortedParticipants[index].Score >= target)
            entry.FinishedParticipants.push_back(entry.SortedParticipants[index]);

    // Limits scores to the range from 0 to the target, so 12 of 10 becomes 10. The inner max keeps
    // the upper bound from falling below 0, since std::clamp is undefined when its bounds are
    // reversed.
    const auto clamp = [target](MetaEventParticipant& participant) {
        participant.Score = std::clamp(participant.Score, 0, std::max(0, target));
    };
    std::ranges::for_each(entry.Participants, clamp);
    std::ranges::for_each(entry.SortedParticipants, clamp);
    std::ranges::for_each(entry.FinishedParticipants, clamp);
}

// Ends the running race if its outcome is settled, and otherwise leaves it alone. It reads the
// lists that UpdateParticipantsLists built, so those must be current. The flag chooses the ending,
// which decides the session the result is booked to.
void ClassicRaceManager::CheckIfPlayerWonOrLost(bool isOffline) {
    if (!IsParticipating() || CurrentEntryIsFinished()) return;
    const ClassicRaceEntry& entry = *state->CurrentEntryState;
    if (entry.PlayerPosition() > MinRankToWin()) {
        // Being behind is not yet a loss: the player can still climb until the rewarded places are
        // filled by finishers. With MinRankToWin at 2, a player ranked 3 has lost once three
        // participants have finished. The + 1 turns the zero-based rank into a count.
        if (int(entry.FinishedParticipants.size()) >= MinRankToWin() + 1)
            isOffline ? OnPlayerLostOffline() : OnPlayerLostInGame();
        return;
    }
    // A rewarded rank alone does not win, because the player must also have reached the target.
    if (entry.PlayerScore() < entry.Data.LevelsToBeat) return;
    isOffline ? OnPlayerWonOffline() : OnPlayerWonInGame();
    // Has to follow the win, since HasPlayerCompletedAllStages looks for the Won state that the
    // win has just written.
    if (HasPlayerCompletedAllStages()) OnPlayerCompletedAllStages();
}

// Stage indexes count from zero, so with three stages the last one is index 2. The answer is true
// only while the end state is Won, and turns false again once OnPlayerCompletedAllStages has
// replaced that state.
bool ClassicRaceManager::HasPlayerCompletedAllStages() const {
    return IsParticipating() && CurrentEntryStageIndex() >= MaxStage() - 1 &&
           CurrentEntryEndState() == ClassicRaceEndStates::Won;
}

// The common path of the endings: logs the final place, then writes the end state, the time of the
// attempt and the session, and saves. It dereferences the current entry without a check, so
// callers must have one. Calling it again overwrites the earlier end state, which is how a win
// becomes CompletedAllStages.
void ClassicRaceManager::EndEntry(const char* prefix, const char* middle, ClassicRaceEndStates endState,
                                  int endSessionIndex, bool capitalised) {
    ClassicRaceEntry& entry = *state->CurrentEntryState;
    Log::Info("{}{}{}{}{} position.", LogTag, prefix, KeyedName(entry.Data.PlayFabEventId, capitalised), middle,
              MetaEventUtils::GetOrdinal(entry.PlayerPosition() + 1));
    entry.EndState = endState;
    SavedState().LastAttemptTime = ClassicRaceServices::Clock()->UtcNow();
    entry.EndSessionIndex = endSessionIndex;
    SaveState();
}

void ClassicRaceManager::OnPlayerWonInGame() {
    EndEntry("Player won ", " in-game. Player finished in ", ClassicRaceEndStates::Won, SessionsCount(), false);
}

void ClassicRaceManager::OnPlayerWonOffline() {
    // An offline end is booked to the session before this one. Found in session 8 it is stored as
    // 7, so the comparison with SessionsCount in DoInitializeAsNewSession treats it as an end from
    // a previous session.
    EndEntry("Player won ", " offline. Player finished in ", ClassicRaceEndStates::Won, SessionsCount() - 1, false);
}

void ClassicRaceManager::OnPlayerLostInGame() {
    EndEntry("Player lost ", ". Player finished in ", ClassicRaceEndStates::Lost, SessionsCount(), false);
}

void ClassicRaceManager::OnPlayerLostOffline() {
    EndEntry("Player lost ", " while they were not in-game. Player finished in ", ClassicRaceEndStates::Lost,
             SessionsCount() - 1, false);
}

// Runs on top of a win just recorded, turning its end state into CompletedAllStages and then
// noting the event window as completed.
void ClassicRaceManager::OnPlayerCompletedAllStages() {
    EndEntry("Player completed all stages in ", ". Player finished in ", ClassicRaceEndStates::CompletedAllStages,
             SessionsCount(), false);
    const ClassicRaceEntryData& data = state->CurrentEntryState->Data;
    const EventIdentifier event{data.WeekInYearIndex, data.EventInWeekIndex};
    // Keeps each window in the list at most once. EndEntry has already saved the end state, so
    // returning here loses nothing.
    if (HasCompletedAllStagesInThisEvent(event.WeekInYearIndex, event.EventInWeekIndex)) return;
    state->CompletedAllStagesEvents.push_back(event);
    Log::Info("{}Added event (week {}, event {}) to completed stages list.", LogTag, event.WeekInYearIndex,
              event.EventInWeekIndex);
    SaveState();
}

// Ends the race first, so that the button and the progression screen refreshed below read the
// ended state. Without a game or screens there is nothing to refresh, but the end is already
// saved.
void ClassicRaceManager::OnEventTimedOutInGame() {
    EndEntry("", " timed out in-game. Player finished in ", ClassicRaceEndStates::TimedOut, SessionsCount(), true);
    IGameManager* const game = ClassicRaceServices::Game();
    if (!game) return;
    // The flag is set only when time ran out in the middle of a level, that is, after the game
    // started and before it ended.
    if (game->HasGameStarted && !game->HasGameEnded) shouldCompensateForTimingOutInLevel = true;
    if (!ClassicRaceServices::Screens()) return;
    if (const Ref<UIClassicRaceButton> button = ClassicRaceServices::Button(); button && button->IsActiveAndEnabled())
        button->UpdateStateAndDisplay(*this);
    UpdateAndDisplayProgression();
}

void ClassicRaceManager::OnEventTimedOutOffline() {
    EndEntry("", " timed out offline. Player finished in ", ClassicRaceEndStates::TimedOut, SessionsCount() - 1, true);
    if (IGameManager* const game = ClassicRaceServices::Game(); game && game->HasGameStarted && !game->HasGameEnded)
        shouldCompensateForTimingOutInLevel = true;
}

// Refreshes the progression screen only if it is already open; it never opens it.
void ClassicRaceManager::UpdateAndDisplayProgression() {
    if (const Ref<UIClassicRaceProgressionScreen> screen = UIProxy::GetOpenScreen<UIClassicRaceProgressionScreen>())
        screen->UpdateStateAndDisplay(*this);
}

// Set-up and what happened while the game was closed ------------------------------------------------------------

void ClassicRaceManager::ForgetCompletedEventsOfOtherWeeks() {
    // The pairs have no year, so the same window a year later would still count as completed: only the open window's
    // week is kept. So is the window of the latest entry, which tells its own year apart: a start with the clock moved
    // to another week would otherwise open a window whose last stage was won, and pay that stage again.
    int index = 0;
    int week = 0;
    DateTime start;
    const bool open = TryCalculateJoinSettings(ClassicRaceServices::Clock()->UtcNow(), index, week, start);
    std::optional<EventIdentifier> latest;
    // The latest entry is the race being played, or failing that the previous entry. With neither,
    // latest stays empty, compares unequal to every event and so protects none.
    if (const std::shared_ptr<ClassicRaceEntry>& current = state->CurrentEntryState; IsParticipating() && current)
        latest = EventIdentifier{current->Data.WeekInYearIndex, current->Data.EventInWeekIndex};
    else if (EventEntriesCount() > 0)
        latest = EventIdentifier{PreviousEntry().WeekInYearIndex, PreviousEntry().EventInWeekIndex};
    // With week 12 open and the latest entry at week 11, event 2, the pairs (12, 1) and (11, 2)
    // stay while (10, 1) goes. With no window open, only the latest entry's pair can stay. The
    // state is saved only if something was removed.
    if (std::erase_if(state->CompletedAllStagesEvents, [&](const EventIdentifier& event) {
            return (!open || event.WeekInYearIndex != week) && event != latest;
        }) > 0)
        SaveState();
}

// Loads the saved race or starts from the default state, then settles it against the clock and
// PlayFab. The clock corrections run only for a new session and come before the PlayFab lookup,
// because they can change which race, and so which key, is looked up.
void ClassicRaceManager::DoInitialize() {
    // An end that stands on the disk with its record not yet confirmed was cut short: its record goes again.
    EndRecordsKeptIn<ClassicRaceEventState>::SendKept(ClassicRaceServices::Save());
    std::shared_ptr<ClassicRaceLocalState> loaded;
    if (!TryLoadState(loaded) || loaded->IsDefault()) {
        Log::Info("{}Found no saved data for event \"Race\", will check PlayFab.", LogTag);
        state = ClassicRaceLocalState::GetDefault();
        LetGoTheRacesSetAsideThatGo();
        DoInitializeFullyFromPlayFab(isNewSession);
    } else {
        state = loaded;
        // Before the race in play is looked up by its competition's key, which the race played meanwhile holds.
        SettleTheCopyOfARaceSetAside();
        if (isNewSession) {
            LetGoAnEntryJoinedOnAClockAhead();
            // A race in play whose window is still to come makes way first: the race whose end a clock ahead found
            // may come back over it.
            SetAsideARaceBeforeItsWindow();
            TakeBackAnEndOfAClockThatRanAhead();
        }
        LetGoTheRacesSetAsideThatGo();
        SaveState();
        // Taken after the corrections above and before anything below can end the race, so the
        // copy shows the race still running.
        std::optional<ClassicRaceEntryEndedAhead> before = isNewSession ? KeepTheRunningEntry() : std::nullopt;
        ForgetCompletedEventsOfOtherWeeks();
        CacheAvailability();
        // Until it is known whether the entry is kept, what this start finds of its end is reported with it.
        _keptByThisStart = before ? &before->Kept : nullptr;
        DoInitializeAndUpdateFromPlayFab(isNewSession);
        _keptByThisStart = nullptr;
        // The copy is worth keeping only if this start ended or dropped the race and the clock is
        // past its window. If that clock later proves to have run ahead,
        // TakeBackAnEndOfAClockThatRanAhead can bring the race back from it.
        if (before && (!IsParticipating() || CurrentEntryIsFinished()) &&
            KeptEntry::IsFoundPastTheWindow(ClassicRaceServices::Clock()->UtcNow(), before->Kept.WindowEnd)) {
            Log::Info("{}Kept the entry as it stood before this start's clock, past its window, ended it.", LogTag);
            // The older kept entry is let go before its slot is overwritten with the new one.
            ForgetTheEntryEndedAhead();
            SavedState().EntryEndedAhead = std::move(before);
            PfdSaveGame::SetDirty<ClassicRaceEventState>();
        } else if (before) {
            // The copy is not kept, so the records held back with it during this start are sent
            // now.
            SendEndRecords(before->Kept.TakeHeldRecords());
        }
        // Once the race found is settled, a race set aside whose window the clock has come to takes its place.
        if (BringBackARaceSetAside()) {
            TakeUpTheRaceBroughtBack(true);
            CacheAvailability();
        }
    }
    if (ClassicRaceServices::Save()) _savedStateSeen = SavedState().State.get();
    isNewSession = false;
}

// Returns nothing when no race is running or there is no save. The state is deep-copied, because
// the start goes on to change the live one and the copy must not follow.
std::optional<ClassicRaceEntryEndedAhead> ClassicRaceManager::KeepTheRunningEntry() const {
    if (!IsParticipating() || CurrentEntryIsFinished() || !ClassicRaceServices::Save()) return std::nullopt;
    const ClassicRaceEntryData& data = state->CurrentEntryState->Data;
    return ClassicRaceEntryEndedAhead{.Kept = {.FoundAt = ClassicRaceServices::Clock()->UtcNow(),
                                               .JoinedAt = data.JoinTimeUtc.Value(),
                                               .WindowEnd = data.EndTimeUtc.Value(),
                                               .Record = KeptEntry::CopyOfRecord(data.PlayFabEventId)},
                                      .State = std::make_shared<ClassicRaceLocalState>(DeepCopy(*state)),
                                      .LastAttemptTime = SavedState().LastAttemptTime};
}

// Undoes an end that was found only because the clock had run ahead. If that end stands, the kept
// copy is forgotten; if the clock is back inside the window, the copy replaces the current state.
void ClassicRaceManager::TakeBackAnEndOfAClockThatRanAhead() {
    if (!ClassicRaceServices::Save()) return;
    ClassicRaceEventState& saved = SavedState();
    const DateTime now = ClassicRaceServices::Clock()->UtcNow();
    Joins().LetTheEndHeldOverAJoinStand(now, LogTag);
    if (Joins().EndedAheadStandsAtALaunch(now)) {
        Log::Info("{}The end that an earlier start past the window found stands: the clock is past the window, or "
                  "that end was the right clock's.",
                  LogTag);
        return ForgetTheEntryEndedAhead();
    }
    if (!saved.EntryEndedAhead || !saved.EntryEndedAhead->State || !saved.EntryEndedAhead->Kept.ComesBack(now)) return;
    // What was reported of that end is dropped with it: the race will report its own.
    const ClassicRaceEntryEndedAhead kept = *std::exchange(saved.EntryEndedAhead, std::nullopt);
    state = kept.State;
    saved.LastAttemptTime = kept.LastAttemptTime;
    SaveState();
    kept.Kept.PutBackRecord();
    // The race is rebuilt from the social events only after its record has been put back among
    // them.
    if (kept.Kept.Record) RestoreClassicRace(PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData);
    Log::Info("{}The clock stands again inside the window of the entry that a start past it ended: the entry is back "
              "as it was.",
              LogTag);
}

// Builds the helper anew for each use, with callbacks into this manager. It needs the saved state,
// so its callers here check for a save first.
KeptEntryJoins<ClassicRaceEventState> ClassicRaceManager::Joins() const {
    return {SavedState(), [this](DateTime from) { return GetNextEventStartTime(from); },
            [this](const std::vector<Json>& records) { SendEndRecords(records); }};
}

void ClassicRaceManager::ForgetTheEntryEndedAhead() {
    if (ClassicRaceServices::Save()) Joins().ForgetTheEntryEndedAhead();
}

// Stores a deep copy of the state and the last attempt time before a join overwrites them, so that
// LetGoAnEntryJoinedOnAClockAhead can put them back.
void ClassicRaceManager::KeepWhatAJoinReplaces(DateTime windowStart) {
    if (!ClassicRaceServices::Save()) return;
    Joins().KeepWhatAJoinReplaces(windowStart, {.State = std::make_shared<ClassicRaceLocalState>(DeepCopy(*state)),
                                                .LastAttemptTime = SavedState().LastAttemptTime});
}

void ClassicRaceManager::LetGoAnEntryJoinedOnAClockAhead() {
    if (!ClassicRaceServices::Save() || !IsParticipating() || CurrentEntryIsFinished() || CurrentEntryIsRewardClaimed())
        return;
    const DateTime now = ClassicRaceServices::Clock()->UtcNow();
    if (!Joins().WasJoinedAhead(now, CurrentEntryStartTimeUtc())) return;
    // The first callback leaves the race joined too early, the second restores what that join
    // replaced. A copy without a state restores nothing.
    Joins().LetGoTheEntryJoinedAhead(LogTag, [this] { Leave(); }, [this](ClassicRaceBeforeJoin& before) {
        if (!before.State) return;
        state = before.State;
        SavedState().LastAttemptTime = before.LastAttemptTime;
        SavedState().EntryEndedAhead = std::move(before.EntryEndedAhead);
        SaveState();
    });
}

// Tells where reports of an end are to be held: with the copy made by the start in progress, else
// with the one in the save. Null means there is no kept entry to hold them with.
KeptEntry* ClassicRaceManager::EndReportsHeldWith() const {
    if (_keptByThisStart) return _keptByThisStart;
    if (!ClassicRaceServices::Save() || !SavedState().EntryEndedAhead) return nullptr;
    // Marked as changed up front, since the caller receives a pointer through which it can alter
    // the saved entry.
    PfdSaveGame::SetDirty<ClassicRaceEventState>();
    return &SavedState().EntryEndedAhead->Kept;
}

// Handles a start without saved data. The player cannot be in a race then, so PlayFab data found
// under the key is a leftover and is cleaned away, not adopted.
void ClassicRaceManager::DoInitializeFullyFromPlayFab(bool newSession) {
    const Ref<IPlayfabSocialEvents> events = Require(ClassicRaceServices::Backend(), "the backend")->SocialEvents();
    if (const auto data = events->GetSocialEventData(PlayFabKey)) {
        Log::Warning("{}Found no saved data for event \"Race\", but found PlayFab data for {}, which might be "
                     "incorrect. Player should not be participating, so will leave PlayFab event.",
                     LogTag, KeyedName(PlayFabKey, false));
        events->CleanSocialEventData(data->Id);
        Log::Info("{}Cleaned PlayFab event data after finding it while no saved data existed.", LogTag);
    } else {
        Log::Info("{}Found no saved data for event \"Race\" and found no PlayFab data for {}, which makes sense. "
                  "Player is not participating.",
                  LogTag, KeyedName(PlayFabKey, false));
    }
    _lastSyncTime = ClassicRaceServices::Clock()->UtcNow();
    if (newSession) DoInitializeAsNewSession();
    SetIsInitialized(true);
}

// Refreshes the saved race from its PlayFab data, or forgets the race if there is none. The lookup
// uses the entry's own id, and the general key only when there is no such id.
void ClassicRaceManager::DoInitializeAndUpdateFromPlayFab(bool newSession) {
    const std::string entryId = IsParticipating() ? state->CurrentEntryState->Data.PlayFabEventId : std::string();
    const std::string key = entryId.empty() ? std::string(PlayFabKey) : entryId;
    const Ref<IPlayfabSocialEvents> events = Require(ClassicRaceServices::Backend(), "the backend")->SocialEvents();
    // A download may bring the competition before the race that it belongs to, which the competition's own restore
    // then finds not joined: the player's line and the opponents are rebuilt here, or the race would read an
    // opponent's score as the player's.
    if (const std::shared_ptr<SocialEventData> record = SocialEventManager::FindEvent(key);
        IsParticipating() && record && std::ranges::none_of(record->PlayersData, [](const auto& player) {
            return player && IsLocalPlayer(player->id);
        }))
        RestoreClassicRace(PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData);
    if (const auto data = events->GetSocialEventData(key)) {
        Log::Info("{}Found saved data for event \"Race\": Player is participating in race. Found PlayFab data for {}, "
                  "which makes sense. Updating saved data.",
                  LogTag, key);
        _lastSyncTime = ClassicRaceServices::Clock()->UtcNow();
        ClassicRaceEntry& entry = *state->CurrentEntryState;
        // The end time is taken from the PlayFab data on each run, replacing the saved one before
        // the time-out checks read it.
        entry.Data.EndTimeUtc = DateTime::FromBinary(data->EndDate).WithKind(DateTimeKind::Utc);
        InitializeBots(state->EnrollmentDate, *data);
        UpdateParticipantsLists(GetPlayerAndBotsWithCurrentScores(data->PlayersData));
        // A new session skips this check because DoInitializeAsNewSession makes it below as an
        // offline result. Checking here first would book the end to the current session.
        if (!newSession) CheckIfPlayerWonOrLost(false);
        SaveState();
    } else {
        _lastSyncTime = ClassicRaceServices::Clock()->UtcNow();
        if (IsParticipating()) {
            Log::Warning(
                "{}Found saved data for event \"Race\": Player is participating in race. Found no PlayFab data "
                "for {}, which might be a problem. Forgetting race participation.",
                LogTag, key);
            // Participation, entry and onboarding flag are reset together, so
            // DoInitializeAsNewSession below finds no race and only logs that.
            state->IsParticipatingInRace = false;
            state->CurrentEntryState = std::make_shared<ClassicRaceEntry>();
            state->HasOnboardingPopupBeenShown = false;
            HasOnboardingPopupBeenShown = false;
            SaveState();
        } else {
            Log::Info(
                "{}Found saved data for event \"Race\": Player is not participating. Found no PlayFab data for {}, "
                "which makes sense.",
                LogTag, key);
        }
    }
    if (newSession) DoInitializeAsNewSession();
    SetIsInitialized(true);
}

// Decides what a race carried into this session becomes. A running one is won, lost, timed out or
// continued; a finished one is kept while its rewards can be collected and otherwise left.
void ClassicRaceManager::DoInitializeAsNewSession() {
    if (!IsParticipating()) return Log::Info("{}Player is not participating in event \"Race\".", LogTag);
    const DateTime now = ClassicRaceServices::Clock()->UtcNow();
    const ClassicRaceEntry& entry = *state->CurrentEntryState;
    const std::string id = KeyedName(entry.Data.PlayFabEventId, false);
    const DateTime end = entry.Data.EndTimeUtc.Value();
    const std::string participating = fmt::format("{}Player is participating in ", LogTag);
    if (!entry.IsFinished()) {
        // Checked before the time limit, so a race that was already decided counts as won or lost
        // even if its end time has also passed.
        CheckIfPlayerWonOrLost(true);
        if (state->CurrentEntryState->IsFinished())
            return Log::Info("{}{}, which they {} offline.", participating, id,
                             EnumName(state->CurrentEntryState->EndState));
        if (now >= end) {
            Log::Info("{}event \"Race\", which timed out offline.", participating);
            return OnEventTimedOutOffline();
        }
        return Log::Info("{}event \"Race\".", participating);
    }

    const auto leave = [this] { Leave(); };
    if (CurrentEntryIsRewardAvailable()) {
        if (configParameters.automatic_reward)
            return Log::Info("{}{}, which ended in a previous session, and they have rewards available.", participating,
                             id);
        if (now < end)
            return Log::Info("{}{}, which ended in a previous session, there is time left, and they have rewards "
                             "available.",
                             participating, id);
        // After the end time, uncollected rewards survive only a limited number of levels. With
        // no_automatic_rewards at 3, two levels played keep the race and the third gives it up.
        if (entry.LevelsPlayedSinceEventEndedCount < configParameters.no_automatic_rewards)
            return Log::Info("{}{}, which ended in a previous session, there is no time left, and they have rewards "
                             "available.",
                             participating, id);
        Log::Info("{}{}, which ended in a previous session, there is no time left, and they have rewards available, "
                  "but they have played {} levels since event ended, so they lost the chance to collect them. Leaving "
                  "event.",
                  participating, id, entry.LevelsPlayedSinceEventEndedCount);
        return leave();
    }
    // Inside the window, a finished race without rewards is left as soon as it belongs to an
    // earlier session. One that ended in this session stays until a level has been played.
    if (now < end && entry.EndSessionIndex < SessionsCount()) {
        Log::Info("{}event \"Race\", which ended in a previous session, there is time left, and they have no rewards "
                  "available. Leaving event.",
                  participating);
        return leave();
    }
    if (now < end && entry.LevelsPlayedSinceEventEndedCount == 0)
        return Log::Info("{}event \"Race\", which ended this session, there is time left, they have no rewards "
                         "available, and they haven't played any level since event ended.",
                         participating);
    if (now < end) {
        Log::Info("{}event \"Race\", which ended this session, there is time left, they have no rewards available, and "
                  "they have played a level since event ended. Leaving event.",
                  participating);
        return leave();
    }
    Log::Info("{}event \"Race\", which ended in a previous session, there is no time left, and they have no rewards "
              "available. Leaving event.",
              participating);
    leave();
}

void ClassicRaceManager::Update() {
    if (!_isInitialized) return;
    FollowADownloadedCopy();
    // Checked again because following a downloaded copy can leave the manager uninitialised, and
    // the race must not be read then.
    if (!_isInitialized) return;
    CacheAvailability();
    // While a sync is running the time-out waits, and a later Update picks it up.
    if (!IsParticipating() || CurrentEntryIsFinished() || _isSyncing) return;
    // The end time itself already counts as over. The comparison uses the server time, while the
    // start-up checks use the clock service.
    if (ClassicRaceServices::ServerTime() >= CurrentEntryEndTimeUtc()) OnEventTimedOutInGame();
}

} // namespace pitfold
