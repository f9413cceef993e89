/*
 * Declares the four game states, with Waiting as the zero value.
 */
#pragma once

#include "core/data/Enum.h"

namespace pitfold {

enum class GameState { Waiting, Playing, Won, Lost };
ENUM_NAMES(GameState, Waiting, Playing, Won, Lost)

} // namespace pitfold
