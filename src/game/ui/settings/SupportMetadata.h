#pragma once

#include "core/data/Json.h"

namespace pitfold {

/// What the help desk is told about the player and the device.
Json GetHelpshiftFAQMetadata();

} // namespace pitfold
