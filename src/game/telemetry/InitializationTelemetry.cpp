/*
 * Turns the start of the game into a numbered, timed series of events. InitStarted resets the
 * counters and the stopwatch, each step then passes through Report to Send, and InitFinished sends
 * the closing event and ends the first load. The state is static, so steps from the backend and
 * from game code share one index and one clock. InitStarted has to come first, or the times and
 * the reload id belong to an earlier start.
 */
#include "game/telemetry/InitializationTelemetry.h"

#include "game/backend/BackendTelemetry.h"
#include "game/telemetry/monitoring/CoralogixHelper.h"
#include "platform/device/Preferences.h"
#include "platform/services/CrashReporter.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/foundation/Stopwatch.h"
#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold {
namespace {

constexpr const char* FirstSessionKey = "FIRST_SESSION";

ForegroundOnlyStopwatch initStopwatch;

/// The backend's login and loading are steps of the start.
const struct FillsBackendTelemetry {
    FillsBackendTelemetry() { BackendTelemetry::Filled().trackStartStep = &InitializationTelemetry::TrackStep; }
} fillsBackendTelemetry;

} // namespace

std::string InitializationTelemetry::SessionId() {
    return std::to_string(CoralogixHelper::SessionId());
}

void InitializationTelemetry::InitStarted() {
    _index = 0;
    _lastMeasurement = 0;
    initStopwatch.Restart();
    _reloadId = std::to_string(CoralogixHelper::GenerateShortTraceId());
    // A missing key reads as 1, and the 0 written next makes each later start a repeat, a reload
    // within the same process included.
    _isFirstSession = Preferences::GetInt(FirstSessionKey, 1) == 1;
    Preferences::SetInt(FirstSessionKey, 0);
    Report("started", {}, {});
}

void InitializationTelemetry::TrackStepSuccess(const std::string& stepName) {
    Report(stepName, "success", {});
}

void InitializationTelemetry::TrackStepFailure(const std::string& stepName, const std::string& error) {
    Report(stepName, "fail", error);
}

void InitializationTelemetry::TrackStep(const std::string& stepName, bool succeeded, const std::string& error) {
    if (succeeded)
        TrackStepSuccess(stepName);
    else
        TrackStepFailure(stepName, error);
}

void InitializationTelemetry::InitFinished() {
    // Reported before the flag falls, so the closing event of the first load still says first_load
    // and still reaches the gauge.
    Report("finished", {}, {});
    _isFirstLoad = false;
}

void InitializationTelemetry::Report(const std::string& name, const std::string& status, const std::string& error) {
    Log::Guarded([&] { Send(name, status, error); });
    // Stands outside the guarded call, so a step whose sending fails still uses up its index.
    ++_index;
}

void InitializationTelemetry::Send(const std::string& name, const std::string& status, const std::string& error) {
    const double now = initStopwatch.Elapsed().TotalMilliseconds();
    // Takes the previous reading and stores this one in its place: steps at 400 and 650 ms make
    // the second report a step_time of 250 and a total_time of 650.
    const double stepTime = now - std::exchange(_lastMeasurement, now);
    Json parameters = Json::Object({
        {"name", name},
        {"first_session", _isFirstSession},
        {"index", _index},
        {"session_id", SessionId()},
        {"reload_id", _reloadId},
        {"total_time", now},
        {"step_time", stepTime},
        {"first_load", _isFirstLoad},
    });
    if (!status.empty()) parameters.Set("status", status);
    if (!error.empty()) parameters.Set("error", error);
    Analytics::CustomEvent("init_step", std::move(parameters));

    // The gauge is asked for each time: the real factory is only installed part of the way through the start.
    if (_isFirstLoad)
        IMetricRecorderFactory::Default()
            ->CreateGauge("init.step")
            ->Record(stepTime, {MakeLabel("step", name), MakeLabel("index", _index)});
    // The start and the finish pass no status, so they leave "init_started_executed" and
    // "init_finished_executed".
    CrashReporter::AddBreadcrumb("init_" + name + "_" + (status.empty() ? "executed" : status));
}

} // namespace pitfold
