/*
 * Declares the debugger that logs and dumps, for use in place of the stub that StateSyncService
 * makes when it is given none. The service shares its one instance with StateSnapshotStore, so
 * exchanges and disk work report to the same place.
 */
#pragma once

#include "game/backend/sync/IStateSyncDebugger.h"

namespace pitfold {

class ILogger;

/// Logs what each sync sends and why, and dumps the snapshots. To hunt a fault, hand one to `StateSyncService`.
class StateSyncDebugger final : public IStateSyncDebugger {
public:
    // The logger must not be null, as the methods use it unchecked.
    explicit StateSyncDebugger(std::shared_ptr<ILogger> logger) : _logger(std::move(logger)) {}

    // Each call starts a stopwatch of its own, so timings that overlap do not disturb each other.
    Timer StartTimer() override { return Stopwatch::StartNew(); }
    void LogUploadSizeComparison(const Timer& diffTimer, const SetPlayerStateRequest& upload,
                                 const std::vector<StateKey>& keys, const SerializedStatesMap& states) override;
    void LogSnapshotCloneTime(const Timer& timer) override;
    void SaveSnapshotsToFile(const SerializedStatesMap& states) override;
    void LogPartialUploadDecision(const PartialUploadDecision& decision) override;
    void LogSnapshotsInvalidatedAfterDownload(const std::vector<std::string>& names) override;
    void LogFullUploadFallback(size_t stateCount, bool hadSnapshots) override;
    void LogSnapshotsInvalidatedAfterUploadFailure() override;
    void LogSnapshotsLoadedFromDisk(const Timer& timer, int count) override;
    void LogSnapshotPersistedToDisk(const Timer& timer, size_t count) override;
    void LogSnapshotFileInvalidated(const Timer& timer, bool deleted) override;

private:
    std::shared_ptr<ILogger> _logger;
};

} // namespace pitfold
