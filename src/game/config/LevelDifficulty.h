#pragma once

#include "core/data/Enum.h"

namespace pitfold {

/// How hard a level is, as the tunables and the screens tell its kinds apart; a level's record gives it.
enum class LevelDifficulty { Normal, Hard, ExtraHard, Breaktime, None };
ENUM_NAMES(LevelDifficulty, Normal, Hard, ExtraHard, Breaktime, None)

} // namespace pitfold
