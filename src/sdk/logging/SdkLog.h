#pragma once

#include "sdk/logging/ILogger.h"

namespace pitfold {

/// A logger for one of the SDK's own modules, from whichever factory is installed now.
std::shared_ptr<ILogger> SdkLog(std::string_view module);

} // namespace pitfold
