#pragma once

#include "core/data/Enum.h"

namespace pitfold {

/// The reward types by name only, for headers that pass them along. Their values are in RewardType.h and
/// ChestType.h, the record in Rewards.h: a file that names a value or reads a field includes those.
enum class RewardType;
ENUM_NAMES_ELSEWHERE(RewardType)
enum class ContainerStyle;
ENUM_NAMES_ELSEWHERE(ContainerStyle)
enum class ChestType;
ENUM_NAMES_ELSEWHERE(ChestType)

struct RewardSettings;

} // namespace pitfold
