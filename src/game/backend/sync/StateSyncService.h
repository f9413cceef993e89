#pragma once

#include "core/async/AsyncLock.h"
#include "core/object/Event.h"
#include "game/backend/sync/StateModels.h"
#include "game/backend/sync/StatesSyncResult.h"

namespace pitfold {

class BackendService;
class IBackendSession;
class IFileSystem;
class IGameState;
class ILogger;
class IStateSyncDebugger;
class StateSnapshotStore;

/// Keeps the saved states that have a server key in step with the backend. The backend compares hashes and says what
/// to download and what to upload; uploads go as patches where that is shorter.
class StateSyncService : public Service {
public:
    static constexpr StatesSyncResult UnsuccessfulResult{};
    /// The longest that a quit waits for a claim to go up. The game's own services answer well within it; past it,
    /// the claim stays in the save and goes up at the next start.
    static constexpr double QuitWaitSeconds = 3;
    /// The one that was made last.
    static inline Ref<StateSyncService> Instance;

    /// By default it uses the real disk, and a debugger that does nothing.
    StateSyncService(std::shared_ptr<BackendService> backendService, std::shared_ptr<IBackendSession> session,
                     std::shared_ptr<IFileSystem> fileSystem = nullptr,
                     std::shared_ptr<IStateSyncDebugger> debugger = nullptr);

    /// Read once, so that one run never mixes the two ways of saving to the backend.
    bool IsNewStateSyncEnabled();

    /// Refused while another sync or upload runs. Only `SessionInvalidatedException` is thrown.
    Task<StatesSyncResult> SynchronizeStatesAsync(StateConflictResolutionPolicy resolutionPolicy, bool forceHardReload,
                                                  bool awaitUpload);
    /// The same, once the sync or upload under way has ended, rather than refused: for the start-up's syncs, which a
    /// claim's may be running ahead of. `nothingNewHere`: a start that found nothing here that the services lack, and
    /// takes another device's newer progress without asking; each state that still holds nothing new takes the copy's
    /// synced members as they stand (`ISnapshotGameState::TakeServerSnapshotOverWhatWasSent`).
    Task<StatesSyncResult> SynchronizeStatesInTurnAsync(StateConflictResolutionPolicy resolutionPolicy,
                                                        bool forceHardReload, bool awaitUpload,
                                                        bool nothingNewHere = false);
    /// A sync in the middle of the game, which reloads the game on a conflict or when the session has ended.
    void SynchronizeStates();
    /// The same once the sync under way, or the upload that it left running, has ended, where `SynchronizeStates`
    /// would be turned away: for a change made right after one, such as a prize that home pays after a level's sync.
    /// One sync waits at a time, and takes whatever changed before it begins.
    void SynchronizeStatesAfterTheRunningOne();

    /// A reward has been claimed: it goes up as soon as a sync may run, rather than with the next level, so that
    /// another device of the player's does not find it unclaimed. While a level plays, its end sync takes it; a quit
    /// before it has gone up waits for it.
    void SendAClaim();
    /// Whether a claim is still to be sent, or a sync or upload that carries one is under way.
    bool HasAClaimToSend() const { return _claimToSend || _syncWaiting || _syncSemaphore.IsLocked(); }

    /// The form in which that state goes up, with its numbers and moments within what the services take; none for a
    /// state that sends nothing. `logger` hears of what had to be brought within bounds.
    static std::optional<Json> FormThatGoesUp(const std::string& key, IGameState& state, ILogger* logger = nullptr);
    /// Moves the granted timers as the clock has moved, as each exchange does before it takes the states.
    static void FollowTheClock();

    /// Of the start-up's or the reload's sync, once it has run.
    void SetInitSyncResult(StatesSyncResult result);
    /// Whatever is waiting for its turn ends quietly.
    void Dispose();

    /// Of the last sync at start-up or reload.
    std::optional<StatesSyncResult> LastInitSyncResult;
    Event<> OnSyncUploadFinished;

private:
    Task<StatesSyncResult> Synchronize(StateConflictResolutionPolicy policy, bool forceHardReload, bool awaitUpload,
                                       bool nothingNewHere = false);
    /// `carriesAClaim` is sent again when an upload left running fails.
    Task<StatesSyncResult> Exchange(StateConflictResolutionPolicy policy, bool forceHardReload, bool awaitUpload,
                                    bool carriesAClaim, bool nothingNewHere);
    Task<> SynchronizeAndReloadIfSignedOut();
    Task<> SynchronizeInTurn();
    /// Once the start-up's sync has run, and has reached the services or at least tried them.
    bool MaySendAClaim() const { return LastInitSyncResult && _claimsMayGoUp; }
    Task<> SendTheClaimOnceItIsWhole();
    void OnQuitting();
    /// Sends what a claim left, without the reload that a conflict would ask for, so that a quit can wait for it.
    Task<> SendBeforeQuit();
    /// Holds the quit while `send` runs, for `QuitWaitSeconds` at most.
    static Task<> WaitBeforeQuit(Task<> send, std::shared_ptr<ILogger> logger);
    /// Waits for the sync or upload under way, and for an upload waiting behind it.
    Task<AsyncLock::Held> TakeTurn();
    /// Takes the services' copy of each state that waits for it (`PlayerState::AwaitingServicesCopy`): false when the
    /// services could not say, and the exchange must send nothing.
    Task<bool> TakeTheAwaitedCopies();
    const OrderedMap<std::string, const std::type_info*>& ServerStateTypes();
    std::optional<SerializedStatesMap> TryGetAllStatesSerialized();
    void FillCaller(StateRequest& request) const;
    Task<std::optional<GetStateChangesResponse>> RequestStateChanges(SerializedStatesMap map,
                                                                     StateConflictResolutionPolicy policy);
    /// The keys of the downloads that were refused, for the device's own to go up in their place.
    /// `whole`: the player chose the services' copy over this device's own, which none of it keeps. `overWhatWasSent`:
    /// a start that found nothing new here, whose unchanged states take the copy's synced members as they stand.
    std::vector<StateKey> ProcessDownloadedStates(const std::vector<StateDownload>& downloads, bool whole,
                                                  bool overWhatWasSent = false);
    /// False when the state is refused and the device's own stays.
    bool ApplyDownloadedState(const StateDownload& download, bool whole, bool overWhatWasSent);
    void StoreSnapshots(const SerializedStatesMap& map);

    /// `basis` holds the revisions of the exchange that asked for the upload, which the save may not have taken;
    /// `held`, the forms of the states that the services hold once they take it (`UnsentProgress::FormsOf`).
    Task<bool> ExecuteStatesUpload(std::vector<StateKey> keys, SerializedStatesMap map, StatesInfo basis,
                                   OrderedMap<std::string, std::string> held);
    Task<> UploadInBackground(std::vector<StateKey> keys, SerializedStatesMap map, StatesInfo basis,
                              OrderedMap<std::string, std::string> forms, bool carriesAClaim);
    SetPlayerStateRequest BuildUploadRequest(const std::vector<StateKey>& keys, const SerializedStatesMap& map,
                                             const StatesInfo& basis);
    void AddAsPatchIfSmaller(SetPlayerStateRequest& request, const StateKey& key, const Json& current);

    std::shared_ptr<BackendService> _backendService;
    std::shared_ptr<IBackendSession> _session;
    std::shared_ptr<ILogger> _logger;
    std::shared_ptr<IStateSyncDebugger> _debugger;
    std::shared_ptr<StateSnapshotStore> _snapshots;
    /// Held by a sync, and by the upload that one leaves running.
    AsyncLock _syncSemaphore;
    OrderedMap<std::string, const std::type_info*> _serverStateTypes;
    std::optional<bool> _stateSyncEnabled;
    bool _disposed = false;
    bool _syncWaiting = false;
    /// Set by a claim, and cleared by the sync that takes the states after it.
    bool _claimToSend = false;
    bool _claimSendWaiting = false;
    /// See `MaySendAClaim`; a later exchange that succeeds sets it too.
    bool _claimsMayGoUp = false;
    /// Whether an exchange has been tried since the last start-up's or reload's result was kept.
    bool _exchangeTried = false;
    /// Whether anything came back from the services at the last request, whatever it said.
    bool _servicesAnswered = true;
    int _uploadsWaiting = 0;
};

} // namespace pitfold
