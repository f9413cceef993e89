#pragma once

#include "game/backend/sync/StateModels.h"
#include "sdk/foundation/Stopwatch.h"

namespace pitfold {

/// How one state goes up, and why.
struct PartialUploadDecision {
    std::string Name;
    const char* Decision;
    const char* Reason;
    /// Both or neither.
    const Json* Snapshot = nullptr;
    const Json* Current = nullptr;
    std::optional<size_t> OperationCount;
};

/// Told about every step of a sync, which never depends on what it does. Whatever is not overridden is ignored.
class IStateSyncDebugger {
public:
    using Timer = std::optional<Stopwatch>;

    virtual ~IStateSyncDebugger() = default;

    virtual Timer StartTimer() { return std::nullopt; }
    virtual void LogUploadSizeComparison(const Timer& diffTimer, const SetPlayerStateRequest& upload,
                                         const std::vector<StateKey>& keys, const SerializedStatesMap& states) {}
    virtual void LogSnapshotCloneTime(const Timer& timer) {}
    virtual void SaveSnapshotsToFile(const SerializedStatesMap& states) {}
    virtual void LogPartialUploadDecision(const PartialUploadDecision& decision) {}
    virtual void LogSnapshotsInvalidatedAfterDownload(const std::vector<std::string>& names) {}
    virtual void LogFullUploadFallback(size_t stateCount, bool hadSnapshots) {}
    virtual void LogSnapshotsInvalidatedAfterUploadFailure() {}
    /// A count of -1 is a failed load.
    virtual void LogSnapshotsLoadedFromDisk(const Timer& timer, int count) {}
    virtual void LogSnapshotPersistedToDisk(const Timer& timer, size_t count) {}
    virtual void LogSnapshotFileInvalidated(const Timer& timer, bool deleted) {}
};

/// The one that the game runs with.
class StateSyncDebuggerStub final : public IStateSyncDebugger {};

} // namespace pitfold
