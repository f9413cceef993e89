#pragma once

#include "engine/scene/Component.h"
#include "game/telemetry/IPerformanceMonitor.h"

namespace pitfold {

class IMetricRecorder;

/// Measures frame rate, long frames and memory, separately for the home screen and for levels, and reports them about
/// every 30 seconds. Loading is not measured.
class PerformanceMonitor final : public Component, public IPerformanceMonitor {
private:
    /// The frames since the last report.
    struct Window {
        void CountFrame(float frameSeconds);
        /// Folds the frames of the last second into the minimum and the average.
        void TakeSample();

        float phaseCounter = 0;
        float secondCounter = 0;
        int frames = 0;
        float minFps = std::numeric_limits<float>::max();
        float avgFps = 0;
        int avgCounter = 0;
        float longestFrameTime = 0;
        int longFrames = 0;
    };

    void OnCreate() override;
    void Update() override;
    void OnPause(bool paused) override;
    void ChangePhase();
    void RecordWindow() const;

    std::shared_ptr<IMetricRecorder> _fpsMetric;
    std::shared_ptr<IMetricRecorder> _longFramesMetric;
    std::shared_ptr<IMetricRecorder> _memoryMetric;
    int _systemMemorySize = 0;
    int _skipFrames = 0;
    int _levelInSession = 0;
    Phase _lastState = State;
    Window _window;
};

} // namespace pitfold
