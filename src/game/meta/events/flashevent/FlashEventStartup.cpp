/*
 * Brings the flash event from a cold start to a state that agrees with the save, the PlayFab store
 * and the clock. Awake subscribes to level results, Start waits for the PlayFab load, and that
 * callback runs Initialize, which later scene loads repeat. DoInitialize reads the save again,
 * settles it against the store's duel record and, for a new session, handles what ended while the
 * player was away. An end found past the entry's window is kept with a copy of the entry as it
 * stood, so that a later start on an earlier clock can put it back.
 */
#include "game/backend/hosted/IPlayfabLoading.h"
#include "game/backend/hosted/IPlayfabManager.h"
#include "game/backend/hosted/social/IPlayfabSocialEvents.h"
#include "game/backend/hosted/states/PlayFabSocialEventsState.h"
#include "game/config/IGameManager.h"
#include "game/levelplay/state/GameEventsProxy.h"
#include "game/meta/events/flashevent/FlashEventManager.h"
#include "game/meta/events/flashevent/FlashEventRestore.h"
#include "game/meta/events/flashevent/FlashEventServices.h"
#include "game/meta/events/flashevent/FlashEventState.h"
#include "game/meta/shared/KeptEntryJoins.h"
#include "game/save/PfdSaveGame.h"
#include "game/save/states/PlayerState.h"

namespace pitfold {
namespace {

// Answers a null reference when there is no backend, so callers have one thing to test.
Ref<IPlayfabSocialEvents> SocialEvents() {
    IPlayfabManager* backend = FlashEventServices::Backend();
    return backend ? backend->SocialEvents() : Ref<IPlayfabSocialEvents>();
}

/// The store keeps a cleaned record, with nobody in it: that is no duel.
std::shared_ptr<SocialEventData> FindRecord(const std::string& id) {
    const Ref<IPlayfabSocialEvents> events = SocialEvents();
    const auto record = events ? events->GetSocialEventData(id) : nullptr;
    return record && !record->PlayersData.empty() ? record : nullptr;
}

// The text in when completes the log sentence after "while". The line is logged even if there was
// no store to clean.
void Clean(const std::string& id, const char* when) {
    if (const Ref<IPlayfabSocialEvents> events = SocialEvents()) events->CleanSocialEventData(id);
    Log::Info("{}Cleaned PlayFab event data after finding it while {}.", FlashEventManager::DEBUG_PREFIX, when);
}

// Carries its own event tag, so messages that begin with it do not pass DEBUG_PREFIX as well.
constexpr const char* Found = "[Flash Event] Found saved data for Event \"FlashEvent\"";

} // namespace

// Gives state an empty object before the save is read, and starts both duel indices at -1, below
// any valid index.
void FlashEventManager::OnSingletonAwake() {
    state = std::make_shared<FlashEventLocalState>();
    ProgressionScreenState.PreviousDuelIndex = -1;
    ProgressionScreenState.CurrentDuelIndex = -1;
    // After the other events, and before the level's own checkpoint saves what changed.
    // A break-time level is a pause between levels, and counts for no duel.
    GameEventsProxy::OnLevelCompleted.Subscribe(this, [this](const LevelCompletedData& level) {
        if (!level.IsBreakTime)
            OnLevelWon(FlashEventServices::Save() ? PfdSaveGame::Get<PlayerState>().DefeatCount : 0);
    });
    IGameManager::OnGameLost.Subscribe(this, [this] { OnLevelLost(); });
    IGameManager::OnGameQuit.Subscribe(this, [this] { OnLevelQuit(); });
}

// Without a backend no callback is registered, so the load never reaches OnPlayFabLoaded from
// here.
void FlashEventManager::Start() {
    IPlayfabManager* backend = FlashEventServices::Backend();
    if (!backend || !backend->Loading())
        return Log::Error("{}The backend is missing; the event stays off.", DEBUG_PREFIX);
    backend->Loading()->RegisterLoadingCallback(this, [this] { OnPlayFabLoaded(); });
}

// Unregisters first, so a later load does not run it again. The scene-load flag is raised last: a
// scene that loads before this point is ignored.
void FlashEventManager::OnPlayFabLoaded() {
    if (IPlayfabManager* backend = FlashEventServices::Backend(); backend && backend->Loading())
        backend->Loading()->UnregisterLoadingCallback(this);
    // When the event is disabled, Initialize returns before DoInitialize reads the save, so this
    // read is the one that fills state.
    TryLoadState(state);
    Initialize();
    shouldReinitializeOnSceneLoad = true;
}

void FlashEventManager::OnSceneLoaded() {
    if (!shouldReinitializeOnSceneLoad) return;
    // Initialize refuses to run while the initialized flag is up, so it has to come down first.
    SetIsInitialized(false);
    Initialize();
}

// Raises Initialized only on the step from false to true. A scene load goes true, false, true, and
// so raises it once more. The flag is set before the raise, so listeners already see the event as
// initialized.
void FlashEventManager::SetIsInitialized(bool value) {
    if (!_isInitialized && value) {
        _isInitialized = true;
        Log::Info("{}Initialized.", DEBUG_PREFIX);
        Initialized.Raise();
    }
    _isInitialized = value;
    isInitializing = false;
}

void FlashEventManager::Initialize() {
    if (isInitializing || _isInitialized)
        return Log::Warning("{}Requested initialization, but is already initializing {} or initialized {}.",
                            DEBUG_PREFIX, isInitializing ? "True" : "False", _isInitialized ? "True" : "False");
    isInitializing = true;
    if (FlashEventServices::Save()) CacheAvailability(PlayerLevel(), Now());
    if (!EventEnabled()) {
        SetEventAvailable(false);
        SetEventAvailableWithoutConnectivity(false);
        // This path never reaches SetIsInitialized, so the busy flag is cleared by hand; left up,
        // it would block the next attempt.
        isInitializing = false;
        SetActive(false);
        return;
    }
    SetActive(true);
    DoInitialize();
}

// Order matters: the save is loaded, corrected for a clock that ran ahead, written, compared with
// the store, and only then checked for what ended offline. Initialized is raised last, so
// listeners find a settled state.
void FlashEventManager::DoInitialize() {
    const bool newSession = isNewSession;
    // An end that stands on the disk with its record not yet confirmed was cut short: its record goes again.
    EndRecordsKeptIn<FlashEventState>::SendKept(FlashEventServices::Save());
    std::shared_ptr<FlashEventLocalState> loaded;
    // A download or an account change may have replaced the saved state since the last scene: read it every time.
    const bool hasSaved = TryLoadState(loaded) && (loaded->IsParticipating || loaded->EventEntriesCount > 0 ||
                                                   loaded->HasOnboardingPopupBeenShown);
    // Any trace counts as saved data: a player who has only seen the onboarding popup, with no
    // entries, still takes the second branch.
    if (!hasSaved) {
        Log::Info("{}Found no saved data for Event \"FlashEvent\", will check PlayFab.", DEBUG_PREFIX);
        state = loaded;
        ReconcileFromStoreAlone();
    } else {
        state = loaded;
        if (newSession) {
            // Letting go of an entry can restore an end that was kept before its join. Taking back
            // runs second so that it can act on that end too.
            LetGoAnEntryJoinedOnAClockAhead();
            TakeBackAnEndOfAClockThatRanAhead();
        }
        SaveState();
        ReconcileWithStore();
    }
    _lastSyncTime = Now();
    // Cleared before the offline checks run; the local copy in newSession still steers the rest of
    // this pass.
    isNewSession = false;
    if (newSession) {
        // Copied now because the offline checks below may end the entry.
        std::optional<FlashEventEntryEndedAhead> before = KeepTheRunningEntry();
        // Until it is known whether the entry is kept, what this start finds of its end is reported with it.
        _keptByThisStart = before ? &before->Kept : nullptr;
        DoInitializeAsNewSession();
        // The pointer aims into the local copy, which is about to be moved from or destroyed, so
        // it must not outlive this call.
        _keptByThisStart = nullptr;
        // With a window that ends at 12:00 and a start at 12:05, an entry that ended here is kept,
        // since the clock may be ahead. An entry that was won and found at 11:00 is not kept, and
        // its held reports go out at once.
        if (before && (!CurrentEntry() || CurrentEntryIsFinished()) &&
            KeptEntry::IsFoundPastTheWindow(Now(), before->Kept.WindowEnd)) {
            Log::Info("{}Kept the entry as it stood before this start's clock, past its window, ended it.",
                      DEBUG_PREFIX);
            // There is one slot for a kept end, so the older one is let go before the new one
            // takes it.
            ForgetTheEntryEndedAhead();
            SavedState().EntryEndedAhead = std::move(before);
            PfdSaveGame::SetDirty<FlashEventState>();
        } else if (before) {
            SendEndRecords(before->Kept.TakeHeldRecords());
        }
    }
    SetIsInitialized(true);
}

// Answers nothing when no entry runs, when it has already finished or when there is no save. The
// state is deep-copied, because ending the entry would otherwise change the copy as well.
std::optional<FlashEventEntryEndedAhead> FlashEventManager::KeepTheRunningEntry() const {
    if (!CurrentEntry() || CurrentEntryIsFinished() || !FlashEventServices::Save()) return std::nullopt;
    const FlashEventState& saved = SavedState();
    const std::string duel = CurrentEntryCurrentDuelPlayFabEventId();
    return FlashEventEntryEndedAhead{.Kept = {.FoundAt = Now(),
                                              .JoinedAt = CurrentEntryJoinTimeUtc(),
                                              .WindowEnd = CurrentEntryEndTimeUtc(),
                                              .Record = duel.empty() ? nullptr : KeptEntry::CopyOfRecord(duel)},
                                     .LocalState = std::make_shared<FlashEventLocalState>(DeepCopy(*state)),
                                     .LatestDuelState = saved.LatestDuelState,
                                     .LatestDuelEndTime = saved.LatestDuelEndTime,
                                     .StageEndedTracked = saved.StageEndedTracked};
}

// First decides whether a kept end stands, and only then whether its entry comes back. For a
// window that ends at 12:00, found over at 12:05, a later start at 11:00 puts the entry back.
void FlashEventManager::TakeBackAnEndOfAClockThatRanAhead() {
    if (!FlashEventServices::Save()) return;
    FlashEventState& saved = SavedState();
    Joins().LetTheEndHeldOverAJoinStand(Now(), DEBUG_PREFIX);
    if (Joins().EndedAheadStandsAtALaunch(Now())) {
        Log::Info("{}The end that an earlier start past the window found stands: the clock is past the window, or "
                  "that end was the right clock's.",
                  DEBUG_PREFIX);
        return ForgetTheEntryEndedAhead();
    }
    if (!saved.EntryEndedAhead || !saved.EntryEndedAhead->LocalState || !saved.EntryEndedAhead->Kept.ComesBack(Now()))
        return;
    PutBackTheEntryEndedAhead();
    Log::Info("{}The clock stands again inside the window of the entry that a start past it ended: the entry and its "
              "duel are back as they were.",
              DEBUG_PREFIX);
}

// Callers must have checked that a kept end exists and has a LocalState; both are used here
// untested. The exchange empties the slot, so one end is put back only once.
void FlashEventManager::PutBackTheEntryEndedAhead() {
    FlashEventState& saved = SavedState();
    // What was reported of that end is dropped with it: the entry will report its own.
    const FlashEventEntryEndedAhead kept = *std::exchange(saved.EntryEndedAhead, std::nullopt);
    state = kept.LocalState;
    saved.LatestDuelState = kept.LatestDuelState;
    saved.LatestDuelEndTime = kept.LatestDuelEndTime;
    saved.StageEndedTracked = kept.StageEndedTracked;
    SaveState();
    kept.Kept.PutBackRecord();
    if (kept.Kept.Record) RestoreFlashEventDuels(PfdSaveGame::Get<PlayFabSocialEventsState>().EventsData);
    // Both bot fields are dropped whenever state is swapped for a kept one, so nothing from the
    // replaced state lingers.
    _botSystem = nullptr;
    _cachedBotData = nullptr;
}

// Built anew for each call. It reads the saved state, so callers check that there is a save first.
KeptEntryJoins<FlashEventState> FlashEventManager::Joins() const {
    return {SavedState(), [this](DateTime from) { return GetNextEventStartTime(from); },
            [this](const std::vector<Json>& records) { SendEndRecords(records); }};
}

void FlashEventManager::ForgetTheEntryEndedAhead() {
    if (FlashEventServices::Save()) Joins().ForgetTheEntryEndedAhead();
}

// The deep copy keeps the replaced state apart from what the join then does to the live one.
void FlashEventManager::KeepWhatAJoinReplaces(DateTime windowStart) {
    if (!FlashEventServices::Save()) return;
    Joins().KeepWhatAJoinReplaces(windowStart,
                                  {.LocalState = std::make_shared<FlashEventLocalState>(DeepCopy(*state)),
                                   .StageEndedTracked = SavedState().StageEndedTracked});
}

// Undoes a join made while the clock was ahead. An entry with claimed stage rewards is left alone,
// since undoing it would also forget the claims.
void FlashEventManager::LetGoAnEntryJoinedOnAClockAhead() {
    if (!FlashEventServices::Save() || !IsParticipating() || !CurrentEntry() || !CurrentEntry()->Data) return;
    if (!Joins().WasJoinedAhead(Now(), CurrentEntryStartTimeUtc()) || !CurrentEntryStageRewardsClaimedIndices().empty())
        return;
    if (CurrentEntryIsFinished()) {
        // Found over by a start on the clock of its join, past its window, it was kept as it stood before that end,
        // which is that clock's too: it goes as it stood then, with its one end.
        const FlashEventState& saved = SavedState();
        // The join time shows whether the kept end belongs to this entry; one from another join
        // must not be put back here.
        if (!saved.EntryEndedAhead || !saved.EntryEndedAhead->LocalState ||
            saved.EntryEndedAhead->Kept.JoinedAt != CurrentEntryJoinTimeUtc())
            return;
        PutBackTheEntryEndedAhead();
        // state is now a different object, so the conditions tested at the top are tested again on
        // it.
        if (!IsParticipating() || !CurrentEntry() || !CurrentEntry()->Data || CurrentEntryIsFinished() ||
            !CurrentEntryStageRewardsClaimedIndices().empty())
            return;
    }
    // Hands over two steps: how to leave the entry, and how to restore what stood before the join.
    // With no earlier LocalState the second changes nothing.
    Joins().LetGoTheEntryJoinedAhead(DEBUG_PREFIX, [this] { Leave(); },
                                     [this](FlashEventBeforeJoin& before) {
                                         if (!before.LocalState) return;
                                         state = before.LocalState;
                                         SavedState().StageEndedTracked = before.StageEndedTracked;
                                         SavedState().EntryEndedAhead = std::move(before.EntryEndedAhead);
                                         _botSystem = nullptr;
                                         _cachedBotData = nullptr;
                                         SaveState();
                                     });
}

// Copies claims made after the end into the kept entry, so that putting it back does not offer the
// same rewards again. With stage 0 already there, claims for 0 and 1 add only 1.
void FlashEventManager::KeepTheClaimsWithTheEntryEndedAhead(const std::vector<int>& stages) {
    if (!FlashEventServices::Save() || !SavedState().EntryEndedAhead || stages.empty()) return;
    FlashEventEntryEndedAhead& kept = *SavedState().EntryEndedAhead;
    FlashEventEntry* const before = kept.LocalState ? kept.LocalState->CurrentEntryState.get() : nullptr;
    // The entry index and the join time must both match; otherwise the kept end is dropped rather
    // than given another entry's claims.
    const FlashEventEntry* const now = CurrentEntry();
    // Only the kept entry's own stages: any other entry would have been joined, which lets the end stand.
    if (!before || !before->Data || !now || !now->Data || before->Data->EntryIndex != now->Data->EntryIndex ||
        before->Data->JoinTimeUtc.Value() != now->Data->JoinTimeUtc.Value())
        return ForgetTheEntryEndedAhead();
    for (const int stage : stages)
        if (std::ranges::count(before->StageRewardsClaimedIndices, stage) == 0)
            before->StageRewardsClaimedIndices.push_back(stage);
    PfdSaveGame::SetDirty<FlashEventState>();
}

// Tells where reports of an end are to be held: with this start's copy while its offline checks
// run, otherwise with the saved end. Null means there is nothing to hold them with.
KeptEntry* FlashEventManager::EndReportsHeldWith() const {
    if (_keptByThisStart) return _keptByThisStart;
    if (!FlashEventServices::Save() || !SavedState().EntryEndedAhead) return nullptr;
    // Marked dirty up front, because the caller gets a pointer through which it can change the
    // save.
    PfdSaveGame::SetDirty<FlashEventState>();
    return &SavedState().EntryEndedAhead->Kept;
}

// With no saved data there is no duel id to look up, so only the record under EVENT_ID is checked,
// and removed if found.
void FlashEventManager::ReconcileFromStoreAlone() {
    if (FindRecord(EVENT_ID)) {
        Log::Warning("{}Found no saved data for Event \"FlashEvent\", but found PlayFab data for duel \"FlashEvent\" "
                     "with PlayFab key \"FlashEvent\", which might be incorrect. Player should not be participating, "
                     "so will leave PlayFab event.",
                     DEBUG_PREFIX);
        Clean(EVENT_ID, "no saved data existed");
    } else {
        Log::Info("{}Found no saved data for Event \"FlashEvent\" and found no PlayFab data for duel \"FlashEvent\" "
                  "with PlayFab key \"FlashEvent\", which makes sense. Player is not participating.",
                  DEBUG_PREFIX);
    }
}

// Saved data decides whether there is a duel, and the store supplies its details. In a duel with a
// record, the state is updated from it; in a duel without one, the duel is forgotten. A record
// without a duel is cleaned, and neither needs no change.
void FlashEventManager::ReconcileWithStore() {
    const std::string duelId = CurrentEntryCurrentDuelPlayFabEventId();
    // Outside a duel the id may be empty; EVENT_ID is then the key to look under.
    const std::string id = duelId.empty() ? std::string(EVENT_ID) : duelId;
    const std::shared_ptr<SocialEventData> record = FindRecord(id);
    if (IsParticipating() && CurrentEntryIsParticipatingInDuel()) {
        if (record) {
            Log::Info("{}: Player is participating in duel. Found PlayFab data for duel \"FlashEvent\" with PlayFab "
                      "key \"{}\", which makes sense. Updating saved data.",
                      Found, id);
            UpdateCurrentDuelStateFromPlayFab(*record);
        } else {
            Log::Warning("{}: Player is participating in duel. Found no PlayFab data for duel \"FlashEvent\" with "
                         "PlayFab key \"{}\", which might be a problem. Forgetting duel participation.",
                         Found, id);
            ForgetDuel();
        }
    } else if (record) {
        Log::Warning(
            "{}: Player {}. Found PlayFab data for duel \"FlashEvent\" with PlayFab key \"{}\", which might "
            "be incorrect. Forgetting duel participation.",
            Found, IsParticipating() ? "is participating in event, but not in duel" : "not participating in event", id);
        Clean(id, IsParticipating() ? "saved data indicates Player is not participating in duel"
                                    : "saved data indicates Player is not participating");
    } else {
        Log::Info("{}: Player is {}. Found no PlayFab data for duel \"FlashEvent\" with PlayFab key \"{}\", which "
                  "makes sense.",
                  Found, IsParticipating() ? "participating in event, but not in duel" : "not participating", id);
    }
}

// Handles at most one ending of the entry per call. A running entry is checked for a duel timeout,
// then a win, then the end of its window; a finished one is kept or left.
void FlashEventManager::DoInitializeAsNewSession() {
    if (!IsParticipating()) return Log::Info("{}Player is not participating in Event \"FlashEvent\".", DEBUG_PREFIX);
    const DateTime now = Now();
    constexpr const char* In = "[Flash Event] Player is participating in Event \"FlashEvent\"";
    if (!CurrentEntryIsFinished()) {
        if (CurrentEntryIsParticipatingInDuel() && !CurrentEntryCurrentDuelIsFinished()) {
            const std::string duel = CurrentEntryCurrentDuelPlayFabEventId();
            if (now < CurrentEntryCurrentDuelEndTime())
                return Log::Info("{}Player is participating in duel \"FlashEvent\" with PlayFab key \"{}\".",
                                 DEBUG_PREFIX, duel);
            Log::Info(
                "{}Player is participating in duel \"FlashEvent\" with PlayFab key \"{}\", which timed out offline.",
                DEBUG_PREFIX, duel);
            // Does not return: the timed-out duel may have changed the entry, and the checks below
            // must see the result.
            OnDuelTimedOutOffline();
        }
        // Tested before the window, so a player who won the last stage and comes back after the
        // end time still gets the win, not a timeout.
        if (CurrentEntryIsLastStageWon()) {
            Log::Info("{}, which they won offline.", In);
            return OnPlayerWonOffline();
        }
        if (now >= CurrentEntryEndTimeUtc()) {
            Log::Info("{}, which timed out offline.", In);
            return OnEventTimedOutOffline();
        }
        return Log::Info("{}.", In);
    }
    // Comes before every Leave below, so unclaimed rewards hold the player in the event even past
    // its window.
    if (CurrentEntryIsRewardAvailable())
        return Log::Info("{}, which ended in a previous session, and they have rewards available.", In);
    if (now >= CurrentEntryEndTimeUtc()) {
        Log::Info("{}, which ended in a previous session, there is no time left, and they have no rewards available. "
                  "Leaving event.",
                  In);
        return Leave();
    }
    // An entry that ended in session 4 is left at the start of session 5, even with time
    // remaining.
    if (CurrentEntry()->EndSessionIndex < SessionsCount()) {
        Log::Info("{}, which ended in a previous session, there is time left, and they have no rewards available. "
                  "Leaving event.",
                  In);
        return Leave();
    }
    // Within the session of the end, the entry stays until a level has been played: a count of 0
    // stays, 1 leaves.
    if (CurrentEntryLevelsPlayedSinceEventEndedCount() < 1)
        return Log::Info("{}, which ended this session, there is time left, they have no rewards available, and they "
                         "haven't played any level since event ended.",
                         In);
    Log::Info("{}, which ended this session, there is time left, they have no rewards available, and they have played "
              "a level since event ended. Leaving event.",
              In);
    Leave();
}

} // namespace pitfold
