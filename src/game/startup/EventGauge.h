#pragma once

#include "sdk/metrics/IMetricRecorder.h"

namespace pitfold {

/// A gauge whose records are events: the value is always 0, and the labels tell what happened.
/// Its recorder is made on first use, because services are built before the game's metrics are running.
class EventGauge {
public:
    explicit EventGauge(std::string name) : _name(std::move(name)) {}

    void Record(const MetricLabels& labels = {}) {
        if (!_recorder) _recorder = IMetricRecorderFactory::Default()->CreateGauge(_name);
        _recorder->Record(0, labels);
    }

private:
    std::string _name;
    std::shared_ptr<IMetricRecorder> _recorder;
};

} // namespace pitfold
