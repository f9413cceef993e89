#pragma once

#include "core/async/AsyncLock.h"
#include "core/object/Event.h"
#include "game/backend/sync/StateModels.h"
#include "game/backend/sync/StatesSyncResult.h"

namespace pitfold {

class BackendService;
class IFileSystem;
class ILogger;
class IStateSyncDebugger;
class SessionService;
class StateSnapshotStore;

/// Keeps the saved states that have a server key in step with the backend. The backend compares hashes and says what
/// to download and what to upload; uploads go as patches where that is shorter.
class StateSyncService : public Service {
public:
    static constexpr StatesSyncResult UnsuccessfulResult{};
    /// The one that was made last.
    static inline Ref<StateSyncService> Instance;

    /// No file system means the default one.
    StateSyncService(std::shared_ptr<BackendService> backendService, std::shared_ptr<SessionService> sessionService,
                     std::shared_ptr<IFileSystem> fileSystem = nullptr);

    /// Read once, so that one run never mixes the two ways of saving to the backend.
    bool IsNewStateSyncEnabled();

    /// Refused while another sync or upload runs. Only `SessionInvalidatedException` is thrown.
    Task<StatesSyncResult> SynchronizeStatesAsync(StateConflictResolutionPolicy resolutionPolicy, bool forceHardReload,
                                                  bool awaitUpload);
    /// A sync in the middle of the game, which reloads the game on a conflict or when the session has ended.
    void SynchronizeStates();

    void SetInitSyncResult(StatesSyncResult result) { LastInitSyncResult = result; }
    /// Whatever is waiting for its turn ends quietly.
    void Dispose();

    /// Of the last sync at start-up or reload.
    std::optional<StatesSyncResult> LastInitSyncResult;
    Event<> OnSyncUploadFinished;

private:
    std::shared_ptr<BackendService> _backendService;
    std::shared_ptr<SessionService> _sessionService;
};

} // namespace pitfold
