#pragma once

#include "core/async/Task.h"

/// How start-up waits between attempts.
namespace pitfold::Retry {

/// A tenth of a second for each attempt made so far, and at most three seconds.
Task<> Pause(int attemptsMade);
/// Shows the offline prompt, or the prompt about storage when `failure` was a file that could not be written, and ends
/// when the player presses its button. There is no other way out.
Task<> AskPlayer(std::exception_ptr failure = nullptr);

} // namespace pitfold::Retry
