#pragma once

#include "core/async/AsyncLock.h"
#include "game/backend/sync/StateModels.h"

namespace pitfold {

class IFileSystem;
class ILogger;
class IStateSyncDebugger;

/// Remembers what the backend holds of each state, for patches to start from. Its file exists only while it is right.
class StateSnapshotStore : public Service {
public:
    static constexpr const char* SnapshotPersistenceFileName = "last_synced_snapshots.json";

    StateSnapshotStore(std::shared_ptr<IFileSystem> fileSystem, std::shared_ptr<IStateSyncDebugger> debugger,
                       std::shared_ptr<ILogger> logger);

    /// Each player has a file of their own.
    static std::string GetSnapshotPersistenceFilePath();

    /// Null when none are held.
    const SerializedStatesMap* Snapshots() const { return _lastSyncedSnapshots ? &*_lastSyncedSnapshots : nullptr; }
    /// Only the first call reads the file.
    Task<> TryLoadPersistedSnapshots();
    /// The file is written in the background.
    void StoreSnapshots(const SerializedStatesMap& map);
    void RemoveDownloaded(const std::vector<StateDownload>& downloads);
    void DropAll() { _lastSyncedSnapshots.reset(); }
    /// After any write that is under way.
    Task<> DeletePersistedSnapshotFile();
    void Dispose() { _disposed = true; }

private:
    Task<> PersistSnapshotsToDisk(SerializedStatesMap map);

    std::shared_ptr<IFileSystem> _fileSystem;
    std::shared_ptr<IStateSyncDebugger> _debugger;
    std::shared_ptr<ILogger> _logger;
    std::optional<SerializedStatesMap> _lastSyncedSnapshots;
    AsyncLock _snapshotPersistSemaphore;
    bool _persistedSnapshotsLoaded = false;
    bool _disposed = false;
};

} // namespace pitfold
