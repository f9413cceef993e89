#pragma once

#include "core/data/Enum.h"

namespace pitfold {

/// Above or below the target, or beside it.
enum class TooltipAxis { Vertical, Horizontal };
ENUM_NAMES(TooltipAxis, Vertical, Horizontal)

} // namespace pitfold
