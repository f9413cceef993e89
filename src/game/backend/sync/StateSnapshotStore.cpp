/*
 * Keeps the form of each state that the backend was last known to hold, in memory and, when
 * switched on, in a file, so that an upload can go as a patch from it. StateSyncService loads the
 * file before its first exchange, deletes it before an upload goes out and stores the new map once
 * the backend has taken it. Writing and deleting the file take turns on one lock.
 */
#include "game/backend/sync/StateSnapshotStore.h"

#include "game/backend/sync/IStateSyncDebugger.h"
#include "game/config/tunables/DVR.h"
#include "game/save/identity/IPlayerIdentity.h"
#include "game/save/identity/PlayerFolderName.h"
#include "sdk/foundation/FileSystem.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

// Loading needs the patch switch as well; writing and deleting ask only this one.
bool IsPersistenceOn() {
    return DVR::StateSyncSetPlayerStateWithJsonPatchPersistence().Value();
}

} // namespace

StateSnapshotStore::StateSnapshotStore(std::shared_ptr<IFileSystem> fileSystem,
                                       std::shared_ptr<IStateSyncDebugger> debugger, std::shared_ptr<ILogger> logger)
    : _fileSystem(std::move(fileSystem)), _debugger(std::move(debugger)), _logger(std::move(logger)) {}

std::string StateSnapshotStore::GetSnapshotPersistenceFilePath() {
    const std::string playerId = Require(IPlayerIdentity::Default, "the player's identity")->GetPlayerId();
    return TargetDirectory::Persistent.ToPath("SyncSystem", PlayerFolderName(playerId), SnapshotPersistenceFileName);
}

Task<> StateSnapshotStore::TryLoadPersistedSnapshots() {
    if (!DVR::StateSyncSetPlayerStateWithJsonPatch().Value() || !IsPersistenceOn() || _persistedSnapshotsLoaded)
        co_return;
    // Set before the read, so a failed load is not tried again and a call made during the read
    // returns at once.
    _persistedSnapshotsLoaded = true;
    const IStateSyncDebugger::Timer timer = _debugger->StartTimer();
    try {
        const std::string path = GetSnapshotPersistenceFilePath();
        if (!_fileSystem->FileExists(path)) {
            _logger->LogInfo("No persisted snapshots found, first sync will use full uploads.");
            co_return _debugger->LogSnapshotsLoadedFromDisk(timer, 0);
        }
        const Json file = Json::Parse(co_await _fileSystem->ReadTextFileAsync(path), path);
        if (!file.IsObject()) throw JsonError("The file holds no object.");

        // Even a file with no usable entry leaves a map that is empty but not null; states then go
        // up whole for want of an entry.
        SerializedStatesMap& snapshots = _lastSyncedSnapshots.emplace();
        for (const auto& [key, state] : file.Members())
            if (state.IsObject()) snapshots[key] = state;
        _logger->LogInfo(fmt::format("Loaded {} persisted snapshots from disk.", snapshots.size()));
        _debugger->LogSnapshotsLoadedFromDisk(timer, int(snapshots.size()));
    } catch (const std::exception&) {
        _logger->Log(LogLevel::Warning, "Failed to load persisted snapshots, falling back to full uploads.", nullptr,
                     std::current_exception());
        _debugger->LogSnapshotsLoadedFromDisk(timer, -1);
        DropAll();
    }
}

// Merges by key: with A and B held, a map of B and C leaves A, replaces B and adds C. The file
// gets only the given map.
void StateSnapshotStore::StoreSnapshots(const SerializedStatesMap& map) {
    if (!_lastSyncedSnapshots) _lastSyncedSnapshots.emplace();
    for (const auto& [key, state] : map)
        (*_lastSyncedSnapshots)[key] = state;
    _debugger->SaveSnapshotsToFile(map);
    if (IsPersistenceOn()) PersistSnapshotsToDisk(map);
}

void StateSnapshotStore::RemoveDownloaded(const std::vector<StateDownload>& downloads) {
    if (!_lastSyncedSnapshots) return;
    std::vector<std::string> removed;
    // A name with no entry is not reported: three downloads of which two were held log two.
    for (const StateDownload& download : downloads)
        if (_lastSyncedSnapshots->erase(download.StateKey.Name) > 0) removed.push_back(download.StateKey.Name);
    _debugger->LogSnapshotsInvalidatedAfterDownload(removed);
}

// Takes the map by value, since StoreSnapshots does not wait and its caller's map may be gone
// before the write.
Task<> StateSnapshotStore::PersistSnapshotsToDisk(SerializedStatesMap map) {
    const AsyncLock::Held held = co_await _snapshotPersistSemaphore.Acquire();
    if (_disposed) co_return;
    const IStateSyncDebugger::Timer timer = _debugger->StartTimer();
    try {
        co_await _fileSystem->WriteTextFileAsync(GetSnapshotPersistenceFilePath(), ToJson(map).Dump());
        _debugger->LogSnapshotPersistedToDisk(timer, map.size());
    } catch (const std::exception& failure) {
        _logger->LogError(fmt::format("Failed to persist snapshots to disk: {}", failure.what()));
    }
}

// Awaited before the upload is sent, so that a game killed once the backend has taken it does not
// start again from outdated snapshots.
Task<> StateSnapshotStore::DeletePersistedSnapshotFile() {
    if (!IsPersistenceOn()) co_return;
    const AsyncLock::Held held = co_await _snapshotPersistSemaphore.Acquire();
    if (_disposed) co_return;
    const IStateSyncDebugger::Timer timer = _debugger->StartTimer();
    try {
        _debugger->LogSnapshotFileInvalidated(timer, _fileSystem->DeleteFile(GetSnapshotPersistenceFilePath()));
    } catch (const std::exception&) {
        _logger->Log(LogLevel::Warning, "Failed to invalidate persisted snapshot file.", nullptr,
                     std::current_exception());
    }
}

} // namespace pitfold
