#pragma once

#include "core/Log.h"
#include "core/async/Task.h"
#include "game/telemetry/monitoring/CoralogixHelper.h"

namespace pitfold {

/// Copies the engine log's lines to the log service, within the limits that a remote variable sets for each severity.
/// Lines are examined on the thread that wrote them, and posted from the main thread.
class CoralogixService : public Object {
public:
    /// For the host, before the first scene. It runs until the engine shuts down.
    static void Start();

    CoralogixService();

private:
    void OnCoralogixConfigChanged(const std::string& text);
    void OnLogMessageReceivedThreaded(LogSeverity type, std::string_view message);
    bool CanDispatchIncomingLog(std::string_view message, RemoteSeverity severity);
    bool IsEnabled() const;
    bool IsForceSendDue() const;

    Task<> KeepDetailsCurrent();
    Task<> PersistentLogsDispatcher();
    /// False when the batch had to be put back.
    Task<bool> SinkLogs();
    void CountDispatched(const std::vector<CoralogixLogEntry>& batch, int change);

    /// Guards the four members below. Nothing is logged while it is held.
    std::mutex _mutex;
    CoralogixConfig _config;
    Json _details;
    std::vector<CoralogixLogEntry> _logEntriesQueue;
    std::map<RemoteSeverity, int> _dispatchedAmounts;

    std::atomic<bool> _isWakeUpDue = false;
    std::optional<Log::Listener> _listener;
};

} // namespace pitfold
