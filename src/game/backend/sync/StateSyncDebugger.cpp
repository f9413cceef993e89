/*
 * Turns the steps of a sync into log lines and writes each stored map of snapshots to a dump
 * beside the persisted file. StateSyncService and StateSnapshotStore start a timer, do their work
 * and hand the timer back, and the elapsed time is read as the line is written. Nothing here
 * returns a verdict to them, so what is sent does not depend on it.
 */
#include "game/backend/sync/StateSyncDebugger.h"

#include "core/io/Files.h"
#include "core/text/Text.h"
#include "core/time/Clock.h"
#include "game/backend/sync/ChangedPaths.h"
#include "game/backend/sync/StateSnapshotStore.h"
#include "sdk/logging/ILogger.h"

namespace pitfold {
namespace {

// A null timer counts as 0 ms, and the cast drops any fraction.
int64_t Milliseconds(const IStateSyncDebugger::Timer& timer) {
    return timer ? int64_t(timer->Elapsed().TotalMilliseconds()) : 0;
}

size_t TextSize(const Json& json) {
    return Text::Length(json.Dump());
}

} // namespace

void StateSyncDebugger::LogUploadSizeComparison(const Timer& diffTimer, const SetPlayerStateRequest& upload,
                                                const std::vector<StateKey>& keys, const SerializedStatesMap& states) {
    size_t sent = 0;
    for (const UploadState& whole : upload.Uploads)
        sent += TextSize(whole.Json);
    if (upload.Patches)
        for (const PatchUploadState& patch : *upload.Patches)
            sent += TextSize(ToJson(patch.Ops));
    // What the same keys would take if all went whole. A state skipped for having no changes adds
    // here and nothing to `sent`; a key with no local state adds to neither.
    size_t unpatched = 0;
    for (const StateKey& key : keys)
        if (states.contains(key.Name)) unpatched += TextSize(states.at(key.Name));

    // With 300 sent in place of 1200 this gives 75.0; it is negative when patches come out larger.
    // The zero test avoids a division by zero when none of the keys has a state.
    const double reduction = unpatched == 0 ? 0 : (1 - double(sent) / double(unpatched)) * 100;
    Log::Info("Partial uploads: Size comparison - New: {} bytes, Old: {} bytes, "
              "Reduction: {:.1f}%, Diff calculation time: {}ms",
              sent, unpatched, reduction, Milliseconds(diffTimer));
}

void StateSyncDebugger::LogSnapshotCloneTime(const Timer& timer) {
    Log::Info("Partial uploads: Snapshot clone time: {}ms", Milliseconds(timer));
}

void StateSyncDebugger::SaveSnapshotsToFile(const SerializedStatesMap& states) {
    try {
        const std::string name = "snapshot_" + Clock::UtcNow().ToString("yyyyMMdd_HHmmss_fff") + ".json";
        // The persisted file's path serves only for its folder; the name is replaced, so the dump
        // never overwrites that file.
        const Files::Path file =
            Files::Path(StateSnapshotStore::GetSnapshotPersistenceFilePath()).replace_filename(name);
        Files::Write(file, ToJson(states).Dump(true), Files::Access::OwnerOnly);
        Log::Info("[PartialUpload] Saved snapshot to: " + file.string());
    } catch (const std::exception&) {
        // Kept from the caller, because StoreSnapshots writes the persisted file only after this
        // returns.
        _logger->LogError("Failed to save snapshot to file", std::current_exception());
    }
}

void StateSyncDebugger::LogPartialUploadDecision(const PartialUploadDecision& decision) {
    std::string line = fmt::format("[PartialUpload][DEBUG] State='{}' decision={}", decision.Name, decision.Decision);
    // A state with no snapshot comes with neither document, so there are no paths to compare.
    if (!decision.Snapshot || !decision.Current)
        return _logger->LogInfo(fmt::format("{} reason={} (no snapshot/current to diff)", line, decision.Reason));

    // Tests for presence, not for zero: a skipped state prints ops=0, while a diff that was given
    // up prints no count.
    if (decision.OperationCount) line += fmt::format(" ops={}", *decision.OperationCount);
    const ChangedPaths changes = CollectChangedPaths(*decision.Snapshot, *decision.Current);
    _logger->LogInfo(fmt::format("{} reason={} roots=[{}] subs=[{}]", line, decision.Reason, changes.Roots.ToString(),
                                 changes.Details.ToString()));
}

void StateSyncDebugger::LogSnapshotsInvalidatedAfterDownload(const std::vector<std::string>& names) {
    if (names.empty()) return;
    _logger->LogInfo(fmt::format("[PartialUpload] Invalidated {} snapshots after download (conflict): {}", names.size(),
                                 Text::Join(", ", names)));
}

void StateSyncDebugger::LogFullUploadFallback(size_t stateCount, bool hadSnapshots) {
    // The service calls this only when it cannot patch, so held snapshots mean that the switch is
    // off. With the switch off and none held, the line names the missing snapshots.
    const char* reason = hadSnapshots ? "partial uploads disabled"
                                      : "no snapshots (first sync after app start or invalidated after upload failure)";
    _logger->LogInfo(
        fmt::format("[PartialUpload] SKIPPED patches — {}. Uploading all {} states fully.", reason, stateCount));
}

void StateSyncDebugger::LogSnapshotsInvalidatedAfterUploadFailure() {
    _logger->LogInfo(
        "[PartialUpload] All snapshots invalidated after upload failure — next sync will use full uploads.");
}

void StateSyncDebugger::LogSnapshotsLoadedFromDisk(const Timer& timer, int count) {
    // The store passes -1 for a failed load and 0 when there is no file.
    if (count < 0)
        Log::Info("[PartialUpload] Load persisted snapshots from disk FAILED in {}ms", Milliseconds(timer));
    else
        Log::Info("[PartialUpload] Loaded {} persisted snapshots from disk in {}ms", count, Milliseconds(timer));
}

void StateSyncDebugger::LogSnapshotPersistedToDisk(const Timer& timer, size_t count) {
    Log::Info("[PartialUpload] Persisted {} snapshots to disk in {}ms", count, Milliseconds(timer));
}

void StateSyncDebugger::LogSnapshotFileInvalidated(const Timer& timer, bool deleted) {
    Log::Info("[PartialUpload] Snapshot file invalidated before upload — {} in {}ms",
              deleted ? "Deleted" : "No-op (file absent)", Milliseconds(timer));
}

} // namespace pitfold
