/*
 * Gathers frame times into a window and reports it to the gauges and as an analytics event. Update
 * counts each measured frame, folds the frames into an fps sample once a second has built up, and
 * records and clears the window after more than 30 seconds. A change of phase closes the window
 * early through ChangePhase. The phase is a shared static that other code sets, and the monitor
 * notices a change at its next measured frame.
 */
#include "game/telemetry/PerformanceMonitor.h"

#include "engine/scene/Scenes.h"
#include "game/telemetry/MetricsHelper.h"
#include "platform/device/Device.h"
#include "sdk/analytics/Analytics.h"

namespace pitfold {
namespace {

constexpr float SendInterval = 30;
/// What is left of a phase when it ends is reported only if it is longer than this.
constexpr float ShortestWindow = 0.6f * SendInterval;
constexpr float LongFrameSeconds = 0.1f;
constexpr int FramesSkippedOnResume = 2;
constexpr double BytesPerMegabyte = 1024 * 1024;

Ref<PerformanceMonitor> instance;

} // namespace

void PerformanceMonitor::Window::CountFrame(float frameSeconds) {
    secondCounter += frameSeconds;
    phaseCounter += frameSeconds;
    ++frames;
    if (frameSeconds > LongFrameSeconds) ++longFrames;
    longestFrameTime = std::max(longestFrameTime, frameSeconds);
}

void PerformanceMonitor::Window::TakeSample() {
    const float fps = float(frames) / secondCounter;
    minFps = std::min(minFps, fps);
    // A running mean over the samples: after two samples that average 60, a third of 30 gives (30
    // + 60 * 2) / 3 = 50.
    avgFps = (fps + avgFps * float(avgCounter)) / float(avgCounter + 1);
    ++avgCounter;
    frames = 0;
    secondCounter = 0;
}

void IPerformanceMonitor::Create() {
    if (instance) return;
    const Ref<Node> node = Node::Create("__performance_monitor");
    Scenes::KeepAcrossLoads(node);
    instance = node->Add<PerformanceMonitor>();
}

void PerformanceMonitor::OnCreate() {
    _systemMemorySize = Device::MemoryMegabytes();
    // Rounds to half gigabytes, so that nearly equal sizes share one label: 3900 MB is 7.6 halves,
    // rounded to 8, and the label says 4.
    const double halfGigabytes = Math::RoundToInt(_systemMemorySize / 512.0);
    const MetricLabels labels{MakeLabel("ram", halfGigabytes / 2), MetricsHelper::GetPlayerCountryCodeLabel()};
    const std::shared_ptr<IMetricRecorderFactory> factory = IMetricRecorderFactory::Default();
    _fpsMetric = factory->CreateGauge("pfd.perf.fps.avg", "fps", labels);
    _longFramesMetric = factory->CreateGauge("pfd.perf.fps.long", "", labels);
    _memoryMetric = factory->CreateGauge("pfd.perf.mem", "mb", labels);
}

void PerformanceMonitor::OnPause(bool paused) {
    // A frame time that spans the pause would count as a long frame and drag the average down, so
    // the first frames after a resume are left out.
    if (!paused) _skipFrames = FramesSkippedOnResume;
}

void PerformanceMonitor::Update() {
    if (_skipFrames > 0) {
        --_skipFrames;
        return;
    }
    // Leaves the window and _lastState as they are, so a menu window is closed by the first
    // measured game frame after the loading.
    if (State == Phase::Loading) return;

    // Counted before the phase is compared, so the frame on which a change is noticed goes to the
    // old window and not to the new one.
    _window.CountFrame(Time::UnscaledDelta());
    if (_lastState != State) return ChangePhase();
    if (_window.secondCounter < 1) return;
    _window.TakeSample();
    if (_window.phaseCounter <= SendInterval) return;
    Log::Guarded([this] { RecordWindow(); });
    // Cleared outside the guarded call, so a window that could not be recorded is dropped and not
    // tried again on the next frame.
    _window = {};
}

void PerformanceMonitor::ChangePhase() {
    // The threshold is 0.6 * 30 = 18 seconds, so a remainder of 10 seconds is dropped. Recording
    // comes first because RecordWindow reads _lastState and _levelInSession, which the lines below
    // move on.
    if (_lastState != Phase::Loading && _window.phaseCounter > ShortestWindow) Log::Guarded([this] { RecordWindow(); });
    if (State == Phase::Game) ++_levelInSession;
    _window = {};
    _lastState = State;
}

void PerformanceMonitor::RecordWindow() const {
    const std::string state = _lastState == Phase::Game ? "game" : "menu";
    const std::shared_ptr<IMetricLabel> stateLabel = MakeLabel("state", state);
    const double usedMegabytes = double(Device::UsedMemoryBytes()) / BytesPerMegabyte;
    _fpsMetric->Record(_window.avgFps, {stateLabel});
    _memoryMetric->Record(usedMegabytes, {stateLabel, std::make_shared<PackIdLabel>()});
    // Long frames per second of the window: 6 of them in 30 seconds give 0.2. A window without
    // long frames records nothing on this gauge.
    if (_window.longFrames > 0)
        _longFramesMetric->Record(float(_window.longFrames) / _window.phaseCounter, {stateLabel});

    // A window can end without a sample, for instance when its only frame is a very long one on
    // which the phase changes. min_fps is then sent as 0 instead of the float maximum it starts
    // from.
    Json parameters = Json::Object({
        {"avg_fps", _window.avgFps},
        {"min_fps", _window.avgCounter > 0 ? _window.minFps : 0.0f},
        {"longest_frame", _window.longestFrameTime},
        {"long_frames", _window.longFrames},
        {"memory_total", _systemMemorySize},
        {"memory_used", usedMegabytes},
        {"state", state},
        {"pack_id", MetricsHelper::ActivePackId()},
        {"level_in_session", _levelInSession},
        {"level_name", MetricsHelper::ActiveLevelName()},
    });
    Analytics::CustomEvent("performance", std::move(parameters));
}

} // namespace pitfold
