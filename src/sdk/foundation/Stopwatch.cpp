/*
 * Measures elapsed time as the sum of the finished runs and the run in progress, and hands out
 * stopwatches that are shared by name. Elapsed, Start, Stop and Restart all read the time through
 * the virtual Now, so the foreground variant changes the clock and inherits the arithmetic. The
 * named source keeps its stopwatches in a map behind a mutex; unnamed ones belong to the caller
 * alone.
 */
#include "sdk/foundation/Stopwatch.h"

#include "core/time/Time.h"
#include "engine/scene/FrameLoop.h"

namespace pitfold {

Stopwatch Stopwatch::StartNew() {
    Stopwatch stopwatch;
    stopwatch.Start();
    return stopwatch;
}

TimeSpan Stopwatch::Elapsed() const {
    // After a run of 3 s, a stop, and 2 s of a new run, this gives 3 + 2 = 5 s.
    return TimeSpan::FromSeconds(_earlierSeconds + (_startedAt ? Now() - *_startedAt : 0));
}

void Stopwatch::Start() {
    // A second Start must not move the starting point, or the time since the first would be lost.
    if (!_startedAt) _startedAt = Now();
}

void Stopwatch::Stop() {
    if (_startedAt) _earlierSeconds += Now() - *_startedAt;
    _startedAt.reset();
}

void Stopwatch::Restart() {
    _earlierSeconds = 0;
    _startedAt = Now();
}

double Stopwatch::Now() const {
    return Time::Real();
}

bool ForegroundOnlyStopwatch::IsRunning() const {
    // A pause makes this false while `_startedAt` stays set, so the run goes on without a new
    // Start.
    return Stopwatch::IsRunning() && !FrameLoop::IsPaused();
}
double ForegroundOnlyStopwatch::Now() const {
    return Time::Foreground();
}

ForegroundOnlyStopwatchSource& ForegroundOnlyStopwatchSource::SharedInstance() {
    static ForegroundOnlyStopwatchSource source;
    return source;
}

std::shared_ptr<IStopwatch> ForegroundOnlyStopwatchSource::Start(const std::string& name) {
    const std::lock_guard lock(_mutex);
    std::shared_ptr<IStopwatch>& stopwatch = _named[name];
    if (!stopwatch) stopwatch = Create();
    // The same object is reused, so earlier holders of this name also see it return to zero.
    stopwatch->Restart();
    return stopwatch;
}

std::shared_ptr<IStopwatch> ForegroundOnlyStopwatchSource::Get(const std::string& name) {
    const std::lock_guard lock(_mutex);
    const auto found = _named.find(name);
    return found == _named.end() ? nullptr : found->second;
}

std::shared_ptr<IStopwatch> ForegroundOnlyStopwatchSource::StartNew() {
    std::shared_ptr<IStopwatch> stopwatch = Create();
    stopwatch->Start();
    return stopwatch;
}

std::shared_ptr<IStopwatch> ForegroundOnlyStopwatchSource::Create() {
    return std::make_shared<ForegroundOnlyStopwatch>();
}

} // namespace pitfold
