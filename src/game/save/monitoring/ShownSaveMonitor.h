#pragma once

#include <memory>

namespace pitfold {

class ISaveMonitor;

/// The monitor whose writes the development builds' save indicator (`SaveGameIndicator`) shows: none in a release
/// build. The save sets it as it starts, before the game scene and its indicator load.
namespace ShownSaveMonitor {

void Set(std::shared_ptr<ISaveMonitor> monitor);
const std::shared_ptr<ISaveMonitor>& Get();

} // namespace ShownSaveMonitor
} // namespace pitfold
