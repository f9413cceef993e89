/*
 * Forwards the game's log lines to the remote log service in batches. A listener, which may run on
 * any thread, checks the limits, builds a record from the latest details and queues it; a loop
 * waits for the poll interval or a wake-up and posts the queue. A second loop refreshes the
 * details, which have to be read on the main thread. The lock guards the configuration, queue,
 * counts and details between these paths, and is not held while a request is under way.
 */
#include "game/telemetry/monitoring/CoralogixService.h"

#include "core/async/Wait.h"
#include "core/text/Text.h"
#include "core/time/Time.h"
#include "engine/scene/FrameLoop.h"
#include "game/config/tunables/DVR.h"
#include "platform/device/StackTrace.h"
#include "platform/services/ServiceSettings.h"
#include "sdk/foundation/ApplicationInfo.h"
#include "sdk/http/HttpRequestBuilder.h"

namespace pitfold {
namespace {

constexpr std::string_view Context = "[CoralogixService]: ";
/// Lines about an account transfer are needed by support, whatever the limits.
constexpr std::string_view AlwaysForwardedPrefix = "[AccountTransfer]";
constexpr size_t MaxQueued = 10;
constexpr size_t MaxQueuedWhateverTheLimits = 200;
constexpr double RequestTimeoutSeconds = 5;
constexpr double DetailsRefreshSeconds = 1;

std::unique_ptr<CoralogixService> instance;
// Destroys the service in the shutdown phase, ahead of the destruction of statics.
const FrameHook shutdownHook(FramePhase::Shutdown, [] { instance.reset(); });

/// An error is an error wherever it is logged: most are logged while an exception is being handled.
RemoteSeverity ToSeverityLevel(LogSeverity type) {
    if (type == LogSeverity::Error) return RemoteSeverity::Error;
    return type == LogSeverity::Warning ? RemoteSeverity::Warning : RemoteSeverity::Debug;
}

Task<> SinkToCoralogix(const std::vector<CoralogixLogEntry>& entries) {
    Json body;
    for (const CoralogixLogEntry& entry : entries)
        body.Add(entry.ToJson());
    const ServiceSettings& settings = ServiceSettings::Current();
    return HttpRequestBuilder::Post(settings.LogsUrl)
        .SetJsonRequestBody(body)
        .SetMetricsOptions({.SendMetrics = false})
        .AddHeader("Authorization", "Bearer " + settings.LogsKey)
        .SetSingleRequestTimeout(TimeSpan::FromSeconds(RequestTimeoutSeconds))
        .Build()
        .ExecuteAsync();
}

} // namespace

void CoralogixService::Start() {
    if (!instance) instance = std::make_unique<CoralogixService>();
}

CoralogixService::CoralogixService() {
    Observable<std::string>& variable =
        ApplicationInfo::IsDevelopmentBuild() ? DVR::CoralogixMonitoringDevConfig() : DVR::CoralogixMonitoringConfig();
    variable.Subscribe(this, [this](const std::string& text) { OnCoralogixConfigChanged(text); });
    KeepDetailsCurrent();
    // From here on other threads may call in, so the listener comes after the subscription and the
    // details loop.
    _listener.emplace(
        [this](LogSeverity type, std::string_view message) { OnLogMessageReceivedThreaded(type, message); });
    PersistentLogsDispatcher();
}

void CoralogixService::OnCoralogixConfigChanged(const std::string& text) {
    try {
        // Starts from the defaults, so a key left out of the new text does not keep its earlier
        // value. A blank text restores all defaults.
        CoralogixConfig config;
        if (!Text::IsBlank(text)) ReadJson(Json::Parse(text, "the log forwarder's configuration"), config);
        // With 0 even an empty queue would count as due.
        config.ForceSendAmount = std::max(config.ForceSendAmount, 1);
        config.PollInterval = std::max(config.PollInterval, 1);
        const std::lock_guard lock(_mutex);
        _config = std::move(config);
    } catch (const JsonError& error) {
        Log::Exception(error);
    }
}

bool CoralogixService::IsEnabled() const {
    // A development build outside the editor forwards even when the configuration says no.
    return _config.IsEnabled || (ApplicationInfo::IsDevelopmentBuild() && !ApplicationInfo::IsEditor());
}

bool CoralogixService::IsForceSendDue() const {
    return std::ssize(_logEntriesQueue) >= _config.ForceSendAmount;
}

void CoralogixService::OnLogMessageReceivedThreaded(LogSeverity type, std::string_view message) {
    const RemoteSeverity severity = ToSeverityLevel(type);
    const std::lock_guard lock(_mutex);
    if (!CanDispatchIncomingLog(message, severity)) return;
    _logEntriesQueue.push_back(CoralogixHelper::CreateLogEntry(
        CoralogixHelper::FilterMessage(message, severity, _config),
        CoralogixHelper::FilterStackTrace(CaptureStackTrace(), severity, _config), severity, _details));
    // Sets a flag and sends nothing here, as this may be any thread; the dispatcher picks it up.
    if (IsEnabled() && (Time::Real() < _config.StartupSinkingGracePeriod || IsForceSendDue())) _isWakeUpDue = true;
}

// The caller must hold the lock, as this reads the queue and the counts.
bool CoralogixService::CanDispatchIncomingLog(std::string_view message, RemoteSeverity severity) {
    if (message.starts_with(AlwaysForwardedPrefix)) return _logEntriesQueue.size() < MaxQueuedWhateverTheLimits;
    const CoralogixLevelConfig* level = _config.LevelOf(severity);
    // The service's own lines are refused, or a report of a failed post would cause another post.
    if (!level || message.starts_with(Context) || _logEntriesQueue.size() >= MaxQueued) return false;

    int64_t total = std::ssize(_logEntriesQueue);
    for (const auto& [known, amount] : _dispatchedAmounts)
        total += amount;
    // Waiting records count like sent ones. With a limit of 10, 7 sent and 2 waiting, one more is
    // taken and the next is refused.
    const int64_t queuedAlike = std::ranges::count(_logEntriesQueue, severity, &CoralogixLogEntry::Severity);
    return total < _config.MaxLogs() && _dispatchedAmounts[severity] + queuedAlike < level->LogsLimit;
}

Task<> CoralogixService::KeepDetailsCurrent() {
    while (true) {
        Log::Guarded(
            [this] {
                // Captured before locking, so that logging threads wait just for the move.
                Json details = CoralogixHelper::CaptureDetails();
                const std::lock_guard lock(_mutex);
                _details = std::move(details);
            },
            Context);
        co_await WaitRealSeconds(DetailsRefreshSeconds);
    }
}

Task<> CoralogixService::PersistentLogsDispatcher() {
    while (!FrameLoop::IsQuitting()) {
        // Gives up at least one frame per turn, so the `continue` below cannot spin when a wake-up
        // is already set.
        co_await NextFrame();
        co_await WaitUntil([this] { return _isWakeUpDue.load(); }, _config.PollInterval);
        // Cleared before sending, so that a wake-up raised during the post survives for the next
        // turn.
        _isWakeUpDue = false;
        if (!IsEnabled() || FrameLoop::IsQuitting()) continue;
        // With the service out of reach, no wake-up may shorten the wait.
        if (!co_await SinkLogs()) co_await WaitRealSeconds(_config.PollInterval);
    }
}

Task<bool> CoralogixService::SinkLogs() {
    std::vector<CoralogixLogEntry> batch;
    {
        const std::lock_guard lock(_mutex);
        // Swapping empties the queue at once, and new lines can queue up during the post. The
        // batch is counted under the same lock, so those lines are measured against it.
        batch.swap(_logEntriesQueue);
        CountDispatched(batch, 1);
    }
    try {
        if (!batch.empty()) co_await SinkToCoralogix(batch);
    } catch (const HttpRequestExecutionException& error) {
        // The service answered and refused the batch: it stays counted and is not sent again.
        if (!error.IsNetworkFailure()) co_return true;
        const std::lock_guard lock(_mutex);
        // The records return to the queue, where they count as waiting; without this they would
        // count twice.
        CountDispatched(batch, -1);
        std::ranges::move(batch, std::back_inserter(_logEntriesQueue));
        // The batch sits behind lines that arrived meanwhile, and the cut falls at the end: 3 new
        // lines and a batch of 198 make 201, so the batch loses its last record.
        _logEntriesQueue.resize(std::min(_logEntriesQueue.size(), MaxQueuedWhateverTheLimits));
        // After the dispatcher's pause, the retry then starts without waiting out a second
        // interval.
        _isWakeUpDue = true;
        co_return false;
    } catch (const std::exception& error) {
        Log::Error("{}There was an unknown error dispatching logs. Exception: {}", Context, error.what());
    }
    co_return true;
}

void CoralogixService::CountDispatched(const std::vector<CoralogixLogEntry>& batch, int change) {
    for (const CoralogixLogEntry& entry : batch)
        _dispatchedAmounts[entry.Severity] += change;
}

} // namespace pitfold
