#pragma once

#include "core/async/Task.h"

/// How start-up waits between attempts.
namespace pitfold::Retry {

/// A tenth of a second for each attempt made so far, and at most three seconds.
Task<> Pause(int attemptsMade);
/// Shows the offline prompt, and ends when the player presses its button. There is no other way out.
Task<> AskPlayer();

} // namespace pitfold::Retry
