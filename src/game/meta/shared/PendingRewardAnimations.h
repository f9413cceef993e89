#pragma once

#include "core/async/Task.h"

namespace pitfold {

/// Flies in, one kind after the other, the coins, lives and unlimited lives that a claim has granted and the home
/// screen has not shown yet, and ends when the last has landed. `log` hears what it does, in the feature's own log.
Task<> PlayPendingRewardAnimations(std::function<void(std::string_view)> log);

} // namespace pitfold
