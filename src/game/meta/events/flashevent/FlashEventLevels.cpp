/*
 * Turns the end of a level into duel points and, frame by frame, keeps the running duel in step
 * with the backend. Won, lost and quit levels meet in OnLevelOutcome, which either sends a score
 * through GivePoints or goes straight to ContinueAfterLevel, where counters move, the state is
 * saved and the caller's callback runs. Update refreshes availability, applies the deadlines of
 * duel and event, then opens the progression screen or re-reads the duel. Both routes to the
 * backend share _isSyncing and _lastSyncTime and hand the record they receive to
 * UpdateCurrentDuelStateFromPlayFab.
 */
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/config/IGameManager.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/states/PlayerState.h"
#include "game/util/schedule/MetaEventUtils.h"

namespace pitfold {
namespace {

// Counted from the last write or read of the duel, whether or not it succeeded. The log texts in
// ProcessDuelParticipation spell out the 3 themselves, so they have to change with it.
constexpr double MinutesBetweenRereads = 3;

Ref<IPlayfabSocialEvents> SocialEvents() {
    IPlayfabManager* backend = FlashEventServices::Backend();
    return backend ? backend->SocialEvents() : Ref<IPlayfabSocialEvents>();
}

} // namespace

// Attempts count from zero, and those past the end of the list earn nothing. With a list of 10, 5,
// 2, index 0 gives 10, index 3 gives 0, and index -1 is logged and gives 10.
int FlashEventManager::GetPointsToGrant(int attemptIndex) const {
    if (attemptIndex < 0) {
        Log::Error("{}Negative attempt index {}. Using zero instead.", DEBUG_PREFIX, attemptIndex);
        attemptIndex = 0;
    }
    const auto& points = CollectablesPerTry();
    return attemptIndex < int(points.size()) ? points[size_t(attemptIndex)] : 0;
}

int FlashEventManager::GetPointsPlayerWillNotGainIfTheyQuitLevel(int attemptIndex) const {
    if (!EventEnabled() || !_isInitialized || !IsParticipating() || CurrentEntryIsFinished() ||
        !CurrentEntryIsParticipatingInDuel() || CurrentEntryCurrentDuelIsFinished() || !IsConnected())
        return 0;
    return GetPointsToGrant(attemptIndex);
}

void FlashEventManager::OnLevelWon(int attemptIndex, Callback onSuccess, Callback onFailure) {
    OnLevelOutcome(true, attemptIndex, "won", std::move(onSuccess), std::move(onFailure));
}

// A loss and a quit differ only in the verb logged. Points are looked up for wins alone, so the
// attempt index of 0 earns nothing here, though it still reaches TrackProgress.
void FlashEventManager::OnLevelLost(Callback onSuccess, Callback onFailure) {
    OnLevelOutcome(false, 0, "lost", std::move(onSuccess), std::move(onFailure));
}

void FlashEventManager::OnLevelQuit(Callback onSuccess, Callback onFailure) {
    OnLevelOutcome(false, 0, "quit", std::move(onSuccess), std::move(onFailure));
}

// Routes by state: a finished entry, a running duel, or an entry without a running duel. The
// returns that bypass ContinueAfterLevel leave the counters alone, save nothing and run neither
// callback.
void FlashEventManager::OnLevelOutcome(bool won, int attemptIndex, const char* verb, Callback onSuccess,
                                       Callback onFailure) {
    if (!_isInitialized || !IsParticipating()) return;
    // Counted before the outcome is applied, so that ContinueAfterLevel can tell whether this
    // level made a further reward available.
    const int availableBefore = CurrentEntryAvailableRewardsCount();
    const std::string attempt = MetaEventUtils::GetOrdinal(attemptIndex + 1);
    if (CurrentEntryIsFinished()) {
        if (won)
            Log::Info("{}Player won level in {} attempt. Event \"FlashEvent\" is finished.", DEBUG_PREFIX, attempt);
        // With the flag set, this level is not counted as one played after the event's end.
        // ContinueAfterLevel clears the flag, so the next level counts again.
        if (!shouldCompensateForTimingOutInLevel) AdvanceAfterEndCounters(availableBefore);
        return ContinueAfterLevel(availableBefore, IsConnected(), won, attemptIndex, onSuccess);
    }
    if (CurrentEntryIsParticipatingInDuel() && !CurrentEntryCurrentDuelIsFinished()) {
        if (!IsConnected()) return Log::Info("{}Player {} level, but is not connected.", DEBUG_PREFIX, verb);
        // A clock set back before the entry was joined stands before its duel began: the level counts into nothing,
        // and the duel waits as it stood for the clock's return.
        if (Now() < CurrentEntryJoinTimeUtc())
            return Log::Info("{}Player {} level on a clock before the entry was joined: the duel is left as it was.",
                             DEBUG_PREFIX, verb);
        int points = 0;
        if (won) {
            points = GetPointsToGrant(attemptIndex);
            Log::Info("{}Player won level in {} attempt. Increasing score by {} points.", DEBUG_PREFIX, attempt,
                      points);
        } else {
            Log::Info("{}Player {} level. Updating opponent score.", DEBUG_PREFIX, verb);
        }
        // Zero points are sent too: the write is followed by a read of the duel, which is how a
        // lost level refreshes the opponent's score. Success and failure share the same
        // bookkeeping and differ only in the callback that ends it.
        GivePoints(
            points,
            [this, availableBefore, won, attemptIndex, onSuccess] {
                ContinueAfterLevel(availableBefore, true, won, attemptIndex, onSuccess);
            },
            [this, availableBefore, won, attemptIndex, onFailure] {
                ContinueAfterLevel(availableBefore, true, won, attemptIndex, onFailure);
            });
        return;
    }
    if (CurrentEntryIsParticipatingInDuel())
        Log::Info("{}Player {} level. Duel \"FlashEvent\" is finished.", DEBUG_PREFIX, verb);
    else
        Log::Info("{}Player {} level. Player is not participating in duel.", DEBUG_PREFIX, verb);
    ContinueAfterLevel(availableBefore, IsConnected(), won, attemptIndex, onSuccess);
}

// Needs a current entry, since the pointer is used unchecked. The last counter moves only when no
// reward was waiting before the level; UpdateButtonAndLeaveEventIfAppropriate reads it to decide
// when to leave.
void FlashEventManager::AdvanceAfterEndCounters(int availableBefore) {
    FlashEventEntry& entry = *MutableEntry();
    ++entry.LevelsPlayedSinceEventEndedCount;
    if (entry.HasProgressionScreenBeenShownSinceEventEnded)
        ++entry.LevelsPlayedSinceProgressionScreenShownAfterEventEndedCount;
    if (availableBefore == 0) ++entry.LevelsPlayedSinceEventEndedWhileNoRewardAvailableCount;
}

void FlashEventManager::ContinueAfterLevel(int availableBefore, bool connected, bool won, int attemptIndex,
                                           const Callback& callback) {
    if (FlashEventEntry* entry = MutableEntry()) {
        const int available = CurrentEntryAvailableRewardsCount();
        // The level that brings the first reward sets the flag and leaves the counter at 0; the
        // next one makes it 1. If a later level raises the available rewards from 1 to 2, the
        // reset below undoes that level's own increment, so counting starts afresh from it.
        if (entry->HasRewardEverBeenAvailable)
            ++entry->LevelsPlayedSinceLastTimeRewardBecameAvailableCount;
        else if (available > 0)
            entry->HasRewardEverBeenAvailable = true;
        if (available > availableBefore) entry->LevelsPlayedSinceLastTimeRewardBecameAvailableCount = 0;
    }
    shouldCompensateForTimingOutInLevel = false;
    // Saved ahead of tracking and the callback, so whatever the callback starts finds the counters
    // already stored.
    SaveState();
    if (connected) TrackProgress(won, attemptIndex);
    if (callback) callback();
}

void FlashEventManager::GivePoints(int pointsToGrant, Callback onSuccess, Callback onFailure) {
    if (_isSyncing)
        Log::Warning("{}Attempting to update scores while manager is syncing with backend. This might cause problems.",
                     DEBUG_PREFIX);
    _isSyncing = true;
    // The backend is given the new total, not the increase: a player on 30 who earns 10 sends 40,
    // and a loss sends 30 again.
    const int score = pointsToGrant + CurrentEntryCurrentDuelPlayerScore();
    const std::string id = CurrentEntryCurrentDuelPlayFabEventId();
    const Ref<IPlayfabSocialEvents> events = SocialEvents();
    bool written = false;
    // The result lands in a local that is read just below, so the callback has to run before this
    // call returns. Without a backend the flag stays false and the failure path is taken, which is
    // why events can be used unchecked after it.
    if (events) events->UpdateSocialEventScore(id, score, [&written](bool success) { written = success; });
    _lastSyncTime = Now();
    if (!written) {
        Log::Error("{}Error updating scores.", DEBUG_PREFIX);
        _isSyncing = false;
        if (onFailure) onFailure();
        return;
    }
    Log::Info("{}Updated scores. Player's score is now {}. Retrieving event data.", DEBUG_PREFIX, score);
    if (const auto record = events->GetSocialEventData(id)) {
        Log::Info("{}Retrieved event data after updating scores. Updating saved data.", DEBUG_PREFIX);
        UpdateCurrentDuelStateFromPlayFab(*record);
    } else {
        // The write was accepted but the record could not be read back, so the total just sent is
        // kept locally and the opponent stays as last known.
        MutableEntry()->CurrentDuelState.PlayerScore = score;
        SaveState();
        Log::Error("{}Could not retrieve event data after updating scores. Manually updated local Player's score to  "
                   "{} in local data, but it could be un-synchronized. Updated scores: Player={}, Opponent={}",
                   DEBUG_PREFIX, score, score, GetBotScore());
    }
    // Cleared before the callback, as on the failure path, so that code run from it does not find
    // the manager still syncing.
    _isSyncing = false;
    if (onSuccess) onSuccess();
}

void FlashEventManager::UpdateCurrentDuelStateFromPlayFab(SocialEventData& record) {
    FlashEventEntry* entry = MutableEntry();
    if (!entry) return;
    const DateTime start = DateTime::FromBinary(record.StartDate).WithKind(DateTimeKind::Utc);
    const DateTime end = DateTime::FromBinary(record.EndDate).WithKind(DateTimeKind::Utc);
    InitializeBots(record.Id, start, end, record, false);
    entry->CurrentDuelState.Data.PlayFabEventId = record.Id;
    entry->CurrentDuelState.Data.EndTimeUtc = end;
    CurrentDuelStateChanged.Raise();
    // A duel that already has a result keeps the score it ended with; only an undecided one takes
    // the player's score from the record. If no participant matches the player's id, the local
    // score stays.
    if (entry->CurrentDuelState.EndState == FlashEventDuelEndStates::None) {
        const std::string player =
            FlashEventServices::Identity() ? FlashEventServices::Identity()->GetPlayerId() : std::string();
        for (const auto& participant : record.PlayersData)
            if (participant && participant->id == player) entry->CurrentDuelState.PlayerScore = participant->Score;
    }
    SaveState();
}

// The per-frame update ----------------------------------------------------------------------------------------------

void FlashEventManager::Update() {
    if (!_isInitialized) return;
    // Comes first because a change in availability can make the player leave the entry, and the
    // checks below must see that.
    RefreshAvailability(true);
    if (_isSyncing || !IsParticipating() || CurrentEntryIsFinished()) return;
    // Read once, so the duel and the event are measured against the same moment. The duel's
    // deadline is handled first, and the entry is asked again afterwards in case that finished it.
    const DateTime now = Now();
    if (CurrentEntryIsParticipatingInDuel() && !CurrentEntryCurrentDuelIsFinished() &&
        now >= CurrentEntryCurrentDuelEndTime())
        OnDuelTimedOutInGame();
    if (!CurrentEntryIsFinished() && now >= CurrentEntryEndTimeUtc()) OnEventTimedOutInGame();
    if (!IsConnected() || !IsParticipating()) return;
    if (CurrentEntryIsParticipatingInDuel()) return ProcessDuelParticipation(now);
    // Entries already finished returned above, so this holds only in the frame in which the entry
    // ended.
    if (CurrentEntryIsFinished() && CurrentEntryAvailableRewardsCount() > 0) OpenProgressionScreenIfAtHome();
}

void FlashEventManager::OpenProgressionScreenIfAtHome() {
    IGameManager* const game = FlashEventServices::Game();
    if (!game || game->HasGameStarted || game->IsGameStarting || !game->HasFinishedAnimationsLoop()) return;
    if (PfdSaveGame::Get<PlayerState>().StartWithoutHome || !FlashEventServices::Screens()) return;
    OpenProgressionScreen();
}

void FlashEventManager::ProcessDuelParticipation(DateTime now) {
    IGameManager* const game = FlashEventServices::Game();
    if (!game || game->HasGameStarted || game->IsGameStarting || PfdSaveGame::Get<PlayerState>().StartWithoutHome)
        return;
    if (CurrentEntryCurrentDuelIsFinished()) {
        if (FlashEventServices::Screens() && game->HasFinishedAnimationsLoop()) OpenProgressionScreen();
        return;
    }
    // With a last sync at 12:00:00, a frame at 12:02:59 returns here and one at 12:03:00 reads the
    // duel again.
    if (now < _lastSyncTime + TimeSpan::FromMinutes(MinutesBetweenRereads)) return;
    const std::string id = CurrentEntryCurrentDuelPlayFabEventId();
    Log::Info("{}Re-syncing duel \"FlashEvent\" with PlayFab key \"{}\" data from server because it's been at least 3 "
              "minutes since last sync.",
              DEBUG_PREFIX, id);
    _isSyncing = true;
    const Ref<IPlayfabSocialEvents> events = SocialEvents();
    const auto record = events ? events->GetSocialEventData(id) : nullptr;
    // Set even when nothing was read, so a failed attempt waits the full interval instead of
    // repeating on the next frame.
    _lastSyncTime = Now();
    if (record) {
        Log::Info("{}Retrieved event data after it's been at least 3 minutes since last sync. Updating saved data.",
                  DEBUG_PREFIX);
        UpdateCurrentDuelStateFromPlayFab(*record);
    } else {
        Log::Error("{}Could not retrieve event data after it's been at least 3 minutes since last sync.", DEBUG_PREFIX);
    }
    _isSyncing = false;
}

} // namespace pitfold
