#pragma once

#include "content/builder/Arrangement.h"
#include "content/builder/LevelPlan.h"

namespace pitfold {

/// Nothing lies this near the start: bonus and event items land there.
inline constexpr float ClearRadius = 3;

/// Turns a plan's motifs into placed items. It does not judge the result: see `CheckLevel`.
Arrangement Arrange(const LevelPlan& plan, ItemCatalog& catalog);

} // namespace pitfold
