#pragma once

#include "game/startup/pipeline/IInitStep.h"

namespace pitfold {

/// Starts the metrics exporter. Recorders that were made before this step record nothing.
class MetricsInitStep final : public IInitStep {
public:
    Task<> ExecuteAsync() override;
};

} // namespace pitfold
